#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

/// The instruction set of compiled method bodies: every instruction's name, opcode value and operand kind.
namespace OpCodes {

/// What follows an opcode in a body.
enum class OperandKind : uint8_t {
  None,
  ShortBranchTarget,  ///< 1 byte
  ShortInteger,       ///< 1 byte
  ShortVariable,      ///< 1 byte
  Variable,           ///< 2 bytes
  BranchTarget,       ///< 4 bytes from here on
  Field,
  Integer,
  Method,
  Signature,
  String,
  SwitchCount,
  Token,
  Type,
  Float32,
  Integer64,  ///< 8 bytes
  Float64,
};

/// The operand's width in bytes. A switch's width is that of its count; its table follows.
int OperandWidth(OperandKind kind);

struct OpCode {
  std::string_view name;
  /// The byte of a one-byte opcode; 0xFE00 plus the second byte, as a signed number, of a two-byte one.
  int16_t value = 0;
  OperandKind operand = OperandKind::None;

  /// 1, or 2 for an opcode that begins with the byte 0xFE.
  int size() const { return (static_cast<uint16_t>(value) & 0xFF00) == 0xFE00 ? 2 : 1; }
  bool operator==(const OpCode& other) const { return value == other.value; }
};

/// Every instruction, prefix instructions included, in the order of their values.
std::span<const OpCode> All();
/// The prefix instructions (prefix1 to prefix7 and prefixref), which are no instructions of their own.
bool IsPrefix(const OpCode& code);
std::optional<OpCode> Find(int16_t value);
/// Throws when no instruction has this name.
const OpCode& Named(std::string_view name);

}  // namespace OpCodes
