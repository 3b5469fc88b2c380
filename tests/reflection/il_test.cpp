/*
 * Builds small types and method bodies in memory and checks how they are read as a stream of
 * operations, emitted back to bytes and changed on the way. Most tests write a body with an
 * ILGenerator or set its raw bytes, then gather the operations of ParseIL. An unfiltered read puts
 * bookkeeping operations such as the label count before the instructions, so the indices in the
 * tests count those as well. The identity that labelOp hands out is shared state, so the test that
 * replaces it must put it back. The last test turns to a type's members and to accessors on a live
 * component.
 */
#include "reflection/il/sample_body.h"
#include "reflection/il/type_rebuilding.h"
#include "support/testing.h"

using namespace ReflectionX;
using Metadata::ILGenerator;
using testing::ElementsAre;

namespace {

const OpCodes::OpCode& Op(std::string_view name) { return OpCodes::Named(name); }

/// A method of the module with the body that `write` emits.
Metadata::Method& MethodWith(Metadata::Module& module, const std::function<void(ILGenerator&)>& write) {
  // Every call adds another type named Owner to the module. The returned method belongs to that
  // module, and some tests overwrite its bytes afterwards, so the body written first may be no
  // more than a placeholder.
  Metadata::Type& owner = module.AddType("Owner");
  Metadata::Method& method = module.AddMethod(owner, "Body", module.Builtin(Metadata::TypeCode::Int32), {},
                                              Metadata::MethodAttributes::Public);
  ILGenerator gen(module);
  write(gen);
  method.body = gen.Body();
  return method;
}

// Walks the stream to its end, so a broken body throws out of this call whether ParseIL fails at
// once or only during the walk. Without selectors every operation is kept; with them only the
// matching ones are, and the bookkeeping drops out.
std::vector<OpXInst> Read(const Metadata::Method& method, std::vector<OpXFlagsPair> selectors = {}) {
  std::vector<OpXInst> ops;
  for (const OpXInst& op : ParseIL(method, {}, {}, true, std::move(selectors))) ops.push_back(op);
  return ops;
}

std::vector<OpX> OperationsOf(const std::vector<OpXInst>& ops) {
  std::vector<OpX> operations;
  // The id points to an identity shared by operations of the same sort, and the kind is read from
  // there.
  for (const OpXInst& op : ops) operations.push_back(op.id->id.op);
  return operations;
}

}  // namespace

TEST(IntermediateCode, ABranchAndASwitchOfThreeCasesGiveFourLabelsAndEmitBackToTheSameBytes) {
  Metadata::Module module("Tests");
  const Metadata::Method& method = Metadata::AddBranchAndSwitchSample(module);

  const std::vector<OpXInst> ops = Read(method);
  // Counted from 0, the labels are operations 2 to 5, the cases 8 to 10 and the branch 12. The
  // four returned constants are at 13, 15, 17 and 19, each followed by its return.
  EXPECT_THAT(OperationsOf(ops), ElementsAre(OpX::DeclareLocal, OpX::LabelCount, OpX::Label, OpX::Label, OpX::Label,
                                             OpX::Label, OpX::PushArg, OpX::Switch, OpX::Case, OpX::Case, OpX::Case,
                                             OpX::EndSwitch, OpX::Branch, OpX::PushValue, OpX::Return, OpX::PushValue,
                                             OpX::Return, OpX::PushValue, OpX::Return, OpX::PushValue, OpX::Return));
  EXPECT_EQ(ops[1].arg.int0(), 4);
  // The three cases carry their numbers below and their targets above.
  EXPECT_EQ(ops[8].arg.int0(), 0);
  EXPECT_EQ(ops[10].arg.int0(), 2);
  // The second case jumps to the second returned constant: the target is given as the index of an
  // operation and not as a byte offset.
  EXPECT_EQ(ops[9].arg.int1(), ops[15].index);
  // The branch's operand is where it lands; ldc.i4.m1 is -1 in the low half only.
  EXPECT_EQ(ops[12].arg.int0(), ops[19].index);
  // The 64-bit argument is therefore 0x00000000FFFFFFFF: the constant is not sign-extended, and
  // reading all of it as one number would not give -1.
  EXPECT_EQ(ops[19].arg.int0(), -1);
  EXPECT_EQ(ops[19].arg.int1(), 0);

  ILGenerator copy(module);
  // The body is parsed again and emitted straight from the stream. Equal bytes mean that short and
  // long instruction forms and jump distances survive; the local has to come back from its
  // DeclareLocal operation.
  EmitIL(copy, ParseIL(method, {}, {}, true, {}), module);
  EXPECT_EQ(copy.Body().il, method.body->il);
  EXPECT_EQ(copy.locals().size(), 1u);
}

