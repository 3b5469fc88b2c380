#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/asset.h"
#include "engine/engine.h"
#include "reflection/serializer/binary_stream.h"
#include "reflection/serializer/graph.h"

/// A data asset that content can name by path. With a path it is stored as that path, without one by value.
class ScriptableResource : public Asset {
  REFLECTED

 public:
  const std::string& resourcePath() const { return _resourcePath; }
  void setResourcePath(std::string path) { _resourcePath = std::move(path); }
  virtual bool requiresResourceFolder() const { return true; }
  /// A check for authoring time.
  virtual void OnValidate() {}

 private:
  std::string _resourcePath;
};

/// Marks the root of a template whose instances a stream re-creates before anything refers into them.
class Serializer_Prefab : public Component {
  REFLECTED

 public:
  const std::string& resourcePath() const { return _resourcePath; }
  void setResourcePath(std::string path) { _resourcePath = std::move(path); }
  virtual bool requiresResourceFolder() const { return true; }

 private:
  std::string _resourcePath;
};

/// Authoring marks, which go as soon as they come alive in a running game.
class Serializer_ModelPrefab : public Component {
 public:
  std::string path;
  void OnCreate() override;
};
class Serializer_ModelPrefabList : public ScriptableResource {
 public:
  void OnLoaded() override;
};

/// Writes whole object graphs into one binary stream and reads them back. The tables are static and unlocked: one
/// operation at a time.
class Serializer {
 public:
  enum class Hint : uint8_t {
    None,
    String,
    Enum,
    Resource,
    Type,
    FieldInfo,
    Array,
    SceneObject,
    Component,
    List,        ///< Reserved.
    Dictionary,  ///< Reserved.
  };

  static constexpr int nullValue = -1;
  static constexpr int excluded = -2;
  static constexpr bool logByDefault = false;
  static constexpr int initialObjectCapacity = 65536;
  static constexpr int initialMemberCapacity = 524288;
  static constexpr int initialParsedPrefabCapacity = 128;
  static constexpr int initialBufferBufferSize = 2048;

  // Marks on types and fields.
  struct Exclude : Attribute {};
  struct ExcludeAssignablesTo : Attribute {};
  struct ExcludeAllFields : Attribute {};
  struct IncludeField : Attribute {};
  struct ExcludeAllFieldsFromAssignablesTo : Attribute {};
  struct ExcludeEnabled : Attribute {};

  /// Writes and reads the data from which objects of one type are made again.
  struct IExternalConstructor {
    virtual ~IExternalConstructor() = default;
    virtual void Deconstruct(const void* obj, const TypeInfo& type, BinaryWriter& writer) const = 0;
    /// Fills `into`, a new value of the type.
    virtual void Reconstruct(const TypeInfo& type, BinaryReader& reader, void* into) const = 0;
  };
  struct ExternalConstructor : Attribute, IExternalConstructor {};
  struct ExternalResourceAcquisitor : Attribute {
    virtual void Deacquire(const ScriptableResource& resource, const TypeInfo& type, BinaryWriter& writer) const = 0;
    virtual Ref<ScriptableResource> Reacquire(const std::string& path, const TypeInfo& type,
                                              BinaryReader& reader) const = 0;
  };
  struct ExternalPrefabReacquisitor : Attribute {
    virtual void Deacquire(const Serializer_Prefab& marker, BinaryWriter& writer) const = 0;
    virtual Ref<SceneObject> Reacquire(const std::string& path, BinaryReader& reader) const = 0;
  };

  /// A class that writes its own constructor data. Its field table's `create` makes the object, and `Reconstruct`
  /// then reads the same data.
  struct ISelfConstructor {
    virtual ~ISelfConstructor() = default;
    virtual void Deconstruct(BinaryWriter& writer) const = 0;
    virtual void Reconstruct(BinaryReader& reader) = 0;
  };

  /// A member value handed over by name: none, a number, or an object of the graph.
  struct MemberValue {
    std::optional<tprimitive> number;
    std::shared_ptr<Serial::Shared> object;
    Ref<Object> engineObject;
    bool isNone() const { return !number && !object && !engineObject; }
  };
  struct IMemberSink {
    virtual ~IMemberSink() = default;
    virtual MemberValue& operator[](const std::string& name) = 0;
  };
  struct IMemberSource {
    virtual ~IMemberSource() = default;
    /// Throws when there is no such name.
    virtual const MemberValue& operator[](const std::string& name) const = 0;
    /// False when the name is missing. A value of another type throws.
    template <class T>
    bool TryGet(const std::string& name, T& value) const {
      if (!Has(name)) return false;
      value = Convert<T>((*this)[name]);
      return true;
    }
    template <class T>
    T Get(const std::string& name) const {
      return Convert<T>((*this)[name]);
    }
    virtual bool Has(const std::string& name) const = 0;

