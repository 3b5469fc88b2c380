/*
 * Holds the state that serialization runs on, and carries finished streams to files, memory and
 * output streams. Retain builds one shared State and the last Release destroys it; the rules,
 * capacities and type lookups reach it through S(), which throws while nothing is retained. Each
 * writing function first lets SerializeToWriter fill a BinaryWriter in memory and only then
 * touches its destination, so a throw while serializing leaves that destination as it was.
 * TypeName and ResolveType turn types into names and back, and BreakLinks takes object graphs
 * apart so that cycles can be freed.
 */
#include "reflection/serializer/serializer.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/content/content.h"
#include "engine/os/files.h"
#include "reflection/reflection_x.h"
#include "reflection/serializer/serializer_state.h"

// The Serial types list no fields here, so a walk over reflected fields finds nothing inside them.
// BreakLinks therefore has to ask a Boxed for its value directly.
REFLECT(Serial::Shared) {}
REFLECT(Serial::Boxed, Serial::Shared) {}
REFLECT(Serial::TypeRef, Serial::Shared) {}
REFLECT(Serial::FieldRef, Serial::Shared) {}
REFLECT(ScriptableResource, Asset) { PROPERTY(resourcePath); }
REFLECT(Serializer_Prefab, Component) { PROPERTY(resourcePath); }
REFLECT(Serializer_ModelPrefab, Component) { FIELD(path); }
REFLECT(Serializer_ModelPrefabList, ScriptableResource) {}

// The component destroys itself as soon as it is created, so nothing may use `this` after the
// call.
void Serializer_ModelPrefab::OnCreate() { DestroyImmediate(this); }
void Serializer_ModelPrefabList::OnLoaded() { DestroyImmediate(this); }

using Kind = TypeInfo::Kind;
using namespace SerializerDetail;

// ---------------------------------------------------------------------------------------------------------------------
// Graph objects

namespace Serial {

namespace Detail {

namespace {
// The table is a static inside a function, so it is built on first use and is ready even for
// registrations that run during static initialisation.
std::unordered_map<const TypeInfo*, ShareFunction>& Shares() {
  static std::unordered_map<const TypeInfo*, ShareFunction> shares;
  return shares;
}
}  // namespace

// Keyed by the address of the holder's TypeInfo; registering the same holder again replaces its
// function. Being in this table is also what makes a holder a Ptr for IsPtr.
void RegisterShare(const TypeInfo& holder, ShareFunction share) { Shares()[&holder] = share; }

// False has two causes: the holder was never registered as a Ptr, or its function turned the
// target down.
bool Share(const TypeInfo& holder, void* address, const std::shared_ptr<Shared>& target) {
  const auto found = Shares().find(&holder);
  return found != Shares().end() && found->second(address, target);
}

bool IsPtr(const TypeInfo& holder) { return Shares().contains(&holder); }

}  // namespace Detail

// Empties each Ptr that the value holds directly, without following it into the object it points
// at. Two objects that point at each other keep each other's count at 1 or more for ever; once the
// links of both are broken, the counts can reach zero. A caller has to pass each object of a
// graph, since the walk stops at its edges.
void BreakLinks(const TypeInfo& type, void* value) {
  // Only Ptrs own graph objects, and none lies deeper than the value's own containers and structures.
  switch (type.kind) {
    case Kind::Holder:
      // This test must come before the general case: looking inside a Ptr would lead into another
      // graph object and, in a cycle, round without end. Other holders are part of the value, so
      // their content is walked, and an empty one is skipped.
      if (Detail::IsPtr(type)) {
        type.hold(value, nullptr);
      } else if (const auto [heldType, held] = type.held(value); held) {
        BreakLinks(*heldType, held);
      }
      break;
    case Kind::List:
      for (size_t i = 0, count = type.count(value); i < count; ++i) {
        type.visitElement(value, i, [&](void* element) { BreakLinks(*type.element, element); });
      }
      break;
    // Only the elements of a map are visited, its keys are not.
    case Kind::Map: type.visitEntries(value, [&](void*, void* element) { BreakLinks(*type.element, element); }); break;
    case Kind::Class:
      for (const FieldInfo& field : type.fields()) BreakLinks(*field.type, field.In(value));
      break;
    default: break;
  }
}

void BreakLinks(Shared& object) {
  // A box must be handled first, because its reflected type has no fields and the links lie in the
  // boxed value.
  if (auto* box = dynamic_cast<Boxed*>(&object)) {
    BreakLinks(box->valueType(), box->value());
    return;
  }
  // typeid gives the object's most derived type, and the cast to void* gives the address where
  // that whole object starts. The two belong together: field offsets of the derived type would be
  // wrong from the address of a base part.
  BreakLinks(TypeInfo::Entry(typeid(object)), dynamic_cast<void*>(&object));
}

}  // namespace Serial