TEST(IntermediateCode, TheGotoScanSeesOnlyConstantsFieldStoresAndPlainCalls) {
  Metadata::Module module("Tests");
  Metadata::Type& state = module.AddType("State");
  const Metadata::Field& pc =
      module.AddField(state, "pc", module.Builtin(Metadata::TypeCode::Int32), Metadata::FieldAttributes::Public);
  const Metadata::Method& helper =
      module.AddMethod(state, "Helper", module.voidType(), {}, Metadata::MethodAttributes::Public);
  // Nine instructions, of which the selectors below keep four. Both argument loads, the virtual
  // call, the float constant and the return are left out.
  const Metadata::Method& method = MethodWith(module, [&](ILGenerator& gen) {
    gen.Emit(Op("ldarg.0"));
    gen.Emit(Op("ldc.i4"), int32_t{1024});
    gen.Emit(Op("stfld"), pc);
    gen.Emit(Op("ldarg.0"));
    gen.Emit(Op("ldc.i4.s"), int8_t{-1});
    gen.Emit(Op("call"), helper);
    gen.Emit(Op("callvirt"), helper);
    gen.Emit(Op("ldc.r4"), 2.5f);
    gen.Emit(Op("ret"));
  });

  const std::vector<OpXInst> ops =
      Read(method, {With(OpX::PushValue, OpXFlags::None, OpXFlags::ToInt32), OpXFlagsPair(OpX::SetField),
                    OpXFlagsPair(OpX::Call, OpXFlags::NonVirtual | OpXFlags::FromArg | OpXFlags::Int32Arg)});
  EXPECT_THAT(OperationsOf(ops), ElementsAre(OpX::PushValue, OpX::SetField, OpX::PushValue, OpX::Call));
  EXPECT_EQ(ops[0].arg.int0(), 1024);
  EXPECT_EQ(ops[1].member, &pc);
  // The byte of -1 is not widened, so a reader that wants the signed value has to extend it
  // itself.
  EXPECT_EQ(ops[2].arg.As<uint64_t>(), 0xFFu) << "a short constant keeps its byte";
  EXPECT_EQ(ops[3].member, &helper);
}

TEST(IntermediateCode, AnUnknownOpcodeIsNamedAndReadAsNothing) {
  Metadata::Module module("Tests");
  Metadata::Method& method = MethodWith(module, [](ILGenerator& gen) { gen.Emit(Op("ret")); });
  // 0xFF is reported alone. 0xFE opens a two-byte opcode, and 0xFE30 read as a signed 16-bit
  // number is -464, the figure in the log. The last byte is a plain ret, which shows that reading
  // goes on after both.
  method.body->il = {0xFF, 0xFE, 0x30, 0x2A};
  LogCapture log;
  EXPECT_THAT(OperationsOf(Read(method)), ElementsAre(OpX::LabelCount, OpX::NoOp, OpX::NoOp, OpX::Return));
  EXPECT_TRUE(log.Contains("unrecognised op code prefixref at 0000"));
  EXPECT_TRUE(log.Contains("unrecognised op code -464 at 0001"));

  // The instruction needs a four-byte operand and only one byte follows, so this is an error and
  // not another NoOp.
  method.body->il = {0x20, 0x01};  // ldc.i4 cut short
  EXPECT_THROW(Read(method), std::out_of_range);
}

