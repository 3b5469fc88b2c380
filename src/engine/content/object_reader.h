#pragma once

#include "engine/content/content_node.h"
#include "engine/scene/scene_object.h"

/// Builds templates and scenes from their filled definitions: first all objects and components, then the fields, so
/// that any reference can be followed. Internal to the engine.
class ObjectReader {
 public:
  /// `root` is set before any field is read, so that templates may refer to each other.
  static void ReadTemplate(const ContentNode& definition, Ref<Object>& root);
  static void ReadScene(const ContentNode& definition, Scene& scene);
  static int ReadLayer(const ContentNode& name);

 private:
  SceneObject& BuildObject(const ContentNode& definition, SceneObject* parent, Scene* scene);
  void BuildComponent(const ContentNode::Entry& entry, SceneObject& object);
  static void ReadProperty(const ContentNode::Entry& entry, SceneObject& object);
  void ReadFields();

  std::vector<std::pair<Ref<Component>, ContentNode>> _unread;
};
