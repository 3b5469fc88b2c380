#pragma once

// The serializer's tables, shared by its writing, reading and rules.

#include <deque>
#include <fstream>
#include <thread>

#include "reflection/serializer/serializer.h"

namespace SerializerDetail {

/// A member value: the code, then a number or an object index in the same eight bytes.
struct Value {
  TypeCode code = TypeCode::Empty;
  primitive prim;
  int index() const { return prim.int0(); }
  static Value Index(int index) {
    return {index == Serializer::nullValue ? TypeCode::Empty : TypeCode::Object, primitive(int32_t{index})};
  }
};

struct DeconstructedMember {
  std::string name;
  Value val;
  bool custom = false;
  int keyIndex = 0;  ///< The field's place in its table, between reservation and filling.
};

struct DeconstructedObject {
  const TypeInfo* type = nullptr;
  Serializer::Hint hint = Serializer::Hint::None;
  int memIdx = 0;
  int memQty = 0;
  int elementSize = 0;

  // Writing: what was met.
  const void* address = nullptr;
  const Serial::Shared* shared = nullptr;
  const std::string* text = nullptr;
  Object* engine = nullptr;

  // Reading: what was made.
  std::shared_ptr<Serial::Shared> made;
  std::shared_ptr<const std::string> madeText;
  Ref<Object> madeEngine;
  bool missing = false;
  int length = 0;
  std::vector<uint8_t> raw;  ///< The elements of a list of numbers.
};

struct DeconstructedPrefab {
  int order = 0;
  Ref<Serializer_Prefab> instance;
};

/// What the index map tells apart: texts by content, shared objects by their own equality, the rest by identity.
struct Key {
  const std::string* text = nullptr;
  const Serial::Shared* shared = nullptr;
  const void* identity = nullptr;
  bool operator==(const Key& other) const {
    if (text || other.text) return text && other.text && *text == *other.text;
    if (shared || other.shared) {
      return shared && other.shared && typeid(*shared) == typeid(*other.shared) && shared->Equals(*other.shared);
    }
    return identity == other.identity;
  }
};
struct KeyHash {
  size_t operator()(const Key& key) const {
    if (key.text) return std::hash<std::string>{}(*key.text);
    if (key.shared) return key.shared->Hash();
    return std::hash<const void*>{}(key.identity);
  }
};

struct State {
  std::vector<DeconstructedObject> deconObjs;
  int objQty = 0;
  std::vector<DeconstructedMember> deconMems;
  int memQty = 0;
  std::vector<DeconstructedPrefab> deconPrefabs;
  int prefabQty = 0;
  std::unordered_map<Key, int, KeyHash> deconObjIdxs;
  Serializer::CustomMemberBuffer buffer;
  std::vector<uint8_t> bufferBuffer;
  std::unordered_map<const TypeInfo*, std::unique_ptr<Serializer::TypeProperties>> typePropsCache;
  std::deque<FieldInfo> syntheticFields;
  Serializer::RuleTables rules;
  std::unordered_map<std::string, const TypeInfo*> typeNames;
  bool typeNamesBuilt = false;
  std::vector<std::shared_ptr<Serial::Shared>> made;
  std::string logFolderPath;
  std::thread::id mainThreadID;

  // The debug log of the operation under way, if it asked for one.
  std::unique_ptr<std::ofstream> debugLog;
  std::vector<std::string> logStack;
  std::unordered_map<const TypeInfo*, int> instanceCounts;
};

extern std::unique_ptr<State> state;
extern std::shared_ptr<Serializer::ISceneObjectSerializer> sceneObjectSerializer;

State& S();
void ValidateObjectCap(size_t required);
void ValidateMemberCap(size_t required);
void ValidatePrefabCap(size_t required);
void ClearAllCache();

/// Whether values of the type are written as numbers.
inline bool IsPrimitiveArrayElement(const TypeInfo& type) {
  return (type.kind == TypeInfo::Kind::Bool || type.kind == TypeInfo::Kind::Integer ||
          type.kind == TypeInfo::Kind::Float || type.kind == TypeInfo::Kind::Double);
}
/// Structures and enumerations: stored field by field inside a list.
inline bool IsValueElement(const TypeInfo& type) {
  return type.kind == TypeInfo::Kind::Enum ||
         (type.kind == TypeInfo::Kind::Class && !type.IsA(TypeOf<Serial::Shared>()));
}
/// Whether the walk and the reader treat the type as a list or a map.
inline bool IsArray(const TypeInfo& type) {
  return type.kind == TypeInfo::Kind::List || type.kind == TypeInfo::Kind::Map;
}

/// The text of a scene object's place: "/" and the names from its scene root down.
std::string ScenePath(const SceneObject* object);
std::string SceneNameOf(const SceneObject& object);

// The debug log. Every line is written only while a log is open.
void StartLogging(const std::string& logName, bool serialising, const std::string& path);
void EndLogging();
bool Logging();
void LogDeconstructionStart();
/// An object, a missing one or an excluded one met by the walk, as a member's value.
void LogObjectDeconstruct(int idx, int ownerIdx);
void LogPrimParse(TypeCode code, primitive value);
void LogPushMember(const std::string& name);
void LogPushMemberParse(int idx);
void LogPopMember();
void LogPrefabReadWriteStart(int count);
void LogPrefabReadWrite(size_t pos, const std::string& prefabPath, const std::string* exc);
void LogObjectReadWriteStart(int objects, int members);
void LogObjectReadWrite(size_t pos, int idx, const TypeInfo& type);
void LogRegularMemberReadWrite(size_t pos, const std::string& name, const Value& value);
void LogArrMemberReadWrite(size_t pos, int ind, const std::string& name, const Value& value);
void LogListMemberReadWrite(size_t pos, int mi, const Value& value);
void LogDictMemberReadWrite(size_t pos, const Value& key, const Value& value);
void LogFailedReacquisition(const TypeInfo& type, const std::string& path, int idx);
void LogFailedReconstruction(const TypeInfo& type, int idx);
void LogException(const std::exception& exc, int idx);
/// The text that the log shows for an object.
std::string ObjectText(const DeconstructedObject& obj);

}  // namespace SerializerDetail
