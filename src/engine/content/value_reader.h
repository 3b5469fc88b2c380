#pragma once

#include "engine/content/content.h"

/// Reads YAML into values through their field tables. Internal to the engine.
class ValueReader {
 public:
  /// Relative references start from `owner`.
  explicit ValueReader(Ref<SceneObject> owner) : _owner(owner) {}

  /// Throws ContentError at the first mistake.
  void Read(const ContentNode& node, const TypeInfo& type, void* value) const;
  /// Logs each field's mistake and goes on with the next.
  void ReadEachField(const ContentNode& fields, Object& object) const;

  static const TypeInfo& ClassNamed(const ContentNode& name);
  /// What `path` ("Body/Lantern:Light#2", with "." and "..") means from `start`, as a target for `reference`; or null.
  static Object* Follow(Ref<SceneObject> start, std::string_view path, const TypeInfo& reference);

 private:
  void ReadField(const ContentNode::Entry& entry, const TypeInfo& type, void* instance) const;
  void ReadClass(const ContentNode& node, const TypeInfo& type, void* value) const;
  void ReadList(const ContentNode& node, const TypeInfo& type, void* list) const;
  void ReadHolder(const ContentNode& node, const TypeInfo& type, void* holder) const;
  Object* FindTarget(const ContentNode& path, const TypeInfo& reference) const;
  static Object* DefineTarget(const ContentNode& written, const TypeInfo& reference);

  Ref<SceneObject> _owner;
};