TEST(IntermediateCode, ASwitchTablePastTheBodyFailsTheRead) {
  Metadata::Module module("Tests");
  Metadata::Method& method = MethodWith(module, [](ILGenerator& gen) { gen.Emit(Op("ret")); });
  // This scan asks only for constants and never yields the switch, but it still has to step over
  // the table and so must check its length as well.
  const std::vector<OpXFlagsPair> gotoScan = {With(OpX::PushValue, OpXFlags::None, OpXFlags::ToInt32)};
  // A count of two with no table, and counts whose table is longer than any body (read as negative they walk back).
  for (const std::vector<uint8_t>& il : {std::vector<uint8_t>{0x45, 0x02, 0x00, 0x00, 0x00, 0x2A},
                                         std::vector<uint8_t>{0x45, 0xFF, 0xFF, 0xFF, 0xFF, 0x2A},
                                         std::vector<uint8_t>{0x00, 0x00, 0x00, 0x45, 0xFE, 0xFF, 0xFF, 0xFF, 0x2A}}) {
    // A count of two needs eight bytes of table where one is left. In the third body the count
    // ends at offset 8, and -2 entries of four bytes would lead back to offset 0, so a reader that
    // trusted the sign would go round the same bytes for ever.
    method.body->il = il;
    EXPECT_THROW(Read(method), std::out_of_range);
    EXPECT_THROW(Read(method, gotoScan), std::out_of_range);
  }
}

TEST(IntermediateCode, AWrittenBookkeepingIdentityIsTheOneTheReaderYields) {
  Metadata::Module module("Tests");
  const Metadata::Method& method = Metadata::AddBranchAndSwitchSample(module);
  const std::vector<OpXInst> before = Read(method);
  // Keeps hold of the current identity, both to compare addresses later and to restore it. Writing
  // a copy installs an equal identity at another address, so only the address tells the two apart.
  const OpXID& original = labelOp();
  labelOp(OpXID(original));
  const OpXID& written = labelOp();
  EXPECT_NE(&written, &original);

  const std::vector<OpXInst> after = Read(method);
  // Put back as soon as the second read is done, because the identity outlives this test and later
  // reads would pick up the replacement.
  labelOp(original);
  for (size_t at = 0; at < after.size(); ++at) {
    if (after[at].id->id.op != OpX::Label) continue;
    // Addresses are compared and not contents, which are equal. The same index serves both lists
    // because they were read from the same body.
    EXPECT_EQ(after[at].id, &written) << at;
    EXPECT_EQ(before[at].id, &original) << "an operation read before the write keeps its identity";
  }
  EXPECT_EQ(before[2].id->id.op, OpX::Label);
  ILGenerator copy(module);
  // Emission must go by what an identity says and not by its address: these labels carry the
  // replaced one and still give the same bytes.
  EmitIL(copy, Enumerable<OpXInst>(after), module);
  EXPECT_EQ(copy.Body().il, method.body->il);
}

TEST(IntermediateCode, AMemberOfAnotherKindThanItsEmissionTakesFailsAsACast) {
  Metadata::Module module("Tests");
  Metadata::Type& owner = module.AddType("Owner");
  const Metadata::Field& field =
      module.AddField(owner, "count", module.Builtin(Metadata::TypeCode::Int32), Metadata::FieldAttributes::Public);
  // Each row pairs an operation with a member. Loading a field takes a field, while boxing and
  // declaring a local take a type; the other kind must be refused and not emitted with a token
  // that makes no sense there.
  const struct {
    const OpXID& id;
    const Metadata::Member& member;
    bool fits;
  } cases[] = {
      {IdentityOf(Op("ldfld").value), field, true},
      {IdentityOf(Op("ldfld").value), owner, false},
      {IdentityOf(Op("box").value), owner, true},
      {IdentityOf(Op("box").value), field, false},
      {declareLocalOp(), owner, true},
      {declareLocalOp(), field, false},
  };
  for (const auto& c : cases) {
    ILGenerator gen(module);
    // A stream of one operation is enough, since only the member's kind is tested. The argument
    // carries the member's token, as it does in a parsed operation.
    const Enumerable<OpXInst> il({{.id = &c.id, .arg = primitive(c.member.token, 0), .member = &c.member}});
    if (c.fits) {
      EXPECT_NO_THROW(EmitIL(gen, il, module)) << c.id.ToString();
    } else {
      EXPECT_THROW(EmitIL(gen, il, module), std::bad_cast) << c.id.ToString() << " with " << c.member.name;
    }
  }
}

