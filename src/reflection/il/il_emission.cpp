/*
 * Writes sequences of operations to an ILGenerator, and rewrites such sequences to use another
 * field, method or type. EmitAll walks a sequence, marks the label that belongs to each offset,
 * and calls the emitter held by the operation's id; EmitterFor supplies these emitters by kind.
 * They share an EmissionState, which dictates an order: the label count, then the labels, then the
 * branches and cases that use them, with cases between the begin and end of their switch.
 * Substitution is lazy: operations are replaced and logged as the result is read.
 */
#include "reflection/il/il_emission.h"

#include <stdexcept>
#include <typeinfo>

namespace ReflectionX {
namespace {

using Metadata::ILGenerator;
using Metadata::Member;
using Metadata::MemberKind;

// The operation must have an id; EmitAll skips those without one before an emitter can get here.
const OpCodes::OpCode& CodeOf(const OpXInst& op) { return OpCodes()[static_cast<size_t>(op.id->codeIdx)]; }

// The emitters share one signature, so that EmitterFor can return any of them; parameters that one
// has no use for stay unnamed.
void EmitPlain(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module&) { gen.Emit(CodeOf(op)); }

void EmitByte(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module&) {
  // The operand's type selects the overload of Emit and with it the width written: one byte here,
  // two, four and eight in the emitters that follow.
  gen.Emit(CodeOf(op), op.arg.As<int8_t>());
}

void EmitShort(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module&) {
  gen.Emit(CodeOf(op), op.arg.As<int16_t>());
}

void EmitInt(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module&) {
  gen.Emit(CodeOf(op), op.arg.int0());
}

void EmitLong(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module&) {
  gen.Emit(CodeOf(op), op.arg.As<int64_t>());
}

// Finds the label for an offset without creating one: a label made here would never be marked. A
// target of 26 that has no label is reported as IL_001A.
const Metadata::Label& LabelAt(EmissionState& state, int32_t target) {
  if (!state.labels) throw std::out_of_range("A branch comes before the label count");
  const auto found = state.labels->find(target);
  if (found == state.labels->end()) throw std::out_of_range(Format("No label targets IL_{0:X4}", target));
  return found->second;
}

void EmitBranch(ILGenerator& gen, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  // The label has to be defined by now but not yet marked, so a branch can lead forwards.
  gen.Emit(CodeOf(op), LabelAt(state, op.arg.int0()));
}

// Uses the member that the operation carries, or else resolves its argument as a token in the
// module.
void EmitMethod(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module& module) {
  const Member& method = op.member ? *op.member : module.ResolveMethod(op.arg.int0());
  // Checked after both ways of finding the member, since ResolveMethod also serves EmitConstructor
  // and can yield a constructor.
  if (method.kind != MemberKind::Method) throw std::bad_cast();
  gen.Emit(CodeOf(op), method);
}

void EmitConstructor(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module& module) {
  const Member& constructor = op.member ? *op.member : module.ResolveMethod(op.arg.int0());
  if (constructor.kind != MemberKind::Constructor) throw std::bad_cast();
  gen.Emit(CodeOf(op), constructor);
}

/// The operation's member as the kind of member that its emission takes; a member of another kind is a cast error.
template <class Wanted>
const Wanted& MemberAs(const OpXInst& op, MemberKind kind) {
  // The static_cast below checks nothing, so the kind has to be compared first. The member must
  // not be null; the callers ask before they come here.
  if (op.member->kind != kind) throw std::bad_cast();
  return static_cast<const Wanted&>(*op.member);
}

void EmitField(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module& module) {
  gen.Emit(CodeOf(op),
           op.member ? MemberAs<Metadata::Field>(op, MemberKind::Field) : module.ResolveField(op.arg.int0()));
}

void EmitType(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module& module) {
  gen.Emit(CodeOf(op), op.member ? MemberAs<Metadata::Type>(op, MemberKind::Type) : module.ResolveType(op.arg.int0()));
}

// Writes no instruction yet. It makes room for as many labels as the switch has cases, which
// EmitCase then fills by number.
void EmitBeginSwitch(ILGenerator&, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  state.caseLabels.emplace(static_cast<size_t>(op.arg.int0()));
}

// Adds a local variable to the method and writes no instruction.
void EmitDeclareLocal(ILGenerator& gen, const OpXInst& op, EmissionState&, const Metadata::Module& module) {
  gen.DeclareLocal(op.member ? MemberAs<Metadata::Type>(op, MemberKind::Type) : module.ResolveType(op.arg.int0()));
}

void EmitLabelCount(ILGenerator&, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  // Starts an empty table, dropping an earlier one. Its existence is what the later operations
  // test for.
  state.labels.emplace();
  // The count only reserves room, so a wrong one does no harm to the result. A negative count
  // becomes 0, as the cast would turn it into a huge number.
  state.labels->reserve(static_cast<size_t>(std::max(op.arg.int0(), 0)));
}

// Defines the label under its offset; EmitAll marks it when it reaches the operation with that
// index.
void EmitLabel(ILGenerator& gen, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  if (!state.labels) throw std::out_of_range("A label comes before the label count");
  (*state.labels)[op.arg.int0()] = gen.DefineLabel();
}

void EmitCase(ILGenerator&, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  if (!state.caseLabels) throw std::logic_error("A case comes before its switch");
  // The first number is the case and the second the offset it jumps to. After a switch begun with
  // 3, cases 0 to 2 fit, and case 3 throws.
  state.caseLabels->at(static_cast<size_t>(op.arg.int0())) = LabelAt(state, op.arg.int1());
}

void EmitEndSwitch(ILGenerator& gen, const OpXInst& op, EmissionState& state, const Metadata::Module&) {
  (void)op;
  if (!state.caseLabels) throw std::logic_error("A switch ends that never began");
  // The instruction takes the whole jump table at once, so it can be written only after the last
  // case is known.
  gen.Emit(OpCodes::Named("switch"), std::span<const Metadata::Label>(*state.caseLabels));
  // Closes the switch, so that a case without a new beginning throws instead of landing in the old
  // table.
  state.caseLabels.reset();
}

// Labels are marked by offset as they are reached, so the operation itself has nothing to do.
void EmitMarkLabel(ILGenerator&, const OpXInst&, EmissionState&, const Metadata::Module&) {}

// Empty when there is no member or it has no declaring type, as with a type at the top level; the
// log then shows just a dot before the name.
std::string DeclaringName(const Member* member) {
  return member && member->declaringType ? member->declaringType->name : std::string();
}
std::string NameOf(const Member* member) { return member ? member->name : "null"; }

// A template, so that both kinds of sequence run through the same loop.
template <class Source>
void EmitAll(ILGenerator& gen, const Source& il, const Metadata::Module& module) {
  // Lives for one call, so labels and open switches do not carry over into the next sequence.
  EmissionState state;
  for (const OpXInst& op : il) {
    if (!op.id) continue;  // the placeholder that leads a raw sequence
    // Marked before the operation is emitted, so that a jump lands on its start: the label for
    // IL_000A is placed just ahead of the operation with index 10. The offsets are those of the
    // sequence and not the generator's own position.
    if (state.labels) {
      const auto found = state.labels->find(op.index);
      if (found != state.labels->end()) gen.MarkLabel(found->second);
    }
    op.id->Emit(gen, op, state, module);
  }
}

// Keeps the index, because labels are found by it, and changes the token along with the member so
// that the two agree.
OpXInst Replaced(const OpXInst& op, const Member& member) {
  return {.index = op.index, .id = op.id, .arg = primitive(member.token, 0), .member = &member};
}

// A coroutine: its body runs only as the result is read. It therefore holds the sequence by value,
// while the members and the log it points to must outlive the reading.
Generator<OpXInst> SubstituteMember(Enumerable<OpXInst> opInsts, MemberKind kind, const Member* oldMem,
                                    const Member* newMem, std::string* log) {
  LogBeginSubstitution(log, kind, oldMem, newMem);
  for (const OpXInst& op : opInsts) {
    // The placeholder has no id to examine and is passed on as it is.
    if (!op.id) {
      co_yield op;
      continue;
    }
    const OpX operation = op.id->id.op;
    // Fields are replaced where they are read or set, methods where they are called; an operation
    // of another sort keeps its member.
    const bool uses =
        kind == MemberKind::Field ? operation == OpX::PushField || operation == OpX::SetField : operation == OpX::Call;
    // Members are compared by identity, so an operation that carries only a token is left
    // unchanged. If either member is null, the whole sequence passes through.
    if (!oldMem || !newMem || !uses || op.member != oldMem) {
      co_yield op;
      continue;
    }
    LogSubstitution(log, oldMem, newMem, op);
    co_yield Replaced(op, *newMem);
  }
}

// Finds the member of the new type that stands in for an old one, or throws.
template <class Builder, class Record>
const Record* Counterpart(const Record& old, const Metadata::Type& newType, const std::vector<const Builder*>* builders,
                          const std::vector<const Record*>& declared) {
  // A given list of builders is the only place searched, and there the name alone decides. Without
  // one, the declared members must match in name, visibility and being static or not.
  if (builders) {
    for (const Builder* builder : *builders) {
      if (builder->name == old.name) return builder;
    }
  } else {
    const Record* found = nullptr;
    for (const Record* candidate : declared) {
      if (candidate->name != old.name || candidate->isPublic() != old.isPublic() ||
          candidate->isStatic() != old.isStatic()) {
        continue;
      }
      // Parameters are not compared, so overloads cannot be told apart: two public instance
      // methods named Add make this throw instead of picking one.
      if (found) throw std::invalid_argument(Format("{0} names more than one member of {1}", old.name, newType.name));
      found = candidate;
    }
    if (found) return found;
  }
  throw std::invalid_argument(Format("{0} has no {1} named {2}", newType.name, Metadata::ToString(old.kind), old.name));
}

// Works lazily like SubstituteMember. The builder lists are held by value, because the caller's
// own may be gone when the result is read.
Generator<OpXInst> SubstituteType(Enumerable<OpXInst> opInsts, const Metadata::Type* oldType,
                                  const Metadata::Type* newType, bool includeMembers,
                                  std::optional<std::vector<const Metadata::FieldBuilder*>> fieldBuilders,
                                  std::optional<std::vector<const Metadata::MethodBuilder*>> methodBuilders,
                                  std::string* log) {
  LogBeginSubstitution(log, MemberKind::Type, oldType, newType);
  for (const OpXInst& op : opInsts) {
    if (!oldType || !newType || !op.id) {
      co_yield op;
      continue;
    }
    // The first group names the type itself as its operand; calls and field accesses name a member
    // that the type declares.
    switch (op.id->id.op) {
      case OpX::Box:
      case OpX::Cast:
      case OpX::InitValue:
      case OpX::IsInst:
      case OpX::DeclareLocal:
        if (op.member == oldType) {
          LogSubstitution(log, oldType, newType, op);
          co_yield Replaced(op, *newType);
          // Goes on with the loop, so the old operation is not yielded as well. A break leads to
          // the yield after the switch, which passes the operation on unchanged.
          continue;
        }
        break;
      case OpX::Call:
        // Without includeMembers, calls and field accesses stay with the old type even though its
        // other uses are replaced.
        if (includeMembers && op.member && op.member->declaringType == oldType) {
          const auto& old = static_cast<const Metadata::Method&>(*op.member);
          // If no counterpart is found, the exception reaches whoever is reading the sequence,
          // after the earlier operations have been handed out.
          const Metadata::Method* made =
              Counterpart(old, *newType, methodBuilders ? &*methodBuilders : nullptr, newType->methods);
          LogSubstitution(log, &old, made, op);
          co_yield Replaced(op, *made);
          continue;
        }
        break;
      case OpX::PushField:
      case OpX::SetField:
        if (includeMembers && op.member && op.member->declaringType == oldType) {
          const auto& old = static_cast<const Metadata::Field&>(*op.member);
          const Metadata::Field* made =
              Counterpart(old, *newType, fieldBuilders ? &*fieldBuilders : nullptr, newType->fields);
          LogSubstitution(log, &old, made, op);
          co_yield Replaced(op, *made);
          continue;
        }
        break;
      default: break;
    }
    co_yield op;
  }
}

}  // namespace

OpXID::Emitter EmitterFor(EmitKind kind) {
  // There is no default case, so a compiler can warn when a new kind is missing here.
  switch (kind) {
    case EmitKind::Plain: return &EmitPlain;
    case EmitKind::ByteOperand: return &EmitByte;
    case EmitKind::ShortOperand: return &EmitShort;
    case EmitKind::IntOperand: return &EmitInt;
    case EmitKind::LongOperand: return &EmitLong;
    case EmitKind::Branch: return &EmitBranch;
    case EmitKind::Method: return &EmitMethod;
    case EmitKind::Constructor: return &EmitConstructor;
    case EmitKind::Field: return &EmitField;
    case EmitKind::Type: return &EmitType;
    case EmitKind::BeginSwitch: return &EmitBeginSwitch;
    case EmitKind::DeclareLocal: return &EmitDeclareLocal;
    case EmitKind::LabelCount: return &EmitLabelCount;
    case EmitKind::Label: return &EmitLabel;
    case EmitKind::Case: return &EmitCase;
    case EmitKind::EndSwitch: return &EmitEndSwitch;
    case EmitKind::MarkLabel: return &EmitMarkLabel;
  }
  // Reached only by a value outside the listed kinds, which is emitted without an operand.
  return &EmitPlain;
}

void EmitIL(ILGenerator& gen, const Enumerable<OpXInst>& il, const Metadata::Module& module) {
  EmitAll(gen, il, module);
}

void EmitIL(ILGenerator& gen, const PresteppedEnumerable<OpXInst>& il, const Metadata::Module& module) {
  EmitAll(gen, il, module);
}

ILGenerator& EmitIL(Metadata::MethodBuilder& methodBuilder, const PresteppedEnumerable<OpXInst>& il,
                    const Metadata::Module& module) {
  ILGenerator& gen = methodBuilder.GetILGenerator();
  EmitAll(gen, il, module);
  // Returned so that the caller can go on writing to the same method body.
  return gen;
}

Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Field* oldField,
                               const Metadata::Field* newField, std::string* log) {
  // The casts to the common base let fields and methods share one generator; the kind tells it
  // which operations to look at.
  return Enumerable<OpXInst>::Of(&SubstituteMember, std::move(opInsts), MemberKind::Field,
                                 static_cast<const Member*>(oldField), static_cast<const Member*>(newField), log);
}

Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Method* oldMethod,
                               const Metadata::Method* newMethod, std::string* log) {
  return Enumerable<OpXInst>::Of(&SubstituteMember, std::move(opInsts), MemberKind::Method,
                                 static_cast<const Member*>(oldMethod), static_cast<const Member*>(newMethod), log);
}