// ---------------------------------------------------------------------------------------------------------------------
// DeconstructedMember buffer and the built-in constructors

Serializer::MemberValue& Serializer::CustomMemberBuffer::operator[](const std::string& name) {
  // The index is taken before the value is appended, so a new name gets the next free position:
  // with two members stored, the third is entered as 2. A known name leaves the order alone and
  // returns its present value.
  const auto [found, added] = _index.try_emplace(name, _values.size());
  if (added) _values.emplace_back(name, MemberValue{});
  return _values[found->second].second;
}

// Reading cannot add a member as the other overload does, so an unknown name throws.
const Serializer::MemberValue& Serializer::CustomMemberBuffer::operator[](const std::string& name) const {
  const auto found = _index.find(name);
  if (found == _index.end()) throw SerializerError(Format("No member is named '{0}'", name));
  return _values[found->second].second;
}

namespace {
// Treats the value as `count` floats in a row and writes them in memory order. ReadFloats takes
// them back in the same order, so the two must change together.
template <class T, size_t count>
void WriteFloats(const void* obj, BinaryWriter& writer) {
  const auto* values = reinterpret_cast<const float*>(static_cast<const T*>(obj));
  for (size_t i = 0; i < count; ++i) writer.Write(values[i]);
}
template <class T, size_t count>
void ReadFloats(BinaryReader& reader, void* into) {
  auto* values = reinterpret_cast<float*>(static_cast<T*>(into));
  for (size_t i = 0; i < count; ++i) values[i] = reader.Read<float>();
}
// Both templates rely on these sizes: any padding or extra field would shift the floats or leave
// some out. A Vector3, for example, must be exactly 12 bytes.
static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float) &&
              sizeof(Vector2) == 2 * sizeof(float));
}  // namespace

void Serializer::ColorConstructor::Deconstruct(const void* obj, const TypeInfo&, BinaryWriter& writer) const {
  WriteFloats<Color, 4>(obj, writer);
}
void Serializer::ColorConstructor::Reconstruct(const TypeInfo&, BinaryReader& reader, void* into) const {
  ReadFloats<Color, 4>(reader, into);
}
void Serializer::Vector3Constructor::Deconstruct(const void* obj, const TypeInfo&, BinaryWriter& writer) const {
  WriteFloats<Vector3, 3>(obj, writer);
}
void Serializer::Vector3Constructor::Reconstruct(const TypeInfo&, BinaryReader& reader, void* into) const {
  ReadFloats<Vector3, 3>(reader, into);
}
void Serializer::Vector2Constructor::Deconstruct(const void* obj, const TypeInfo&, BinaryWriter& writer) const {
  WriteFloats<Vector2, 2>(obj, writer);
}
void Serializer::Vector2Constructor::Reconstruct(const TypeInfo&, BinaryReader& reader, void* into) const {
  ReadFloats<Vector2, 2>(reader, into);
}

// ---------------------------------------------------------------------------------------------------------------------
// Retention

namespace SerializerDetail {

std::unique_ptr<State> state;
// Kept outside State, so it can be set before the first Retain and outlives the last Release.
std::shared_ptr<Serializer::ISceneObjectSerializer> sceneObjectSerializer;

State& S() {
  if (!state) throw SerializerError("The serializer is not retained");
  return *state;
}

}  // namespace SerializerDetail