TEST(IntermediateCode, SubstitutionSwapsOnlyTheNamedMemberAndLogsIt) {
  Metadata::Module module("Tests");
  Metadata::Type& from = module.AddType("Template");
  Metadata::Type& to = module.AddType("Real");
  const auto& intType = module.Builtin(Metadata::TypeCode::Int32);
  const Metadata::Field& oldField = module.AddField(from, "arg0", intType, Metadata::FieldAttributes::Public);
  const Metadata::Field& newField = module.AddField(to, "count", intType, Metadata::FieldAttributes::Public);
  const Metadata::Method& method = MethodWith(module, [&](ILGenerator& gen) {
    gen.Emit(Op("ldarg.0"));
    gen.Emit(Op("ldfld"), oldField);
    gen.Emit(Op("ldsfld"), oldField);
    gen.Emit(Op("ret"));
  });

  std::string log;
  // This form of ParseIL takes one more argument, null here, and yields a placeholder first. The
  // field load is therefore operation 3, after the placeholder, the label count and the argument
  // load.
  const Enumerable<OpXInst> raw = ParseIL(method, nullptr, {}, {}, true, {});
  std::vector<OpXInst> ops;
  for (const OpXInst& op : Substitute(raw, &oldField, &newField, &log)) ops.push_back(op);
  ASSERT_EQ(ops.size(), 6u);  // the placeholder, the label count and four instructions
  EXPECT_EQ(ops[3].member, &newField);
  // The token in the argument has to change together with the member, or the two would name
  // different fields.
  EXPECT_EQ(ops[3].arg.int0(), newField.token);
  EXPECT_EQ(ops[4].arg.int0(), oldField.token) << "a static use is left alone";
  // The log gives the byte offset and not the operation's index: ldarg.0 takes one byte, so the
  // field load lies at IL_0001.
  EXPECT_EQ(log,
            "Begun substituting Field Template.arg0 for Real.count\n"
            "Substituted Field Template.arg0 for Real.count at IL_0001 (PushField ToOwnType, Int32Arg)\n");

  // With no replacement the log gets its opening line and nothing is substituted. The same parsed
  // stream is walked a second time here.
  std::string quiet;
  int count = 0;
  for (const OpXInst& op : Substitute(raw, &oldField, nullptr, &quiet)) count += op.member == &newField;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(quiet, "Begun substituting Field Template.arg0 for .null\n");
}

TEST(IntermediateCode, ConstantBodiesReadBackAsTheirInstructions) {
  Metadata::Module module("Tests");
  const std::pair<int32_t, int32_t> cases[] = {{1, 10}, {2, 20}};
  const Metadata::Method& chooser = MethodWith(module, [&](ILGenerator& gen) { EmitIntSwitch(gen, -5, cases); });
  const std::vector<OpXInst> ops = Read(chooser, {OpXFlagsPair(OpX::PushValue)});
  std::vector<int32_t> constants;
  for (const OpXInst& op : ops) constants.push_back(op.arg.int0());
  // Each case contributes the value it tests and then the one it returns, and the fallback of -5
  // comes last.
  EXPECT_THAT(constants, ElementsAre(1, 10, 2, 20, -5));

  const Metadata::Method& big = MethodWith(module, [](ILGenerator& gen) {
    // All 64 bits are set, so a constant cut to 32 bits on the way would show.
    EmitReturnValue(gen, ConstantValue::Of(Metadata::TypeCode::UInt64, ~uint64_t{0}));
  });
  EXPECT_EQ(Read(big, {OpXFlagsPair(OpX::PushValue)}).at(0).arg.As<uint64_t>(), ~uint64_t{0});

  ILGenerator gen(module);
  // A date cannot be returned as a constant, and the attempt throws.
  EXPECT_THROW(EmitReturnValue(gen, ConstantValue::Of(Metadata::TypeCode::DateTime, int64_t{1})), std::exception);
}

