#include "reflection/reflection_x.h"

#include "routine/core/panic.h"

namespace ReflectionX {

std::vector<const FieldInfo*> GetPublicInstFields(const TypeInfo& type) {
  std::vector<const FieldInfo*> fields;
  for (const FieldInfo& field : type.fields()) {
    if (!field.name.starts_with('_') && !IsBacking(field)) fields.push_back(&field);
  }
  return fields;
}

const FieldInfo* Find(std::span<const FieldInfo> fields, std::string_view name, bool fullMatch, const TypeInfo* type) {
  for (const FieldInfo& field : fields) {
    const bool named = name.empty() || (fullMatch ? field.name == name : field.name.find(name) != std::string::npos);
    if (named && (!type || field.type == type)) return &field;
  }
  return nullptr;
}

bool IsBacking(const FieldInfo& field) {
  return field.name.starts_with('<') && field.name.find('>') != std::string::npos;
}

std::string GetBackedProperty(const FieldInfo& field) {
  return IsBacking(field) ? field.name.substr(1, field.name.find('>') - 1) : std::string();
}

int PrimitiveSize(const TypeInfo& type) {
  using Kind = TypeInfo::Kind;
  if (&type == &TypeOf<char>()) return sizeof(char16_t);
  if (type.kind != Kind::Bool && type.kind != Kind::Integer && type.kind != Kind::Float && type.kind != Kind::Double) {
    throw std::logic_error("");
  }
  return static_cast<int>(type.size);
}

bool IsIterator(std::type_index type) { return SkeinDynamicSupport::FindServer(type) != nullptr; }

std::shared_ptr<const SkeinDynamicSupport::IServer> GetIteratorMethod(std::type_index iterType) {
  auto server = SkeinDynamicSupport::FindServer(iterType);
  if (!server) Panic::ReflectionX::ThrowMissingIteratorMethod(iterType);
  return server;
}

namespace {

Generator<OptionalFieldInfo> WalkParameterFields(std::type_index iteratorType,
                                                 std::shared_ptr<const SkeinDynamicSupport::IServer> method) {
  if (!method) method = GetIteratorMethod(iteratorType);
  for (const SkeinDynamicSupport::FieldInfo& slot : method->slots)
    co_yield OptionalFieldInfo{slot.type, slot.name, &slot};
}

}  // namespace

Enumerable<OptionalFieldInfo> GetIteratorParameterFields(std::type_index iteratorType,
                                                         std::shared_ptr<const SkeinDynamicSupport::IServer> method) {
  return Enumerable<OptionalFieldInfo>::Of(&WalkParameterFields, iteratorType, std::move(method));
}

}  // namespace ReflectionX