namespace {

// Names without a registered type are passed over silently, so the rules also work in a program
// that lacks some of these classes. A misspelt name goes unnoticed for the same reason.
void AddNamed(std::unordered_set<const TypeInfo*>& set, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const TypeInfo* type = TypeInfo::Find(name)) set.insert(type);
  }
}
void AddNamed(std::vector<const TypeInfo*>& list, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const TypeInfo* type = TypeInfo::Find(name)) list.push_back(type);
  }
}

// Fills the tables that each new State starts with. Changes made later through Rules() live in
// that State and are gone after the last Release.
void DefaultRules(Serializer::RuleTables& rules) {
  rules.extraExclude.insert(&TypeOf<Curve>());
  AddNamed(rules.extraExclude, {"Material", "Texture2D", "Texture", "Font"});
  rules.extraExcludeAssignablesTo.push_back(&TypeOf<Attribute>());
  AddNamed(rules.extraExcludeAssignablesTo, {"Delegate", "Stream", "Exception"});
  rules.extraExcludeAllFields = {&TypeOf<Asset>(), &TypeOf<Component>(), &TypeOf<SceneObject>(),
                                 &TypeOf<Serial::TypeRef>(), &TypeOf<Serial::FieldRef>()};
  AddNamed(rules.extraExcludeAllFields, {"Object", "SceneMember", "Behaviour"});
  AddNamed(rules.extraExcludeAllFieldsFromAssignablesTo, {"Renderer", "SpriteRenderer"});
  rules.extraExternalConstructor.reserve(64);
  rules.extraExternalConstructor[&TypeOf<Color>()] = std::make_shared<Serializer::ColorConstructor>();
  rules.extraExternalConstructor[&TypeOf<Vector3>()] = std::make_shared<Serializer::Vector3Constructor>();
  rules.extraExternalConstructor[&TypeOf<Vector2>()] = std::make_shared<Serializer::Vector2Constructor>();
}

}  // namespace

void Serializer::Retain(bool silent, std::string logFolder) {
  // Only the first call builds the state. Later ones just raise the count, so their log folder has
  // no effect.
  if (_retentions++ > 0) return;
  try {
    auto fresh = std::make_unique<State>();
    fresh->deconObjs.resize(initialObjectCapacity);
    fresh->deconMems.resize(initialMemberCapacity);
    fresh->deconPrefabs.resize(initialParsedPrefabCapacity);
    fresh->deconObjIdxs.reserve(initialObjectCapacity);
    fresh->bufferBuffer.resize(initialBufferBufferSize);
    DefaultRules(fresh->rules);
    fresh->logFolderPath = logFolder.empty() ? Files::Home().string() : std::move(logFolder);
    fresh->mainThreadID = std::this_thread::get_id();
    // Published only when completely filled; a throw before this point leaves no half-built state
    // behind.
    state = std::move(fresh);
  } catch (...) {
    // The count is already 1 here, so Release brings it back to 0. Without that, the next Retain
    // would return early and S() would throw although the serializer counts as retained.
    Release(true);
    throw;
  }
  if (!silent) Log::Info("Serializer initialised.");
}

void Serializer::Release(bool silent) {
  if (_retentions == 0) {
    Log::Error("Serializer over-released!");
    return;
  }
  // Two calls to Retain need two to Release. The last one destroys the state, and with it whatever
  // Rules() and S() returned by reference.
  if (--_retentions > 0) return;
  state.reset();
  if (!silent) Log::Info("Serializer cleaned up.");
}

void Serializer::SetSceneObjectSerializer(std::shared_ptr<ISceneObjectSerializer> serializer) {
  sceneObjectSerializer = std::move(serializer);
}

Serializer::RuleTables& Serializer::Rules() { return S().rules; }

size_t Serializer::objectCapacity() { return S().deconObjs.size(); }
size_t Serializer::memberCapacity() { return S().deconMems.size(); }
size_t Serializer::prefabCapacity() { return S().deconPrefabs.size(); }

