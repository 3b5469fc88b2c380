#pragma once

#include "engine/scene/scene_object.h"

/// Puts objects together without running any hooks, for cloning and for loading. Internal to the engine.
class ObjectBuilder {
 public:
  /// With no scene it is a template.
  static SceneObject& NewObject(std::string name, std::string resourcePath, bool activeSelf, SceneObject* parent,
                                Scene* scene);
  /// Null when `type` is no component that can be made.
  static Component* NewComponent(SceneObject& object, const TypeInfo& type);

  struct Clone {
    Ref<SceneObject> root;
    Ref<Object> counterpart;
  };
  /// Clones `original`'s object, activates it, and tells what became of `original` itself.
  static Clone CloneAndActivate(SceneMember& original, const Placement& placement);

 private:
  using Pairs = std::vector<std::pair<const Object*, Object*>>;
  static SceneObject& CloneStructure(const SceneObject& original, Pairs& pairs);
};
