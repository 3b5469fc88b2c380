#include "reflection/il/il_generator.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace Metadata {

using OpCodes::OperandKind;
using OpCodes::OperandWidth;

void ILGenerator::Put(const OpCodes::OpCode& code, OperandKind expected) {
  if (OperandWidth(code.operand) != OperandWidth(expected) && code.operand != expected) {
    throw std::invalid_argument(Format("{0} takes another operand", code.name));
  }
  const auto value = static_cast<uint16_t>(code.value);
  if (code.size() == 2) _bytes.push_back(0xFE);
  _bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

template <class T>
void ILGenerator::PutValue(T value) {
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(bytes), std::end(bytes));
  _bytes.insert(_bytes.end(), std::begin(bytes), std::end(bytes));
}

void ILGenerator::Emit(const OpCodes::OpCode& code) { Put(code, OperandKind::None); }

void ILGenerator::Emit(const OpCodes::OpCode& code, int8_t operand) {
  Put(code, OperandKind::ShortInteger);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, int16_t operand) {
  Put(code, OperandKind::Variable);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, int32_t operand) {
  Put(code, OperandKind::Integer);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, int64_t operand) {
  Put(code, OperandKind::Integer64);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, float operand) {
  Put(code, OperandKind::Float32);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, double operand) {
  Put(code, OperandKind::Float64);
  PutValue(operand);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, std::string_view text) {
  Put(code, OperandKind::String);
  PutValue(_module->AddString(text));
}

void ILGenerator::Emit(const OpCodes::OpCode& code, Label label) {
  const int width = OperandWidth(code.operand);
  if (code.operand != OperandKind::ShortBranchTarget && code.operand != OperandKind::BranchTarget) {
    throw std::invalid_argument(Format("{0} takes no label", code.name));
  }
  Put(code, code.operand);
  _fixups.push_back({.at = offset(), .width = width, .from = offset() + width, .label = label});
  _bytes.insert(_bytes.end(), width, 0);
}

void ILGenerator::Emit(const OpCodes::OpCode& code, std::span<const Label> labels) {
  if (code.operand != OperandKind::SwitchCount) throw std::invalid_argument(Format("{0} takes no labels", code.name));
  Put(code, OperandKind::SwitchCount);
  PutValue(static_cast<int32_t>(labels.size()));
  const int end = offset() + 4 * static_cast<int>(labels.size());
  for (const Label label : labels) {
    _fixups.push_back({.at = offset(), .width = 4, .from = end, .label = label});
    _bytes.insert(_bytes.end(), 4, 0);
  }
}

void ILGenerator::Emit(const OpCodes::OpCode& code, const Member& member) {
  if (OperandWidth(code.operand) != 4) throw std::invalid_argument(Format("{0} takes no member", code.name));
  Put(code, code.operand);
  PutValue(member.token);
}

Label ILGenerator::DefineLabel() {
  _marks.push_back(-1);
  return {static_cast<int>(_marks.size()) - 1};
}

void ILGenerator::MarkLabel(Label label) {
  int& mark = _marks.at(static_cast<size_t>(label.id));
  if (mark >= 0) throw std::invalid_argument(Format("Label {0} is marked twice", label.id));
  mark = offset();
}

int ILGenerator::DeclareLocal(const Type& type) {
  _locals.push_back({&type});
  return static_cast<int>(_locals.size()) - 1;
}

MethodBody ILGenerator::Body() const {
  MethodBody body{.il = _bytes, .locals = _locals};
  for (const Fixup& fixup : _fixups) {
    const int target = _marks.at(static_cast<size_t>(fixup.label.id));
    if (target < 0) throw std::invalid_argument(Format("Label {0} is never marked", fixup.label.id));
    const int32_t distance = target - fixup.from;
    if (fixup.width == 1) {
      if (distance < INT8_MIN || distance > INT8_MAX) {
        throw std::invalid_argument(Format("A short branch at IL_{0:X4} cannot reach IL_{1:X4}", fixup.at - 1, target));
      }
      body.il[static_cast<size_t>(fixup.at)] = static_cast<uint8_t>(static_cast<int8_t>(distance));
    } else {
      for (int byte = 0; byte < 4; ++byte) {
        body.il[static_cast<size_t>(fixup.at) + static_cast<size_t>(byte)] =
            static_cast<uint8_t>(static_cast<uint32_t>(distance) >> (8 * byte));
      }
    }
  }
  return body;
}