void Serializer::PushProfile(const std::string&) { (void)std::this_thread::get_id(); }
void Serializer::PopProfile() { (void)std::this_thread::get_id(); }

namespace SerializerDetail {

namespace {
// Grows when `required` reaches the size, not just when it passes it, so `required` can itself
// serve as an index. A table of 100 stays as it is for 99, but for 100 it becomes ceil(100 * 1.5)
// = 150. The table never shrinks here.
template <class Table>
void Grow(Table& table, size_t required, std::string_view message) {
  if (required < table.size()) return;
  const size_t before = table.size();
  const auto after = static_cast<size_t>(std::ceil(static_cast<float>(required) * 1.5f));
  table.resize(after);
  Log::Info(message, before, after);
}
}  // namespace

void ValidateObjectCap(size_t required) {
  Grow(S().deconObjs, required, "Serializer increased its object capacity from {0} to {1}");
}
void ValidateMemberCap(size_t required) {
  Grow(S().deconMems, required, "Serializer increased its member capacity from {0} to {1}");
}
void ValidatePrefabCap(size_t required) {
  Grow(S().deconPrefabs, required, "Serializer increased its prefab capacity from {0} to {1}");
}

// Resets just the entries in use, so the cost follows the last run and not the capacity. The
// tables keep their size for the next run, and the type names and rules stay. The counts must be
// zeroed after the loops, which use them as bounds.
void ClearAllCache() {
  State& s = S();
  for (int i = 0; i < s.objQty; ++i) s.deconObjs[i] = DeconstructedObject{};
  for (int i = 0; i < s.memQty; ++i) s.deconMems[i] = DeconstructedMember{};
  for (int i = 0; i < s.prefabQty; ++i) s.deconPrefabs[i] = DeconstructedPrefab{};
  s.objQty = s.memQty = s.prefabQty = 0;
  s.buffer.Clear();
  s.deconObjIdxs.clear();
  s.made.clear();
}

}  // namespace SerializerDetail

// ---------------------------------------------------------------------------------------------------------------------
// Type names

namespace {

const char* PrimitiveName(const TypeInfo& type) {
  static const std::pair<const TypeInfo*, const char*> names[] = {
      {&TypeOf<bool>(), "bool"},         {&TypeOf<char16_t>(), "char"}, {&TypeOf<int8_t>(), "sbyte"},
      {&TypeOf<uint8_t>(), "byte"},      {&TypeOf<int16_t>(), "short"}, {&TypeOf<uint16_t>(), "ushort"},
      {&TypeOf<int32_t>(), "int"},       {&TypeOf<uint32_t>(), "uint"}, {&TypeOf<int64_t>(), "long"},
      {&TypeOf<uint64_t>(), "ulong"},    {&TypeOf<float>(), "float"},   {&TypeOf<double>(), "double"},
      {&TypeOf<std::string>(), "string"}};
  for (const auto& [entry, name] : names) {
    if (entry == &type) return name;
  }
  return nullptr;
}

// Enters the type and those reachable through its keys, elements and own fields. `seen` ends the
// recursion for classes that contain themselves by way of a list or pointer. When two types share
// a name, the first one entered keeps it.
void NameAll(const TypeInfo& type, std::unordered_map<std::string, const TypeInfo*>& names,
             std::unordered_set<const TypeInfo*>& seen) {
  if (!seen.insert(&type).second) return;
  const std::string name = Serializer::TypeName(type);
  if (!name.empty()) names.try_emplace(name, &type);
  if (type.key) NameAll(*type.key, names, seen);
  if (type.element) NameAll(*type.element, names, seen);
  if (type.kind == Kind::Class) {
    for (const FieldInfo& field : type.ownFields) NameAll(*field.type, names, seen);
  }
}

}  // namespace