   private:
    template <class T>
    static T Convert(const MemberValue& value) {
      if constexpr (std::is_arithmetic_v<T>) {
        if (!value.number) throw SerializerError("The member holds no number");
        if (value.number->type != tprimitive(T{}).type) throw SerializerError("The member holds another type");
        return value.number->As<T>();
      } else {
        using Element = typename T::element_type;
        if (value.isNone()) return T();
        auto typed = std::dynamic_pointer_cast<Element>(value.object);
        if (!typed) throw SerializerError("The member holds another type");
        return T(typed);
      }
    }
  };
  /// Objects that hand over members of their own choosing, and take them back once the whole graph has been read.
  struct ISelfComposer {
    virtual ~ISelfComposer() = default;
    virtual void Decompose(IMemberSink& members) = 0;
    virtual void Recompose(const IMemberSource& members) = 0;
  };

  class CustomMemberBuffer final : public IMemberSink, public IMemberSource {
   public:
    CustomMemberBuffer() { _values.reserve(64); }
    MemberValue& operator[](const std::string& name) override;
    const MemberValue& operator[](const std::string& name) const override;
    bool Has(const std::string& name) const override { return _index.contains(name); }
    const std::vector<std::pair<std::string, MemberValue>>& entries() const { return _values; }
    void Clear() {
      _values.clear();
      _index.clear();
    }

   private:
    std::vector<std::pair<std::string, MemberValue>> _values;
    std::unordered_map<std::string, size_t> _index;
  };

  struct ColorConstructor final : IExternalConstructor {
    void Deconstruct(const void* obj, const TypeInfo& type, BinaryWriter& writer) const override;
    void Reconstruct(const TypeInfo& type, BinaryReader& reader, void* into) const override;
  };
  struct Vector3Constructor final : IExternalConstructor {
    void Deconstruct(const void* obj, const TypeInfo& type, BinaryWriter& writer) const override;
    void Reconstruct(const TypeInfo& type, BinaryReader& reader, void* into) const override;
  };
  struct Vector2Constructor final : IExternalConstructor {
    void Deconstruct(const void* obj, const TypeInfo& type, BinaryWriter& writer) const override;
    void Reconstruct(const TypeInfo& type, BinaryReader& reader, void* into) const override;
  };

  /// One stored field, flattened out of the structures that enclose it.
  /// Orders (name, count) pairs by name, case aside first. The closing table of a log sorts by count instead.
  struct NameSorter {
    bool operator()(const std::pair<std::string, int>& a, const std::pair<std::string, int>& b) const;
  };

  struct FieldProperties {
    const FieldInfo* field = nullptr;
    std::vector<std::shared_ptr<const Attribute>> attribs;
    TypeCode typeCode = TypeCode::Object;
    std::string fullName;
    /// From the start of the owner to the field.
    ptrdiff_t offset = 0;
    bool isPrimitive = false;
    /// The enclosing structure fields, innermost first.
    std::vector<const FieldInfo*> fieldStack;

    template <class Mark>
    const Mark* GetAttr() const {
      for (const auto& attribute : attribs) {
        if (const auto* mark = dynamic_cast<const Mark*>(attribute.get())) return mark;
      }
      return nullptr;
    }
    template <class Mark>
    bool HasAttr() const {
      return GetAttr<Mark>() != nullptr;
    }
    const TypeInfo& type() const { return *field->type; }
    void* In(void* owner) const { return static_cast<char*>(owner) + offset; }
    const void* In(const void* owner) const { return static_cast<const char*>(owner) + offset; }
    primitive GetPrimitive(const void* owner) const;
    /// Sets a number read from a stream. Throws when the code is not the field's.
    void SetPrimitive(void* owner, TypeCode code, primitive value) const;
  };

  /// What a type stores and how, built once per type.
  struct TypeProperties {
    const TypeInfo* type = nullptr;
    /// The element type of a list or map; the value type of a map.
    const TypeInfo* arrayType = nullptr;
    std::string assemblyQualifiedName;
    std::vector<FieldProperties> fields;
    std::vector<std::shared_ptr<const Attribute>> attribs;
    std::vector<std::shared_ptr<const Attribute>> inheritedAttribs;