ILGenerator& MethodBuilder::GetILGenerator() {
  if (!generator) generator = std::make_unique<ILGenerator>(*const_cast<Module*>(module));
  return *generator;
}

TypeBuilder::TypeBuilder(Module& module, std::string name) : _module(&module) {
  _type.name = std::move(name);
  _type.isClass = true;
  _type.underConstruction = true;
  _type.module = &module;
  module.Register(_type, MemberKind::Type);
}

void TypeBuilder::AddInterfaceImplementation(const Type& interfaceType) { _type.interfaces.push_back(&interfaceType); }

FieldBuilder& TypeBuilder::DefineField(std::string name, const Type& type, std::vector<const Type*> requiredModifiers,
                                       std::vector<const Type*> optionalModifiers, FieldAttributes attributes) {
  auto field = std::make_unique<FieldBuilder>();
  field->name = std::move(name);
  field->fieldType = &type;
  field->requiredModifiers = std::move(requiredModifiers);
  field->optionalModifiers = std::move(optionalModifiers);
  field->attributes = attributes;
  field->declaringType = &_type;
  field->underConstruction = true;
  _module->Register(*field, MemberKind::Field);
  _type.fields.push_back(field.get());
  auto& made = *field;
  _members.push_back(std::move(field));
  return made;
}

PropertyBuilder& TypeBuilder::DefineProperty(std::string name, PropertyAttributes attributes, const Type& type,
                                             std::span<const Type* const> indexTypes) {
  if (!indexTypes.empty()) throw NotSupported("Indexed properties are not supported");
  auto property = std::make_unique<PropertyBuilder>();
  property->name = std::move(name);
  property->propertyType = &type;
  property->attributes = attributes;
  property->declaringType = &_type;
  property->underConstruction = true;
  _module->Register(*property, MemberKind::Property);
  _type.properties.push_back(property.get());
  auto& made = *property;
  _members.push_back(std::move(property));
  return made;
}

MethodBuilder& TypeBuilder::DefineMethod(std::string name, MethodAttributes attributes, CallingConventions conventions,
                                         const Type* returnType, std::vector<const Type*> parameters) {
  auto method = std::make_unique<MethodBuilder>();
  method->name = std::move(name);
  method->attributes = attributes;
  method->conventions = conventions;
  method->returnType = returnType ? returnType : &_module->voidType();
  method->parameters = std::move(parameters);
  method->declaringType = &_type;
  method->module = _module;
  method->underConstruction = true;
  _module->Register(*method, MemberKind::Method);
  _type.methods.push_back(method.get());
  auto& made = *method;
  _members.push_back(std::move(method));
  return made;
}

void TypeBuilder::CreateType() {
  throw NotSupported(Format("Making the type '{0}' run is not supported: C++ cannot load emitted code", _type.name));
}

DynamicMethod::DynamicMethod(Module& module, std::string name, const Type* returnType,
                             std::vector<const Type*> parameters, bool skipVisibility)
    : _generator(module), _skipVisibility(skipVisibility) {
  _method.name = std::move(name);
  _method.returnType = returnType ? returnType : &module.voidType();
  _method.parameters = std::move(parameters);
  _method.attributes = MethodAttributes::Public | MethodAttributes::Static;
  _method.module = &module;
}

void DynamicMethod::CreateDelegate() const {
  throw NotSupported(
      Format("Making the method '{0}' run is not supported: C++ cannot load emitted code", _method.name));
}

}  // namespace Metadata