// Builds names from the inside out: a list of int is "int[]", a map from string to int is
// "int[string]", a Ptr to T is "T*" and another holder of T is "T?". An empty result means the
// type has no name, and a container of such a type has none either. ResolveType depends on these
// exact spellings, so changing one also changes which stored names can be found.
std::string Serializer::TypeName(const TypeInfo& type) {
  if (const char* name = PrimitiveName(type)) return name;
  switch (type.kind) {
    case Kind::List: {
      const std::string element = type.element ? TypeName(*type.element) : "";
      return element.empty() ? "" : element + "[]";
    }
    case Kind::Map: {
      const std::string element = TypeName(*type.element), key = TypeName(*type.key);
      return element.empty() || key.empty() ? "" : element + "[" + key + "]";
    }
    case Kind::Holder: {
      const std::string element = TypeName(*type.element);
      return element.empty() ? "" : element + (Serial::Detail::IsPtr(type) ? "*" : "?");
    }
    case Kind::Reference: return "";
    default: return type.hasTable ? type.name : "";
  }
}

// Tries the cheap lookups first and walks the registered types only when they fail. Returns null
// for an unknown name.
const TypeInfo* Serializer::ResolveType(const std::string& name) {
  State& s = S();
  if (const auto found = s.typeNames.find(name); found != s.typeNames.end()) return found->second;
  if (const TypeInfo* published = TypeInfo::Find(name)) return published;
  for (const auto& [type, properties] : s.typePropsCache) {
    if (properties->assemblyQualifiedName == name) return type;
  }
  // Lists, maps and the numbers have no published names: they are named by where registered classes use them.
  if (!s.typeNamesBuilt) {
    // The walk runs once per State. For "int[]", the first request walks all registered types and
    // later ones find it in the map at the top; a name still unknown afterwards returns null
    // without another walk.
    s.typeNamesBuilt = true;
    std::unordered_set<const TypeInfo*> seen;
    for (const TypeCode code : {TypeCode::Boolean, TypeCode::Char, TypeCode::SByte, TypeCode::Byte, TypeCode::Int16,
                                TypeCode::UInt16, TypeCode::Int32, TypeCode::UInt32, TypeCode::Int64, TypeCode::UInt64,
                                TypeCode::Single, TypeCode::Double, TypeCode::String}) {
      NameAll(*PrimitiveExtensions::GetCodedType(code), s.typeNames, seen);
    }
    for (const TypeInfo* type : TypeInfo::All()) NameAll(*type, s.typeNames, seen);
    if (const auto found = s.typeNames.find(name); found != s.typeNames.end()) return found->second;
  }
  return nullptr;
}

TypeCode Serializer::CodeOf(const TypeInfo& type) {
  // These two are recognised by identity before the switch, so that their kind and size do not
  // decide the code.
  if (&type == &TypeOf<char16_t>()) return TypeCode::Char;
  if (&type == &TypeOf<Serial::DateTime>()) return TypeCode::DateTime;
  switch (type.kind) {
    case Kind::Bool: return TypeCode::Boolean;
    case Kind::Float: return TypeCode::Single;
    case Kind::Double: return TypeCode::Double;
    case Kind::String: return TypeCode::String;
    case Kind::Integer:
    // Enums are coded like integers of the same size and sign: a signed enum of 4 bytes gives
    // Int32.
    case Kind::Enum:
      switch (type.size) {
        case 1: return type.isSigned ? TypeCode::SByte : TypeCode::Byte;
        case 2: return type.isSigned ? TypeCode::Int16 : TypeCode::UInt16;
        case 4: return type.isSigned ? TypeCode::Int32 : TypeCode::UInt32;
        case 8: return type.isSigned ? TypeCode::Int64 : TypeCode::UInt64;
        default: return TypeCode::Object;
      }
    default: return TypeCode::Object;
  }
}

// A count below 1 means everything from the start on. With 10 bytes and a start of 4, a count of 0
// gives 6 bytes and a count of 7 throws. A start equal to the size is allowed and gives an empty
// window.
std::span<const uint8_t> Serializer::Window(std::span<const uint8_t> memory, int startIndex, int count) {
  if (startIndex < 0 || static_cast<size_t>(startIndex) > memory.size()) {
    throw std::out_of_range("The start lies outside the memory");
  }
  const size_t rest = memory.size() - startIndex;
  if (count < 1) return memory.subspan(startIndex, rest);
  if (static_cast<size_t>(count) > rest) throw std::out_of_range("The count runs past the memory's end");
  return memory.subspan(startIndex, count);
}