    template <class Mark>
    const Mark* GetAttr(bool inherit = false) const {
      for (const auto& attribute : attribs) {
        if (const auto* mark = dynamic_cast<const Mark*>(attribute.get())) return mark;
      }
      if (inherit) {
        for (const auto& attribute : inheritedAttribs) {
          if (const auto* mark = dynamic_cast<const Mark*>(attribute.get())) return mark;
        }
      }
      return nullptr;
    }
    template <class Mark>
    bool HasAttr(bool inherit = false) const {
      return GetAttr<Mark>(inherit) != nullptr;
    }
    size_t GetLength(const void* value) const;
  };

  /// Replaces the default handling of scene objects and template instances.
  struct ISceneObjectSerializer {
    virtual ~ISceneObjectSerializer() = default;
    virtual void SerializePrefabInstance(BinaryWriter& writer, const Serializer_Prefab& marker) = 0;
    virtual Ref<SceneObject> DeserializePrefabInstance(BinaryReader& reader, Ref<SceneObject> prefab) = 0;
    virtual void SerializeSceneObject(BinaryWriter& writer, const SceneObject& sceneObject) = 0;
    virtual Ref<SceneObject> DeserializeSceneObject(BinaryReader& reader) = 0;
    virtual void SerializeComponent(BinaryWriter& writer, const Component& component) = 0;
    virtual Ref<Component> DeserializeComponent(BinaryReader& reader, const TypeInfo& type) = 0;
  };

  // The tables.
  static void Retain(bool silent = false, std::string logFolder = {});
  static void Release(bool silent = false);
  static bool initialised() { return _retentions > 0; }
  static void SetSceneObjectSerializer(std::shared_ptr<ISceneObjectSerializer> serializer);

  // Writing. The root is a shared object or none.
  static void SerializeToWriter(const Serial::Shared* obj, BinaryWriter& writer, bool log = logByDefault,
                                const std::string& overrideLogPath = {});
  static void SerializeToStream(const Serial::Shared* obj, std::ostream& stream, bool log = logByDefault,
                                const std::string& overrideLogPath = {});
  static void SerializeToFile(const Serial::Shared* obj, const std::string& path, bool log = logByDefault,
                              const std::string& overrideLogPath = {});
  /// The written bytes, padded with zeros up to `capacity`.
  static std::vector<uint8_t> SerializeToMemory(const Serial::Shared* obj, int capacity = 0, bool log = logByDefault,
                                                const std::string& overrideLogPath = {});
  /// Into `count` bytes of `memory` from `startIndex` (below 1: to its end). The number of bytes written; a stream
  /// that does not fit throws.
  static int SerializeToMemory(const Serial::Shared* obj, std::span<uint8_t> memory, bool clearRemainder,
                               int startIndex, int count, bool log = logByDefault,
                               const std::string& overrideLogPath = {});

