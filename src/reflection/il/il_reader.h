#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/enumerable.h"
#include "engine/core/prestepped_enumerable.h"
#include "reflection/il/il_generator.h"
#include "routine/events/primitive.h"

/// Method bodies read as abstract operations, and written back (see il_emission.h).
namespace ReflectionX {

/// The abstract operations. Up to `Xor` they stand for instructions; the rest are the reader's bookkeeping.
enum class OpX : int32_t {
  None,
  Add,
  And,
  PushArgList,
  Box,
  Branch,
  Break,
  Call,
  Cast,
  Compare,
  ThrowOnInf,
  Constrain,
  Convert,
  CopyBlock,
  CopyValue,
  Div,
  Dupe,
  EndFilter,
  EndFinally,
  InitBlock,
  InitValue,
  IsInst,
  Jump,
  PushArg,
  PushValue,
  PushElement,
  PushField,
  PushNativeMethod,
  PushValueAtAddr,
  PushLength,
  PushLocal,
  PushNull,
  PushObject,
  PushStaticField,
  PushString,
  PushToken,
  PushNativeVirtMethod,
  LeaveProtRegion,
  PushByteAlloc,
  PushRef,
  Multiply,
  Negate,
  PushNewArray,
  PushNewObject,
  NoOp,
  Not,
  Or,
  Pop,
  ReadOnly,
  PushRefType,
  PushRefAddr,
  Remainder,
  Return,
  Rethrow,
  ShiftLeft,
  ShiftRight,
  PushSizeOf,
  ArgPush,
  SetElement,
  SetField,
  SetValueAtAddr,
  SetLocal,
  SetStaticField,
  Sub,
  Switch,
  TailCall,
  Throw,
  Unaligned,
  Unbox,
  Volatile,
  Xor,
  DeclareLocal,
  LabelCount,
  Label,
  Case,
  MarkLabel,
  EndSwitch,
};
std::string ToString(OpX op);

/// What an instruction's name says about it.
enum class OpXFlags : uint64_t {
  None = 0,
  ThrowOnOverFlow = 0x1,
  FromUnsigned = 0x2,
  FromSigned = 0x4,
  IfEqual = 0x8,
  IfGreater = 0x10,
  IfLesser = 0x20,
  IfUnequal = 0x40,
  IfFalse = 0x80,
  IfTrue = 0x100,
  FromStack = 0x200,
  Virtual = 0x400,
  ToNativeInt = 0x800,
  ToUnsigned = 0x1000,
  ToInt8 = 0x2000,
  ToInt16 = 0x4000,
  ToInt32 = 0x8000,
  ToInt64 = 0x10000,
  ToFloat32 = 0x20000,
  ToFloat64 = 0x40000,
  ToAddress = 0x80000,
  NonVirtual = 0x100000,
  ToOwnType = 0x200000,
  CM1 = 0x400000,
  C0 = 0x800000,
  C1 = 0x1000000,
  C2 = 0x2000000,
  C3 = 0x4000000,
  C4 = 0x8000000,
  C5 = 0x10000000,
  C6 = 0x20000000,
  C7 = 0x40000000,
  C8 = 0x80000000,
  Int8Arg = 0x100000000,
  Int16Arg = 0x200000000,
  Int32Arg = 0x400000000,
  Int64Arg = 0x800000000,
  FromNativeInt = 0x1000000000,
  FromInt8 = 0x2000000000,
  FromElement = 0x4000000000,
  AllowOverflow = 0x8000000000,
  FromArg = 0x10000000000,
  FromAddress = 0x20000000000,
  ToReference = 0x40000000000,
  ToManagedPointer = 0x80000000000,
  ToOtherType = 0x100000000000,
  FromInt16 = 0x200000000000,
  FromInt32 = 0x400000000000,
  FromInt64 = 0x800000000000,
  FromFloat32 = 0x1000000000000,
  FromFloat64 = 0x2000000000000,
  AtLeast = 0x4000000000000000,
};
FLAG_OPERATORS(OpXFlags);
/// The names of the set flags, joined by ", ".
std::string ToString(OpXFlags flags);

inline constexpr OpXFlags argSizeFlags = static_cast<OpXFlags>(0xF00000000);
inline constexpr OpXFlags toTypeFlags = static_cast<OpXFlags>(0x7E000);
inline constexpr OpXFlags constValFlags = static_cast<OpXFlags>(0xFFC00000);

/// An operation with its flags: the identity of an instruction, and a selector of operations.
struct OpXFlagsPair {
  OpX op = OpX::None;
  OpXFlags flags = OpXFlags::None;

  OpXFlagsPair() = default;
  constexpr OpXFlagsPair(OpX operation, OpXFlags operationFlags) : op(operation), flags(operationFlags) {}
  /// The operation with any flags.
  OpXFlagsPair(OpX operation);