// Reads from the stream's present position, not from its beginning. When nothing is left, the
// result is an empty vector.
std::vector<uint8_t> Serializer::ReadAll(std::istream& stream) {
  std::ostringstream copy;
  copy << stream.rdbuf();
  const std::string text = std::move(copy).str();
  return {text.begin(), text.end()};
}

std::vector<uint8_t> Serializer::ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are; text mode would translate line ends on some
  // platforms.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw SerializerError(Format("Could not open '{0}'", path));
  return ReadAll(file);
}

// ---------------------------------------------------------------------------------------------------------------------
// Writing to places

void Serializer::SerializeToStream(const Serial::Shared* obj, std::ostream& stream, bool log,
                                   const std::string& overrideLogPath) {
  BinaryWriter writer;
  SerializeToWriter(obj, writer, log, overrideLogPath);
  stream.write(reinterpret_cast<const char*>(writer.bytes().data()), static_cast<std::streamsize>(writer.position()));
  // Flushing before the check brings out errors that buffering would otherwise hide until later.
  stream.flush();
  if (!stream) throw SerializerError("The stream could not be written");
}

void Serializer::SerializeToFile(const Serial::Shared* obj, const std::string& path, bool log,
                                 const std::string& overrideLogPath) {
  BinaryWriter writer;
  SerializeToWriter(obj, writer, log, overrideLogPath);
  const std::filesystem::path file(path);
  // A bare file name has no parent, so there is no folder to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  // The old content is discarded here, after serialization has succeeded.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(writer.bytes().data()), static_cast<std::streamsize>(writer.position()));
  if (!out) throw SerializerError(Format("Could not write '{0}'", path));
}

std::vector<uint8_t> Serializer::SerializeToMemory(const Serial::Shared* obj, int capacity, bool log,
                                                   const std::string& overrideLogPath) {
  BinaryWriter writer;
  SerializeToWriter(obj, writer, log, overrideLogPath);
  std::vector<uint8_t> bytes = writer.TakeBytes();
  // `capacity` is a minimum length, not a limit. A stream of 120 bytes is padded with zeros to 200
  // for a capacity of 200, and stays at 120 for a capacity of 100.
  if (capacity > 0 && bytes.size() < static_cast<size_t>(capacity)) bytes.resize(capacity);
  return bytes;
}

int Serializer::SerializeToMemory(const Serial::Shared* obj, std::span<uint8_t> memory, bool clearRemainder,
                                  int startIndex, int count, bool log, const std::string& overrideLogPath) {
  if (startIndex < 0 || static_cast<size_t>(startIndex) > memory.size()) {
    throw std::out_of_range("The start lies outside the memory");
  }
  // As in Window, a count below 1 means all the memory after the start. The range is checked
  // before serializing, so bad arguments fail early.
  const size_t room = count < 1 ? memory.size() - startIndex : static_cast<size_t>(count);
  if (room > memory.size() - startIndex) throw std::out_of_range("The count runs past the memory's end");
  BinaryWriter writer;
  SerializeToWriter(obj, writer, log, overrideLogPath);
  // Checked before copying, so a stream that is too long leaves the memory untouched.
  if (writer.position() > room) throw SerializerError("The stream does not fit the memory");
  std::memcpy(memory.data() + startIndex, writer.bytes().data(), writer.position());
  if (clearRemainder) {
    // Clears up to the end of the whole memory, not just of the counted part. With 100 bytes, a
    // start of 10, a count of 50 and a stream of 30, bytes 40 to 99 become zero.
    std::fill(memory.begin() + startIndex + static_cast<ptrdiff_t>(writer.position()), memory.end(), uint8_t{0});
  }
  // The length of the stream alone, without the start offset or the cleared bytes.
  return static_cast<int>(writer.position());
}