  // Reading. The graph is empty when the stream has no objects; a root that is no T throws.
  template <class T = Serial::Shared>
  static Serial::Graph<T> DeserialiseFromReader(BinaryReader& reader, bool log = logByDefault,
                                                const std::string& overrideLogPath = {}) {
    auto [root, objects] = Read(reader, TypeOf<T>(), log, overrideLogPath);
    auto typed = std::dynamic_pointer_cast<T>(root);
    if (root && !typed) throw SerializerError("The stream's root is of another type");
    return Serial::Graph<T>(Serial::Ptr<T>(typed), std::move(objects));
  }
  template <class T = Serial::Shared>
  static Serial::Graph<T> DeserialiseFromStream(std::istream& stream, bool log = logByDefault,
                                                const std::string& overrideLogPath = {}) {
    const std::vector<uint8_t> bytes = ReadAll(stream);
    BinaryReader reader(bytes);
    return DeserialiseFromReader<T>(reader, log, overrideLogPath);
  }
  template <class T = Serial::Shared>
  static Serial::Graph<T> DeserialiseFromFile(const std::string& path, bool log = logByDefault,
                                              const std::string& overrideLogPath = {}) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    BinaryReader reader(bytes);
    return DeserialiseFromReader<T>(reader, log, overrideLogPath);
  }
  /// From `byteCount` bytes of `memory` from `startIndex` (below 1: to its end).
  template <class T = Serial::Shared>
  static Serial::Graph<T> DeserialiseFromMemory(std::span<const uint8_t> memory, int startIndex = 0, int byteCount = 0,
                                                bool log = logByDefault, const std::string& overrideLogPath = {}) {
    BinaryReader reader(Window(memory, startIndex, byteCount));
    return DeserialiseFromReader<T>(reader, log, overrideLogPath);
  }

  // Rules, while retained.
  template <class T>
  static void AddExclude() {
    Rules().extraExclude.insert(&TypeOf<T>());
  }
  template <class T>
  static void RemoveExclude() {
    Rules().extraExclude.erase(&TypeOf<T>());
  }
  template <class T>
  static void AddExcludeAllFields() {
    Rules().extraExcludeAllFields.insert(&TypeOf<T>());
  }
  template <class T>
  static void RemoveExcludeAllFields() {
    Rules().extraExcludeAllFields.erase(&TypeOf<T>());
  }
  template <class T>
  static void AddExcludeAssignablesTo() {
    Rules().extraExcludeAssignablesTo.push_back(&TypeOf<T>());
  }
  template <class T>
  static void RemoveExcludeAssignablesTo() {
    auto& list = Rules().extraExcludeAssignablesTo;
    if (const auto found = std::ranges::find(list, &TypeOf<T>()); found != list.end()) list.erase(found);
  }
  template <class T>
  static void AddExternalConstructor(std::shared_ptr<const IExternalConstructor> constructor) {
    Rules().extraExternalConstructor[&TypeOf<T>()] = std::move(constructor);
  }
  template <class T>
  static void RemoveExternalConstructor(const std::shared_ptr<const IExternalConstructor>& /*constructor*/) {
    Rules().extraExternalConstructor.erase(&TypeOf<T>());
  }

  static const TypeProperties* GetTypeProperties(const TypeInfo* type);
  static bool IsConvertableToPrimitve(const TypeInfo& type);
  static bool ExcludedBySerializer(const TypeInfo& type);
  static std::vector<const FieldInfo*> GetIncludedFields(const TypeInfo& type);
  static void GetIncludedFields(const TypeInfo& type, std::vector<const FieldInfo*>& list);
  /// Builds the tables of the roots and of all they store, and of every registered class derived from what that
  /// reached. `modules` are name prefixes of further classes to include ("Serial." for the graph's own).
  static void PrecacheTypes(const std::vector<const TypeInfo*>& rootTypes,
                            const std::vector<const TypeInfo*>& nonRecursiveTypes,
                            const std::vector<std::string>& modules = {});
  /// The comparer type to store in place of an equality-comparer interface: a registered type entry.
  static const TypeInfo* GetDefaultComparerType(const TypeInfo& interfaceType);

  /// The name that streams carry for a type, and back. Empty, or null, when there is none.
  static std::string TypeName(const TypeInfo& type);
  static const TypeInfo* ResolveType(const std::string& name);
  /// The type code of values of the type: that of the underlying integer for an enumeration, Object for anything
  /// stored by index.
  static TypeCode CodeOf(const TypeInfo& type);

  static Ref<SceneObject> SceneObjectFind(const std::string& sceneName, const std::string& path);

  static void PushProfile(const std::string& title);
  static void PopProfile();

  struct RuleTables {
    std::unordered_set<const TypeInfo*> extraExclude;
    std::vector<const TypeInfo*> extraExcludeAssignablesTo;
    std::unordered_set<const TypeInfo*> extraExcludeAllFields;
    std::vector<const TypeInfo*> extraExcludeAllFieldsFromAssignablesTo;
    std::unordered_map<const TypeInfo*, std::shared_ptr<const IExternalConstructor>> extraExternalConstructor;
  };

  /// The capacities of the tables, for tests.
  static size_t objectCapacity();
  static size_t memberCapacity();
  static size_t prefabCapacity();

 private:
  static RuleTables& Rules();
  static std::pair<std::shared_ptr<Serial::Shared>, std::vector<std::shared_ptr<Serial::Shared>>> Read(
      BinaryReader& reader, const TypeInfo& rootType, bool log, const std::string& overrideLogPath);
  static std::vector<uint8_t> ReadAll(std::istream& stream);
  static std::vector<uint8_t> ReadFile(const std::string& path);
  static std::span<const uint8_t> Window(std::span<const uint8_t> memory, int startIndex, int count);

  static inline int _retentions = 0;
};
