#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reflection/il/metadata.h"
#include "reflection/il/op_codes.h"

namespace Metadata {

/// A place in a body that branches name before it is known.
struct Label {
  int id = -1;
  bool operator==(const Label&) const = default;
};

/// Assembles one method body: instructions with their operands, labels and locals. Branch offsets are filled in when
/// the bytes are taken; a short branch that cannot reach its label is refused then.
class ILGenerator {
 public:
  explicit ILGenerator(Module& module) : _module(&module) {}

  void Emit(const OpCodes::OpCode& code);
  void Emit(const OpCodes::OpCode& code, int8_t operand);
  void Emit(const OpCodes::OpCode& code, int16_t operand);
  void Emit(const OpCodes::OpCode& code, int32_t operand);
  void Emit(const OpCodes::OpCode& code, int64_t operand);
  void Emit(const OpCodes::OpCode& code, float operand);
  void Emit(const OpCodes::OpCode& code, double operand);
  void Emit(const OpCodes::OpCode& code, std::string_view text);
  void Emit(const OpCodes::OpCode& code, Label label);
  void Emit(const OpCodes::OpCode& code, std::span<const Label> labels);
  /// A method, constructor, field or type operand: its token.
  void Emit(const OpCodes::OpCode& code, const Member& member);

  Label DefineLabel();
  /// Throws when the label is marked already.
  void MarkLabel(Label label);
  /// The index of the new local.
  int DeclareLocal(const Type& type);

  int offset() const { return static_cast<int>(_bytes.size()); }
  Module& module() const { return *_module; }
  const std::vector<LocalVariable>& locals() const { return _locals; }
  /// The finished body. Throws for an unmarked label or a short branch out of reach.
  MethodBody Body() const;

 private:
  struct Fixup {
    int at;     ///< Where the offset goes.
    int width;  ///< 1 or 4 bytes.
    int from;   ///< The offset is counted from here.
    Label label;
  };

  void Put(const OpCodes::OpCode& code, OpCodes::OperandKind expected);
  template <class T>
  void PutValue(T value);

  Module* _module;
  std::vector<uint8_t> _bytes;
  std::vector<int> _marks;  ///< By label id; -1 while unmarked.
  std::vector<Fixup> _fixups;
  std::vector<LocalVariable> _locals;
};

struct FieldBuilder : Field {};
struct PropertyBuilder : Property {};

/// A method of a type under construction, with its own token and body.
struct MethodBuilder : Method {
  ILGenerator& GetILGenerator();

  std::unique_ptr<ILGenerator> generator;
};

/// A type under construction. Its members can be declared and their bodies emitted, but turning it into a type that
/// runs cannot be done here: `CreateType` reports that it is not supported.
class TypeBuilder {
 public:
  TypeBuilder(Module& module, std::string name);

  Type& type() { return _type; }
  Module& module() const { return *_module; }

  void AddInterfaceImplementation(const Type& interfaceType);
  FieldBuilder& DefineField(std::string name, const Type& type, std::vector<const Type*> requiredModifiers,
                            std::vector<const Type*> optionalModifiers, FieldAttributes attributes);
  PropertyBuilder& DefineProperty(std::string name, PropertyAttributes attributes, const Type& type,
                                  std::span<const Type* const> indexTypes = {});
  MethodBuilder& DefineMethod(std::string name, MethodAttributes attributes, CallingConventions conventions,
                              const Type* returnType, std::vector<const Type*> parameters);
  [[noreturn]] void CreateType();

 private:
  Module* _module;
  Type _type;
  std::vector<std::unique_ptr<Member>> _members;
};

/// A method made on its own at run time, which may reach non-public members. Its body can be emitted; turning it into
/// a function that runs cannot be done here: `CreateDelegate` reports that it is not supported.
class DynamicMethod {
 public:
  DynamicMethod(Module& module, std::string name, const Type* returnType, std::vector<const Type*> parameters,
                bool skipVisibility);

  const Method& method() const { return _method; }
  ILGenerator& GetILGenerator() { return _generator; }
  bool skipsVisibility() const { return _skipVisibility; }
  [[noreturn]] void CreateDelegate() const;

 private:
  Method _method;
  ILGenerator _generator;
  bool _skipVisibility;
};

/// What is thrown for code that would have to run after being emitted.
class NotSupported : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Metadata