  bool operator==(const OpXFlagsPair&) const = default;
  size_t Hash() const;
};

/// How an operation goes back into a body (see il_emission.h).
enum class EmitKind : uint8_t {
  Plain,
  ByteOperand,
  ShortOperand,
  IntOperand,
  LongOperand,
  Branch,
  Method,
  Constructor,
  Field,
  Type,
  BeginSwitch,
  DeclareLocal,
  LabelCount,
  Label,
  Case,
  EndSwitch,
  MarkLabel,
};

struct OpXInst;
class EmissionState;

/// One entry of the instruction table, shared by every operation that it identifies.
class OpXID {
 public:
  using Emitter = void (*)(Metadata::ILGenerator& gen, const OpXInst& op, EmissionState& state,
                           const Metadata::Module& module);

  OpXID(OpXFlagsPair pair, int codeIndex, int opcodeLength, int operandLength, EmitKind kind);

  OpXFlagsPair id;
  int codeIdx = -1;   ///< In `OpCodes()`; -1 for the bookkeeping operations.
  int opLength = 0;   ///< 1, or 2 for an opcode that begins with 0xFE; 0 for bookkeeping.
  int argLength = 0;  ///< 4 for `Case`, else 0.
  EmitKind emitKind = EmitKind::Plain;
  Emitter Emit = nullptr;

  /// "{op} ({flags})"
  std::string ToString() const;
};

/// One operation of a body.
struct OpXInst {
  int32_t index = 0;  ///< The instruction's byte offset; for bookkeeping operations see `ParseIL`.
  const OpXID* id = nullptr;
  primitive arg;
  const Metadata::Member* member = nullptr;  ///< The resolved type, method or field.
};

/// An entry of the table while it is built.
struct PreID {
  OpXFlagsPair pair;
  OpCodes::OpCode code;
};

/// The emission routine of a kind (in il_emission.cpp).
OpXID::Emitter EmitterFor(EmitKind kind);

/// The pair (op, flags), or (op, atLeast and `AtLeast`) when `flags` is none.
OpXFlagsPair With(OpX op, OpXFlags flags, OpXFlags atLeast);
bool CheckSelected(const OpXID& id, std::span<const OpXFlagsPair> selectors);
/// Whether every flag of f0 to f4 is set.
bool Got(OpXFlags flags, OpXFlags f0, OpXFlags f1 = OpXFlags::None, OpXFlags f2 = OpXFlags::None,
         OpXFlags f3 = OpXFlags::None, OpXFlags f4 = OpXFlags::None);
inline OpXFlags ArgSizeFlag(OpXFlags flags) { return flags & argSizeFlags; }
inline OpXFlags EndTypeFlags(OpXFlags flags) { return flags & toTypeFlags; }
int GetOpCodeSize(int16_t opCodeValue);

/// Builds the instruction table once.
void RetainOpXPrecache();
/// The opcodes of the table, by `codeIdx`.
std::span<const OpCodes::OpCode> OpCodes();
const OpXID& IdentityOf(int16_t opCodeValue);

// The bookkeeping identities. The reader yields the current one of each; writing one makes a copy of the given identity
// current, and the one it replaces stays valid for the operations read with it.
const OpXID& declareLocalOp();
const OpXID& labelCountOp();
const OpXID& labelOp();
const OpXID& caseOp();
const OpXID& markLabelOp();
const OpXID& endSwitchOp();
void declareLocalOp(const OpXID& id);
void labelCountOp(const OpXID& id);
void labelOp(const OpXID& id);
void caseOp(const OpXID& id);
void markLabelOp(const OpXID& id);
void endSwitchOp(const OpXID& id);

/// Decodes the opcode at `index`: its value, its length, its identity and its operand's width.
void StepILParse(int index, std::span<const uint8_t> il, int16_t& value, int& valueSize, const OpXID*& id,
                 int& argSize);
/// Reads the operand at `index` as the width flag (or a built-in constant) of `flags` says.
primitive ParseILArg(int index, std::span<const uint8_t> il, OpXFlags flags);

/// The operations of a method's body: its locals, the label count and labels (unless selectors leave them out), then
/// its instructions with switch cases and ends. With selectors, only the operations they pick. Lazy: the body is read
/// afresh by every walk.
PresteppedEnumerable<OpXInst> ParseIL(const Metadata::Method& method, std::vector<const Metadata::Type*> typeGenArgs,
                                      std::vector<const Metadata::Type*> methodGenArgs, bool resolve,
                                      std::vector<OpXFlagsPair> selectors);
/// The same, led by a placeholder of zeros; `il` replaces the method's own bytes when not null.
Enumerable<OpXInst> ParseIL(const Metadata::Method& method, const std::vector<uint8_t>* il,
                            std::vector<const Metadata::Type*> typeGenArgs,
                            std::vector<const Metadata::Type*> methodGenArgs, bool resolve,
                            std::vector<OpXFlagsPair> selectors);

}  // namespace ReflectionX