/// A class with a field table, for the accessors.
class AccessorProbe : public Component {
 public:
  int count = 0;
};
// This table lets the scene text, the described type and the accessors below all find the field by
// its name.
REFLECT(AccessorProbe, Component) { FIELD(count); }

TEST(IntermediateCode, AFieldIsSixElementsAndItsAccessorsWorkByName) {
  Metadata::Module module("Tests");
  const Metadata::Type& tally = module.Describe(TypeOf<AccessorProbe>());
  std::vector<MemberX> kinds;
  for (const MemberXInst& element : Parse(tally, MemberX::All)) {
    // Only the element for the field itself carries it as info. The elements for its name, type
    // and attributes follow separately, so a single entry is expected.
    if (element.info && element.info->name == "count") kinds.push_back(element.mem);
  }
  EXPECT_THAT(kinds, ElementsAre(MemberX::Field));
  std::vector<MemberX> fieldKinds;
  for (const MemberXInst& element : Parse(tally, MemberX::All)) {
    // The four totals belong to the type as a whole. Without them, what remains are the six
    // elements of its one field, in the order in which they are parsed.
    if (element.mem != MemberX::InterfaceCount && element.mem != MemberX::PropertyCount &&
        element.mem != MemberX::MethodCount && element.mem != MemberX::FieldCount) {
      fieldKinds.push_back(element.mem);
    }
  }
  EXPECT_THAT(fieldKinds, ElementsAre(MemberX::Field, MemberX::FieldName, MemberX::FieldType, MemberX::FieldReqModCount,
                                      MemberX::FieldOptModCount, MemberX::FieldAttribs));
  // The root object type yields nothing at all, not even the totals.
  EXPECT_TRUE(Parse(module.objectType(), MemberX::All).begin() == std::default_sentinel);

  auto object = Spawn("components: {AccessorProbe: {count: 3}}");
  AccessorProbe& live = *object->GetComponent<AccessorProbe>();
  const auto get = CreateDynamicGetter<int>(live, "count", true);
  const auto set = CreateDynamicSetter<int>(live, "count", true);
  // The accessors take the object on each call, so the getter reads the 3 from the scene text and
  // the setter changes the live component itself.
  EXPECT_EQ(get(live), 3);
  set(live, 7);
  EXPECT_EQ(live.count, 7);
  // The last argument decides what a missing field does: with false the getter is still made and
  // returns 0, with true making it throws.
  EXPECT_EQ(CreateDynamicGetter<int>(live, "missing", false)(live), 0);
  EXPECT_THROW(CreateDynamicGetter<int>(live, "missing", true), std::invalid_argument);
  try {
    CreateDynamicSetter<int>(live, "", false);
    ADD_FAILURE() << "an accessor without a field name was made";
  } catch (const PanicException& failure) {
    EXPECT_THAT(failure.what(), testing::HasSubstr("null fieldName while trying to create a dynamic setter for int"));
  }

  const auto made = CreateDynamicGetSet(module, tally.FindField("count"), true, true);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->method().name, "AccessorProbe+get_count");
  // The generated accessor can be inspected as a method, but it cannot be turned into something to
  // call.
  EXPECT_THROW(made->CreateDelegate(), Metadata::NotSupported);
}