Enumerable<OpXInst> Substitute(Enumerable<OpXInst> opInsts, const Metadata::Type* oldType,
                               const Metadata::Type* newType, bool includeMembers,
                               const std::vector<const Metadata::FieldBuilder*>* fieldBuilders,
                               const std::vector<const Metadata::MethodBuilder*>* methodBuilders, std::string* log) {
  // Null and empty differ: without a list, the members declared by the new type are searched,
  // whereas an empty list has no counterpart to offer and leads to an exception.
  std::optional<std::vector<const Metadata::FieldBuilder*>> fields;
  std::optional<std::vector<const Metadata::MethodBuilder*>> methods;
  if (fieldBuilders) fields = *fieldBuilders;
  if (methodBuilders) methods = *methodBuilders;
  return Enumerable<OpXInst>::Of(&SubstituteType, std::move(opInsts), oldType, newType, includeMembers,
                                 std::move(fields), std::move(methods), log);
}

// A null log turns logging off. Missing members are allowed: the given kind replaces the old
// member's, and the name reads "null".
void LogBeginSubstitution(std::string* log, MemberKind memType, const Member* oldMem, const Member* newMem) {
  if (!log) return;
  *log += Format("Begun substituting {0} {1}.{2} for {3}.{4}\n", Metadata::ToString(oldMem ? oldMem->kind : memType),
                 DeclaringName(oldMem), NameOf(oldMem), DeclaringName(newMem), NameOf(newMem));
}

// The operation must have an id, since its name and flags go into the entry. The index is written
// as four hexadecimal digits, so 26 becomes IL_001A.
void LogSubstitution(std::string* log, const Member* oldMem, const Member* newMem, const OpXInst& opInst) {
  if (!log) return;
  *log += Format("Substituted {0} {1}.{2} for {3}.{4} at IL_{5:X4} ({6} {7})\n",
                 Metadata::ToString(oldMem ? oldMem->kind : MemberKind::Type), DeclaringName(oldMem), NameOf(oldMem),
                 DeclaringName(newMem), NameOf(newMem), opInst.index, ToString(opInst.id->id.op),
                 ToString(opInst.id->id.flags));
}

}  // namespace ReflectionX
