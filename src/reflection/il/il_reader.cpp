#include "reflection/il/il_reader.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace ReflectionX {
namespace {

using F = OpXFlags;

struct Mapping {
  std::string_view name;
  OpX op;
  OpXFlags flags;
};

// Every instruction's operation and the flags its name encodes.
constexpr Mapping mappings[] = {
    {"add", OpX::Add, F::FromSigned | F::AllowOverflow},
    {"add.ovf", OpX::Add, F::ThrowOnOverFlow | F::FromSigned},
    {"add.ovf.un", OpX::Add, F::ThrowOnOverFlow | F::FromUnsigned},
    {"and", OpX::And, F::None},
    {"arglist", OpX::PushArgList, F::None},
    {"box", OpX::Box, F::None},
    {"beq", OpX::Branch, F::IfEqual},
    {"beq.s", OpX::Branch, F::IfEqual},
    {"bge", OpX::Branch, F::FromSigned | F::IfEqual | F::IfGreater},
    {"bge.s", OpX::Branch, F::FromSigned | F::IfEqual | F::IfGreater},
    {"bge.un", OpX::Branch, F::FromUnsigned | F::IfEqual | F::IfGreater},
    {"bge.un.s", OpX::Branch, F::FromUnsigned | F::IfEqual | F::IfGreater},
    {"bgt", OpX::Branch, F::FromSigned | F::IfGreater},
    {"bgt.s", OpX::Branch, F::FromSigned | F::IfGreater},
    {"bgt.un", OpX::Branch, F::FromUnsigned | F::IfGreater},
    {"bgt.un.s", OpX::Branch, F::FromUnsigned | F::IfGreater},
    {"ble", OpX::Branch, F::FromSigned | F::IfEqual | F::IfLesser},
    {"ble.s", OpX::Branch, F::FromSigned | F::IfEqual | F::IfLesser},
    {"ble.un", OpX::Branch, F::FromUnsigned | F::IfEqual | F::IfLesser},
    {"ble.un.s", OpX::Branch, F::FromUnsigned | F::IfEqual | F::IfLesser},
    {"blt", OpX::Branch, F::FromSigned | F::IfLesser},
    {"blt.s", OpX::Branch, F::FromSigned | F::IfLesser},
    {"blt.un", OpX::Branch, F::FromUnsigned | F::IfLesser},
    {"blt.un.s", OpX::Branch, F::FromUnsigned | F::IfLesser},
    {"bne.un", OpX::Branch, F::FromUnsigned | F::IfUnequal},
    {"bne.un.s", OpX::Branch, F::FromUnsigned | F::IfUnequal},
    {"br", OpX::Branch, F::None},
    {"br.s", OpX::Branch, F::None},
    {"brfalse", OpX::Branch, F::IfFalse},
    {"brfalse.s", OpX::Branch, F::IfFalse},
    {"brtrue", OpX::Branch, F::IfTrue},
    {"brtrue.s", OpX::Branch, F::IfTrue},
    {"break", OpX::Break, F::None},
    {"call", OpX::Call, F::NonVirtual | F::FromArg},
    {"calli", OpX::Call, F::FromStack | F::NonVirtual},
    {"callvirt", OpX::Call, F::FromStack | F::Virtual},
    {"castclass", OpX::Cast, F::None},
    {"ceq", OpX::Compare, F::IfEqual},
    {"cgt", OpX::Compare, F::FromSigned | F::IfGreater},
    {"cgt.un", OpX::Compare, F::FromUnsigned | F::IfGreater},
    {"clt", OpX::Compare, F::FromSigned | F::IfLesser},
    {"clt.un", OpX::Compare, F::FromUnsigned | F::IfLesser},
    {"ckfinite", OpX::ThrowOnInf, F::None},
    {"constrained.", OpX::Constrain, F::None},
    {"conv.i", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToNativeInt},
    {"conv.ovf.i", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToNativeInt},
    {"conv.ovf.i.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToNativeInt},
    {"conv.i1", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt8},
    {"conv.ovf.i1", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt8},
    {"conv.ovf.i1.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt8},
    {"conv.i2", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt16},
    {"conv.ovf.i2", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt16},
    {"conv.ovf.i2.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt16},
    {"conv.i4", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt32},
    {"conv.ovf.i4", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt32},
    {"conv.ovf.i4.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt32},
    {"conv.i8", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt64},
    {"conv.ovf.i8", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt64},
    {"conv.ovf.i8.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt64},
    {"conv.u", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToNativeInt | F::ToUnsigned},
    {"conv.ovf.u", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToNativeInt | F::ToUnsigned},
    {"conv.ovf.u.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToNativeInt | F::ToUnsigned},
    {"conv.u1", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt8 | F::ToUnsigned},
    {"conv.ovf.u1", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt8 | F::ToUnsigned},
    {"conv.ovf.u1.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt8 | F::ToUnsigned},
    {"conv.u2", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt16 | F::ToUnsigned},
    {"conv.ovf.u2", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt16 | F::ToUnsigned},
    {"conv.ovf.u2.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt16 | F::ToUnsigned},
    {"conv.u4", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt32 | F::ToUnsigned},
    {"conv.ovf.u4", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt32 | F::ToUnsigned},
    {"conv.ovf.u4.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt32 | F::ToUnsigned},
    {"conv.u8", OpX::Convert, F::FromSigned | F::AllowOverflow | F::ToInt64 | F::ToUnsigned},
    {"conv.ovf.u8", OpX::Convert, F::ThrowOnOverFlow | F::FromSigned | F::ToInt64 | F::ToUnsigned},
    {"conv.ovf.u8.un", OpX::Convert, F::ThrowOnOverFlow | F::FromUnsigned | F::ToInt64 | F::ToUnsigned},
    {"conv.r.un", OpX::Convert, F::FromUnsigned | F::ToFloat32},
    {"conv.r4", OpX::Convert, F::FromSigned | F::ToFloat32},
    {"conv.r8", OpX::Convert, F::FromSigned | F::ToFloat64},
    {"cpblk", OpX::CopyBlock, F::None},
    {"cpobj", OpX::CopyValue, F::None},
    {"div", OpX::Div, F::None},
    {"div.un", OpX::Div, F::FromUnsigned},
    {"dup", OpX::Dupe, F::None},
    {"endfilter", OpX::EndFilter, F::None},
    {"endfinally", OpX::EndFinally, F::None},
    {"initblk", OpX::InitBlock, F::None},
    {"initobj", OpX::InitValue, F::None},
    {"isinst", OpX::IsInst, F::None},
    {"jmp", OpX::Jump, F::None},
    {"ldarg", OpX::PushArg, F::FromArg},
    {"ldarg.s", OpX::PushArg, F::FromArg},
    {"ldarg.0", OpX::PushArg, F::C0},
    {"ldarg.1", OpX::PushArg, F::C1},
    {"ldarg.2", OpX::PushArg, F::C2},
    {"ldarg.3", OpX::PushArg, F::C3},
    {"ldarga", OpX::PushArg, F::ToAddress | F::FromArg},
    {"ldarga.s", OpX::PushArg, F::ToAddress | F::FromArg},
    {"ldc.i4", OpX::PushValue, F::ToInt32 | F::FromArg},
    {"ldc.i4.s", OpX::PushValue, F::ToInt32 | F::FromArg},
    {"ldc.i4.0", OpX::PushValue, F::ToInt32 | F::C0},
    {"ldc.i4.1", OpX::PushValue, F::ToInt32 | F::C1},
    {"ldc.i4.2", OpX::PushValue, F::ToInt32 | F::C2},
    {"ldc.i4.3", OpX::PushValue, F::ToInt32 | F::C3},
    {"ldc.i4.4", OpX::PushValue, F::ToInt32 | F::C4},
    {"ldc.i4.5", OpX::PushValue, F::ToInt32 | F::C5},
    {"ldc.i4.6", OpX::PushValue, F::ToInt32 | F::C6},
    {"ldc.i4.7", OpX::PushValue, F::ToInt32 | F::C7},
    {"ldc.i4.8", OpX::PushValue, F::ToInt32 | F::C8},
    {"ldc.i4.m1", OpX::PushValue, F::ToInt32 | F::CM1},
    {"ldc.i8", OpX::PushValue, F::ToInt64 | F::FromArg},
    {"ldc.r4", OpX::PushValue, F::ToFloat32 | F::FromArg},
    {"ldc.r8", OpX::PushValue, F::ToFloat64 | F::FromArg},
    {"ldelem", OpX::PushElement, F::ToOtherType},
    {"ldelem.i", OpX::PushElement, F::ToNativeInt},
    {"ldelem.i1", OpX::PushElement, F::FromSigned | F::ToInt8},
    {"ldelem.i2", OpX::PushElement, F::FromSigned | F::ToInt16},
    {"ldelem.i4", OpX::PushElement, F::FromSigned | F::ToInt32},
    {"ldelem.i8", OpX::PushElement, F::FromSigned | F::ToInt64},
    {"ldelem.r4", OpX::PushElement, F::ToFloat32},
    {"ldelem.r8", OpX::PushElement, F::ToFloat64},
    {"ldelem.ref", OpX::PushElement, F::ToReference},
    {"ldelem.u1", OpX::PushElement, F::ToUnsigned | F::ToInt8},
    {"ldelem.u2", OpX::PushElement, F::ToUnsigned | F::ToInt16},
    {"ldelem.u4", OpX::PushElement, F::ToUnsigned | F::ToInt32},
    {"ldelema", OpX::PushElement, F::FromAddress | F::ToManagedPointer},
    {"ldfld", OpX::PushField, F::ToOwnType},
    {"ldflda", OpX::PushField, F::ToAddress},
    {"ldftn", OpX::PushNativeMethod, F::None},
    {"ldind.i", OpX::PushValueAtAddr, F::ToNativeInt | F::FromNativeInt},
    {"ldind.i1", OpX::PushValueAtAddr, F::FromSigned | F::ToInt32 | F::FromInt8},
    {"ldind.i2", OpX::PushValueAtAddr, F::FromSigned | F::ToInt32 | F::FromInt16},
    {"ldind.i4", OpX::PushValueAtAddr, F::FromSigned | F::ToInt32 | F::FromInt32},
    {"ldind.i8", OpX::PushValueAtAddr, F::FromSigned | F::ToInt64},
    {"ldind.r4", OpX::PushValueAtAddr, F::ToFloat32 | F::FromFloat32},
    {"ldind.r8", OpX::PushValueAtAddr, F::ToFloat32 | F::FromFloat64},
    {"ldind.ref", OpX::PushValueAtAddr, F::FromAddress | F::ToReference},
    {"ldind.u1", OpX::PushValueAtAddr, F::FromUnsigned | F::ToInt32 | F::FromInt8},
    {"ldind.u2", OpX::PushValueAtAddr, F::FromUnsigned | F::ToInt32 | F::FromInt16},
    {"ldind.u4", OpX::PushValueAtAddr, F::FromUnsigned | F::ToInt32 | F::FromInt32},
    {"ldlen", OpX::PushLength, F::None},
    {"ldloc", OpX::PushLocal, F::FromArg},
    {"ldloc.s", OpX::PushLocal, F::FromArg},
    {"ldloc.0", OpX::PushLocal, F::C0},
    {"ldloc.1", OpX::PushLocal, F::C1},
    {"ldloc.2", OpX::PushLocal, F::C2},
    {"ldloc.3", OpX::PushLocal, F::C3},
    {"ldloca", OpX::PushLocal, F::ToAddress},
    {"ldloca.s", OpX::PushLocal, F::ToAddress},
    {"ldnull", OpX::PushNull, F::None},
    {"ldobj", OpX::PushObject, F::None},
    {"ldsfld", OpX::PushStaticField, F::ToOwnType},
    {"ldsflda", OpX::PushStaticField, F::ToAddress},
    {"ldstr", OpX::PushString, F::None},
    {"ldtoken", OpX::PushToken, F::None},
    {"ldvirtftn", OpX::PushNativeVirtMethod, F::None},
    {"leave", OpX::LeaveProtRegion, F::None},
    {"leave.s", OpX::LeaveProtRegion, F::None},
    {"localloc", OpX::PushByteAlloc, F::None},
    {"mkrefany", OpX::PushRef, F::None},
    {"mul", OpX::Multiply, F::FromSigned | F::AllowOverflow},
    {"mul.ovf", OpX::Multiply, F::ThrowOnOverFlow | F::FromSigned},
    {"mul.ovf.un", OpX::Multiply, F::ThrowOnOverFlow | F::FromUnsigned},
    {"neg", OpX::Negate, F::None},
    {"newarr", OpX::PushNewArray, F::None},
    {"newobj", OpX::PushNewObject, F::None},
    {"nop", OpX::NoOp, F::None},
    {"not", OpX::Not, F::None},
    {"or", OpX::Or, F::None},
    {"pop", OpX::Pop, F::None},
    {"readonly.", OpX::ReadOnly, F::None},
    {"refanytype", OpX::PushRefType, F::None},
    {"refanyval", OpX::PushRefAddr, F::None},
    {"rem", OpX::Remainder, F::None},
    {"rem.un", OpX::Remainder, F::None},
    {"ret", OpX::Return, F::None},
    {"rethrow", OpX::Rethrow, F::None},
    {"shl", OpX::ShiftLeft, F::None},
    {"shr", OpX::ShiftRight, F::None},
    {"shr.un", OpX::ShiftRight, F::None},
    {"sizeof", OpX::PushSizeOf, F::None},
    {"starg", OpX::ArgPush, F::None},
    {"starg.s", OpX::ArgPush, F::None},
    {"stelem", OpX::SetElement, F::ToOtherType},
    {"stelem.i", OpX::SetElement, F::ToNativeInt},
    {"stelem.i1", OpX::SetElement, F::FromSigned | F::ToInt8},
    {"stelem.i2", OpX::SetElement, F::FromSigned | F::ToInt16},
    {"stelem.i4", OpX::SetElement, F::FromSigned | F::ToInt32},
    {"stelem.i8", OpX::SetElement, F::FromSigned | F::ToInt64},
    {"stelem.r4", OpX::SetElement, F::ToFloat32},
    {"stelem.r8", OpX::SetElement, F::ToFloat64},
    {"stelem.ref", OpX::SetElement, F::ToReference},
    {"stfld", OpX::SetField, F::None},
    {"stind.i", OpX::SetValueAtAddr, F::ToNativeInt},
    {"stind.i1", OpX::SetValueAtAddr, F::FromSigned | F::ToInt8},
    {"stind.i2", OpX::SetValueAtAddr, F::FromSigned | F::ToInt16},
    {"stind.i4", OpX::SetValueAtAddr, F::FromSigned | F::ToInt32},
    {"stind.i8", OpX::SetValueAtAddr, F::FromSigned | F::ToInt64},
    {"stind.r4", OpX::SetValueAtAddr, F::ToFloat32},
    {"stind.r8", OpX::SetValueAtAddr, F::ToFloat64},
    {"stind.ref", OpX::SetValueAtAddr, F::ToReference},
    {"stobj", OpX::SetValueAtAddr, F::None},
    {"stloc", OpX::SetLocal, F::FromArg},
    {"stloc.s", OpX::SetLocal, F::FromArg},
    {"stloc.0", OpX::SetLocal, F::C0},
    {"stloc.1", OpX::SetLocal, F::C1},
    {"stloc.2", OpX::SetLocal, F::C2},
    {"stloc.3", OpX::SetLocal, F::C3},
    {"stsfld", OpX::SetStaticField, F::None},
    {"sub", OpX::Sub, F::FromSigned | F::AllowOverflow},
    {"sub.ovf", OpX::Sub, F::ThrowOnOverFlow | F::FromSigned},
    {"sub.ovf.un", OpX::Sub, F::ThrowOnOverFlow | F::FromUnsigned},
    {"switch", OpX::Switch, F::None},
    {"tail.", OpX::TailCall, F::None},
    {"throw", OpX::Throw, F::None},
    {"unaligned.", OpX::Unaligned, F::None},
    {"unbox", OpX::Unbox, F::ToOwnType},
    {"unbox.any", OpX::Unbox, F::ToOtherType},
    {"volatile.", OpX::Volatile, F::None},
    {"xor", OpX::Xor, F::None},
};

constexpr std::string_view opNames[] = {
    "None",
    "Add",
    "And",
    "PushArgList",
    "Box",
    "Branch",
    "Break",
    "Call",
    "Cast",
    "Compare",
    "ThrowOnInf",
    "Constrain",
    "Convert",
    "CopyBlock",
    "CopyValue",
    "Div",
    "Dupe",
    "EndFilter",
    "EndFinally",
    "InitBlock",
    "InitValue",
    "IsInst",
    "Jump",
    "PushArg",
    "PushValue",
    "PushElement",
    "PushField",
    "PushNativeMethod",
    "PushValueAtAddr",
    "PushLength",
    "PushLocal",
    "PushNull",
    "PushObject",
    "PushStaticField",
    "PushString",
    "PushToken",
    "PushNativeVirtMethod",
    "LeaveProtRegion",
    "PushByteAlloc",
    "PushRef",
    "Multiply",
    "Negate",
    "PushNewArray",
    "PushNewObject",
    "NoOp",
    "Not",
    "Or",
    "Pop",
    "ReadOnly",
    "PushRefType",
    "PushRefAddr",
    "Remainder",
    "Return",
    "Rethrow",
    "ShiftLeft",
    "ShiftRight",
    "PushSizeOf",
    "ArgPush",
    "SetElement",
    "SetField",
    "SetValueAtAddr",
    "SetLocal",
    "SetStaticField",
    "Sub",
    "Switch",
    "TailCall",
    "Throw",
    "Unaligned",
    "Unbox",
    "Volatile",
    "Xor",
    "DeclareLocal",
    "LabelCount",
    "Label",
    "Case",
    "MarkLabel",
    "EndSwitch",
};

constexpr std::pair<OpXFlags, std::string_view> flagNames[] = {
    {F::ThrowOnOverFlow, "ThrowOnOverFlow"},
    {F::FromUnsigned, "FromUnsigned"},
    {F::FromSigned, "FromSigned"},
    {F::IfEqual, "IfEqual"},
    {F::IfGreater, "IfGreater"},
    {F::IfLesser, "IfLesser"},
    {F::IfUnequal, "IfUnequal"},
    {F::IfFalse, "IfFalse"},
    {F::IfTrue, "IfTrue"},
    {F::FromStack, "FromStack"},
    {F::Virtual, "Virtual"},
    {F::ToNativeInt, "ToNativeInt"},
    {F::ToUnsigned, "ToUnsigned"},
    {F::ToInt8, "ToInt8"},
    {F::ToInt16, "ToInt16"},
    {F::ToInt32, "ToInt32"},
    {F::ToInt64, "ToInt64"},
    {F::ToFloat32, "ToFloat32"},
    {F::ToFloat64, "ToFloat64"},
    {F::ToAddress, "ToAddress"},
    {F::NonVirtual, "NonVirtual"},
    {F::ToOwnType, "ToOwnType"},
    {F::CM1, "CM1"},
    {F::C0, "C0"},
    {F::C1, "C1"},
    {F::C2, "C2"},
    {F::C3, "C3"},
    {F::C4, "C4"},
    {F::C5, "C5"},
    {F::C6, "C6"},
    {F::C7, "C7"},
    {F::C8, "C8"},
    {F::Int8Arg, "Int8Arg"},
    {F::Int16Arg, "Int16Arg"},
    {F::Int32Arg, "Int32Arg"},
    {F::Int64Arg, "Int64Arg"},
    {F::FromNativeInt, "FromNativeInt"},
    {F::FromInt8, "FromInt8"},
    {F::FromElement, "FromElement"},
    {F::AllowOverflow, "AllowOverflow"},
    {F::FromArg, "FromArg"},
    {F::FromAddress, "FromAddress"},
    {F::ToReference, "ToReference"},
    {F::ToManagedPointer, "ToManagedPointer"},
    {F::ToOtherType, "ToOtherType"},
    {F::FromInt16, "FromInt16"},
    {F::FromInt32, "FromInt32"},
    {F::FromInt64, "FromInt64"},
    {F::FromFloat32, "FromFloat32"},
    {F::FromFloat64, "FromFloat64"},
    {F::AtLeast, "AtLeast"},
};

/// The instruction table, built once and kept for the life of the program.
struct Table {
  std::vector<OpCodes::OpCode> opCodes;
  std::vector<std::unique_ptr<OpXID>> entries;
  std::unordered_map<int16_t, const OpXID*> opXIDsByValue;
  /// Every bookkeeping identity that was ever current, kept so that operations read with one stay valid after it is
  /// replaced.
  std::vector<std::unique_ptr<OpXID>> bookkeeping;
  const OpXID *declareLocal = nullptr, *labelCount = nullptr, *label = nullptr, *case_ = nullptr, *markLabel = nullptr,
              *endSwitch = nullptr;
  const OpXID* nop = nullptr;
  const OpXID* switch_ = nullptr;
};
std::optional<Table> table;

const Mapping& MappingOf(std::string_view name) {
  for (const Mapping& mapping : mappings) {
    if (mapping.name == name) return mapping;
  }
  throw std::logic_error(Format("The instruction {0} has no operation", name));
}

/// The width flag and emission of an operand kind.
std::pair<OpXFlags, EmitKind> WidthOf(OpCodes::OperandKind operand) {
  switch (OpCodes::OperandWidth(operand)) {
    case 1: return {F::Int8Arg, EmitKind::ByteOperand};
    case 2: return {F::Int16Arg, EmitKind::ShortOperand};
    case 4: return {F::Int32Arg, EmitKind::IntOperand};
    case 8: return {F::Int64Arg, EmitKind::LongOperand};
    default: return {F::None, EmitKind::Plain};
  }
}

EmitKind OverrideOf(OpXFlagsPair pair, EmitKind kind) {
  switch (pair.op) {
    case OpX::Branch: return EmitKind::Branch;
    case OpX::Call: return EmitKind::Method;
    case OpX::PushNewObject: return EmitKind::Constructor;
    case OpX::PushField:
    case OpX::SetField: return EmitKind::Field;
    case OpX::Box:
    case OpX::Cast:
    case OpX::InitValue:
    case OpX::IsInst:
    case OpX::Unbox: return EmitKind::Type;
    case OpX::PushElement: return HasAnyFlag(pair.flags, F::FromAddress | F::ToOtherType) ? EmitKind::Type : kind;
    case OpX::Switch: return EmitKind::BeginSwitch;
    default: return kind;
  }
}

const OpXID* Keep(Table& ops, const OpXID& id) {
  return ops.bookkeeping.emplace_back(std::make_unique<OpXID>(id)).get();
}

const OpXID* Bookkeeping(Table& ops, OpX op, EmitKind kind, int operandLength = 0) {
  return Keep(ops, OpXID(OpXFlagsPair(op, F::None), -1, 0, operandLength, kind));
}

void Build() {
  Table built;
  std::vector<PreID> preIDs;
  for (const OpCodes::OpCode& code : OpCodes::All()) {
    if (OpCodes::IsPrefix(code)) continue;
    const Mapping& mapping = MappingOf(code.name);
    const int copies = code.name == "ldobj" ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) preIDs.push_back({With(mapping.op, mapping.flags, F::None), code});
  }
  for (PreID& preID : preIDs) {
    const auto [width, plainKind] = WidthOf(preID.code.operand);
    preID.pair.flags |= width;
    const auto codeIdx = static_cast<int>(built.opCodes.size());
    built.opCodes.push_back(preID.code);
    auto& entry = built.entries.emplace_back(
        std::make_unique<OpXID>(preID.pair, codeIdx, preID.code.size(), 0, OverrideOf(preID.pair, plainKind)));
    built.opXIDsByValue[preID.code.value] = entry.get();
  }
  built.declareLocal = Bookkeeping(built, OpX::DeclareLocal, EmitKind::DeclareLocal);
  built.labelCount = Bookkeeping(built, OpX::LabelCount, EmitKind::LabelCount);
  built.label = Bookkeeping(built, OpX::Label, EmitKind::Label);
  built.case_ = Bookkeeping(built, OpX::Case, EmitKind::Case, 4);
  built.endSwitch = Bookkeeping(built, OpX::EndSwitch, EmitKind::EndSwitch);
  built.markLabel = Bookkeeping(built, OpX::MarkLabel, EmitKind::MarkLabel);
  built.nop = built.opXIDsByValue.at(OpCodes::Named("nop").value);
  built.switch_ = built.opXIDsByValue.at(OpCodes::Named("switch").value);
  table = std::move(built);
}

Table& Built() {
  RetainOpXPrecache();
  return *table;
}
const Table& TheTable() { return Built(); }

void Replace(const OpXID* Table::* which, const OpXID& id) {
  Table& ops = Built();
  ops.*which = Keep(ops, id);
}

template <class T>
T ReadLittleEndian(std::span<const uint8_t> il, int at) {
  if (at < 0 || static_cast<size_t>(at) + sizeof(T) > il.size()) {
    throw std::out_of_range(Format("An operand at IL_{0:X4} runs past the end of the body", at));
  }
  std::make_unsigned_t<T> bits = 0;
  for (size_t byte = 0; byte < sizeof(T); ++byte) bits |= static_cast<decltype(bits)>(il[at + byte]) << (8 * byte);
  return static_cast<T>(bits);
}

/// The branch operand as a signed number of its width.
int32_t BranchDistance(std::span<const uint8_t> il, int at, int width) {
  return width == 1 ? ReadLittleEndian<int8_t>(il, at) : ReadLittleEndian<int32_t>(il, at);
}

bool IsBranch(const OpXID& id) { return id.id.op == OpX::Branch; }

/// A switch's case count and where its case table ends; a table that runs past the body fails the read.
std::pair<int32_t, int> SwitchExtent(std::span<const uint8_t> il, int at, int size) {
  const auto cases = static_cast<uint32_t>(ReadLittleEndian<int32_t>(il, at + size));
  const int64_t end = int64_t{at} + size + 4 + int64_t{4} * cases;
  if (end > static_cast<int64_t>(il.size()))
    throw std::out_of_range(Format("The switch at IL_{0:X4} runs past the end", at));
  return {static_cast<int32_t>(cases), static_cast<int>(end)};
}

bool Selecting(const std::vector<OpXFlagsPair>& selectors) { return !selectors.empty(); }

OpXInst Made(const OpXID& id, int32_t index, primitive arg, const Metadata::Member* member = nullptr) {
  return {.index = index, .id = &id, .arg = arg, .member = member};
}

Generator<OpXInst> Walk(const Metadata::Method* method, std::optional<std::vector<uint8_t>> given,
                        std::vector<const Metadata::Type*> typeGenArgs,
                        std::vector<const Metadata::Type*> methodGenArgs, bool resolve,
                        std::vector<OpXFlagsPair> selectors) {
  // Set-up.
  const Table& ops = TheTable();
  if (!method->body) throw std::invalid_argument(Format("The method {0} has no body", method->name));
  const std::vector<Metadata::LocalVariable> locals = method->body->locals;
  const std::vector<uint8_t> bytes = given ? std::vector<uint8_t>(std::move(*given)) : method->body->il;
  const std::span<const uint8_t> il = bytes;
  const OpXID& switchOp = *ops.switch_;
  const bool selecting = Selecting(selectors);
  co_yield OpXInst{};

  for (const auto& local : locals)
    co_yield Made(*ops.declareLocal, 0, primitive(local.type ? local.type->token : 0), local.type);

  const bool switchSelected = !selecting || CheckSelected(switchOp, selectors);
  if (!selecting || (switchSelected && CheckSelected(*ops.labelCount, selectors))) {
    int count = 0;
    for (int at = 0; at < static_cast<int>(il.size());) {
      int16_t value;
      int size, width;
      const OpXID* id;
      StepILParse(at, il, value, size, id, width);
      if (IsBranch(*id)) ++count;
      if (id == &switchOp) {
        const auto [cases, end] = SwitchExtent(il, at, size);
        count += cases;
        at = end;
      } else {
        at += size + width;
      }
    }
    co_yield Made(*ops.labelCount, 0, primitive(count));
  }

  if (!selecting || (switchSelected && CheckSelected(*ops.label, selectors))) {
    for (int at = 0; at < static_cast<int>(il.size());) {
      int16_t value;
      int size, width;
      const OpXID* id;
      StepILParse(at, il, value, size, id, width);
      if (IsBranch(*id)) {
        co_yield Made(*ops.label, at + size, primitive(at + size + width + BranchDistance(il, at + size, width)));
      }
      if (id == &switchOp) {
        const auto [cases, end] = SwitchExtent(il, at, size);
        for (int k = 0; k < cases; ++k) {
          co_yield Made(*ops.label, at + size, primitive(end + ReadLittleEndian<int32_t>(il, at + size + 4 + 4 * k)));
        }
        at = end;
      } else {
        at += size + width;
      }
    }
  }

  const Metadata::Module* module = method->module;
  for (int at = 0; at < static_cast<int>(il.size());) {
    int16_t value;
    int size, width;
    const OpXID* id;
    StepILParse(at, il, value, size, id, width);
    primitive arg = ParseILArg(at + size, il, id->id.flags);
    const Metadata::Member* member = nullptr;
    if (resolve && module) {
      const std::string_view name = ops.opCodes.at(static_cast<size_t>(id->codeIdx)).name;
      const int32_t token = arg.int0();
      if (name == "box" || name == "castclass" || name == "initobj" || name == "isinst") {
        member = &module->ResolveType(token, typeGenArgs, methodGenArgs);
      } else if (name == "call" || name == "calli" || name == "callvirt") {
        member = &module->ResolveMethod(token, typeGenArgs, methodGenArgs);
      } else if (name == "ldfld" || name == "ldflda" || name == "stfld") {
        member = &module->ResolveField(token, typeGenArgs, methodGenArgs);
      }
    }
    if (IsBranch(*id)) arg = primitive(at + size + width + BranchDistance(il, at + size, width));
    if (!selecting || CheckSelected(*id, selectors)) co_yield Made(*id, at, arg, member);
    if (id == &switchOp) {
      const auto [cases, end] = SwitchExtent(il, at, size);
      if (!selecting || CheckSelected(*ops.case_, selectors)) {
        for (int k = 0; k < cases; ++k) {
          const int32_t target = end + ReadLittleEndian<int32_t>(il, at + size + 4 + 4 * k);
          co_yield Made(*ops.case_, at + size + 4 + 4 * k, primitive(k, target));
        }
      }
      co_yield Made(*ops.endSwitch, at + size, primitive(0));
      at = end;
    } else {
      at += size + width;
    }
  }
}

}  // namespace

std::string ToString(OpX op) {
  const auto index = static_cast<size_t>(op);
  return index < std::size(opNames) ? std::string(opNames[index]) : std::to_string(static_cast<int32_t>(op));
}

std::string ToString(OpXFlags flags) {
  if (flags == F::None) return "None";
  std::string text;
  for (const auto& [flag, name] : flagNames) {
    if (!HasFlag(flags, flag)) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

OpXFlagsPair::OpXFlagsPair(OpX operation) : OpXFlagsPair(With(operation, F::AtLeast, F::None)) {}

size_t OpXFlagsPair::Hash() const {
  const auto bits = static_cast<uint64_t>(flags);
  const auto flagHash = static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
  return static_cast<uint32_t>(static_cast<int32_t>(op)) | flagHash;
}

OpXID::OpXID(OpXFlagsPair pair, int codeIndex, int opcodeLength, int operandLength, EmitKind kind)
    : id(pair),
      codeIdx(codeIndex),
      opLength(opcodeLength),
      argLength(operandLength),
      emitKind(kind),
      Emit(EmitterFor(kind)) {}

std::string OpXID::ToString() const {
  return Format("{0} ({1})", ReflectionX::ToString(id.op), ReflectionX::ToString(id.flags));
}

OpXFlagsPair With(OpX op, OpXFlags flags, OpXFlags atLeast) {
  return flags != F::None ? OpXFlagsPair(op, flags) : OpXFlagsPair(op, atLeast | F::AtLeast);
}

bool CheckSelected(const OpXID& id, std::span<const OpXFlagsPair> selectors) {
  for (const OpXFlagsPair& selector : selectors) {
    if (selector.op != id.id.op) continue;
    if (HasFlag(selector.flags, F::AtLeast)) {
      if (HasFlag(id.id.flags, selector.flags & ~F::AtLeast)) return true;
    } else if (selector.flags == id.id.flags) {
      return true;
    }
  }
  return false;
}

bool Got(OpXFlags flags, OpXFlags f0, OpXFlags f1, OpXFlags f2, OpXFlags f3, OpXFlags f4) {
  return HasFlag(flags, f0 | f1 | f2 | f3 | f4);
}

int GetOpCodeSize(int16_t opCodeValue) { return static_cast<uint16_t>(opCodeValue) < 256 ? 1 : 2; }

void RetainOpXPrecache() {
  if (!table) Build();
}

std::span<const OpCodes::OpCode> OpCodes() { return TheTable().opCodes; }

const OpXID& IdentityOf(int16_t opCodeValue) { return *TheTable().opXIDsByValue.at(opCodeValue); }

const OpXID& declareLocalOp() { return *TheTable().declareLocal; }
const OpXID& labelCountOp() { return *TheTable().labelCount; }
const OpXID& labelOp() { return *TheTable().label; }
const OpXID& caseOp() { return *TheTable().case_; }
const OpXID& markLabelOp() { return *TheTable().markLabel; }
const OpXID& endSwitchOp() { return *TheTable().endSwitch; }

void declareLocalOp(const OpXID& id) { Replace(&Table::declareLocal, id); }
void labelCountOp(const OpXID& id) { Replace(&Table::labelCount, id); }
void labelOp(const OpXID& id) { Replace(&Table::label, id); }
void caseOp(const OpXID& id) { Replace(&Table::case_, id); }
void markLabelOp(const OpXID& id) { Replace(&Table::markLabel, id); }
void endSwitchOp(const OpXID& id) { Replace(&Table::endSwitch, id); }

void StepILParse(int index, std::span<const uint8_t> il, int16_t& value, int& valueSize, const OpXID*& id,
                 int& argSize) {
  const Table& ops = TheTable();
  const uint8_t first = ReadLittleEndian<uint8_t>(il, index);
  if (first == 0xFE) {
    value = static_cast<int16_t>(0xFE00 + ReadLittleEndian<uint8_t>(il, index + 1));
    valueSize = 2;
  } else {
    value = first;
    valueSize = 1;
  }
  const auto found = ops.opXIDsByValue.find(value);
  if (found != ops.opXIDsByValue.end()) {
    id = found->second;
  } else {
    const std::optional<OpCodes::OpCode> known = OpCodes::Find(value);
    const std::string name = known ? std::string(known->name) : std::to_string(value);
    Log::Error("ReflectionX.ParseIL() hit unrecognised op code {0} at {1:X4}! Substituted Nop.", name, index);
    id = ops.nop;
  }
  switch (ToBits(ArgSizeFlag(id->id.flags))) {
    case ToBits(F::Int8Arg): argSize = 1; break;
    case ToBits(F::Int16Arg): argSize = 2; break;
    case ToBits(F::Int32Arg): argSize = 4; break;
    case ToBits(F::Int64Arg): argSize = 8; break;
    default: argSize = 0;
  }
}

primitive ParseILArg(int index, std::span<const uint8_t> il, OpXFlags flags) {
  switch (ToBits(ArgSizeFlag(flags))) {
    case ToBits(F::Int8Arg): return primitive(static_cast<uint8_t>(ReadLittleEndian<int8_t>(il, index)));
    case ToBits(F::Int16Arg): return primitive(static_cast<uint16_t>(ReadLittleEndian<int16_t>(il, index)));
    case ToBits(F::Int32Arg): return primitive(ReadLittleEndian<int32_t>(il, index));
    case ToBits(F::Int64Arg): return primitive(ReadLittleEndian<int64_t>(il, index));
    default: break;
  }
  if (HasFlag(flags, F::CM1)) return primitive(int32_t{-1});
  constexpr OpXFlags constants[] = {F::C0, F::C1, F::C2, F::C3, F::C4, F::C5, F::C6, F::C7, F::C8};
  for (int32_t constant = 0; constant < 9; ++constant) {
    if (HasFlag(flags, constants[constant])) return primitive(constant);
  }
  return primitive();
}

Enumerable<OpXInst> ParseIL(const Metadata::Method& method, const std::vector<uint8_t>* il,
                            std::vector<const Metadata::Type*> typeGenArgs,
                            std::vector<const Metadata::Type*> methodGenArgs, bool resolve,
                            std::vector<OpXFlagsPair> selectors) {
  std::optional<std::vector<uint8_t>> given;
  if (il) given = *il;
  return Enumerable<OpXInst>::Of(&Walk, &method, std::move(given), std::move(typeGenArgs), std::move(methodGenArgs),
                                 resolve, std::move(selectors));
}

PresteppedEnumerable<OpXInst> ParseIL(const Metadata::Method& method, std::vector<const Metadata::Type*> typeGenArgs,
                                      std::vector<const Metadata::Type*> methodGenArgs, bool resolve,
                                      std::vector<OpXFlagsPair> selectors) {
  return CollectionsX::GetPrestepped(
      ParseIL(method, nullptr, std::move(typeGenArgs), std::move(methodGenArgs), resolve, std::move(selectors)));
}

}  // namespace ReflectionX
