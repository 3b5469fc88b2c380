/*
 * Builds trees of objects from definitions in two passes. BuildObject walks the definition
 * recursively, makes each object with its components and queues the components' fields in
 * `_unread`; ReadFields then reads the queue once the whole tree stands, so a field can refer to
 * something that was built after its own component. Most steps run inside the store's Attempt, so
 * that a mistake in one property, component or child does not stop its siblings.
 */
#include "engine/content/object_reader.h"

#include "engine/content/content_store.h"
#include "engine/content/definition.h"
#include "engine/content/value_reader.h"
#include "engine/core/log.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/object_builder.h"

namespace {

// `vector` is the starting value that the node is read over, so an axis that the read does not set
// keeps it: 0 for a position, 1 for a scale.
Vector3 ReadVector(const ContentNode& node, Vector3 vector) {
  Content::ReadValue(node, TypeOf<Vector3>(), &vector);
  return vector;
}

}  // namespace

void ObjectReader::ReadTemplate(const ContentNode& definition, Ref<Object>& root) {
  ObjectReader reader;
  root = &reader.BuildObject(definition, nullptr, nullptr);
  reader.ReadFields();
}

void ObjectReader::ReadScene(const ContentNode& definition, Scene& scene) {
  ObjectReader reader;
  // The attempt spans the whole loop, and ReadFields stands outside it, so the objects built
  // before a mistake still get their fields.
  ContentStore::Get().Attempt([&] {
    for (const auto& [key, objects] : definition.entries()) {
      if (key.text() == Definition::pathKey) continue;
      if (key.text() != "objects") key.Fail(Format("A scene has no '{0}'", key.text()));
      for (const ContentNode& object : objects.items()) reader.BuildObject(object, nullptr, &scene);
    }
  });
  reader.ReadFields();
}

int ObjectReader::ReadLayer(const ContentNode& name) {
  try {
    return LayerMask::NameToLayer(name.text());
  } catch (const TracedError& error) {
    // Failing again through the node ties the message to the place in the YAML. Fail does not
    // return, which is why no value follows.
    name.Fail(error.what());
  }
}

SceneObject& ObjectReader::BuildObject(const ContentNode& definition, SceneObject* parent, Scene* scene) {
  ContentStore& store = ContentStore::Get();
  const bool active = !definition["active"] || Content::Read<bool>(definition["active"]);
  SceneObject& object = ObjectBuilder::NewObject(Definition::NameOf(definition), definition[Definition::pathKey].text(),
                                                 active, parent, scene);
  // This must come before the properties, so that the object's own `layer` wins, and the children
  // must come after them, so that they take over the final layer.
  if (parent) object.setLayer(parent->layer());

  for (const ContentNode::Entry& entry : definition.entries()) store.Attempt([&] { ReadProperty(entry, object); });
  for (const ContentNode::Entry& entry : definition["components"].entries()) {
    store.Attempt([&] { BuildComponent(entry, object); }, entry.key);
  }
  for (const ContentNode& child : definition["children"].items()) {
    store.Attempt([&] { BuildObject(child, &object, scene); });
  }
  return object;
}

void ObjectReader::ReadProperty(const ContentNode::Entry& entry, SceneObject& object) {
  const std::string& key = entry.key.text();
  if (key == "tag") {
    object.setTag(entry.value.text());
  } else if (key == "layer") {
    object.setLayer(ReadLayer(entry.value));
  } else if (key == "position") {
    object.setLocalPosition(ReadVector(entry.value, Vector3(0.f)));
  } else if (key == "rotation") {
    object.setLocalRotation(Content::Read<float>(entry.value));
  } else if (key == "scale") {
    object.setLocalScale(ReadVector(entry.value, Vector3(1.f)));
  } else if (key != "name" && key != "active" && key != "components" && key != "children" &&
             key != Definition::pathKey) {
    // The names let through above are dealt with in BuildObject or, like the path key, only mark
    // where the definition came from.
    entry.key.Fail(Format("An object has no '{0}'", key));
  }
}

void ObjectReader::BuildComponent(const ContentNode::Entry& entry, SceneObject& object) {
  // ClassNamed ignores what follows a '#', so the keys "Light" and "Light#2" give one object two
  // components of the same class.
  Component* component = ObjectBuilder::NewComponent(object, ValueReader::ClassNamed(entry.key));
  if (!component) entry.key.Fail(Format("{0} is not a component that can be made", entry.key.text()));
  if (const ContentNode& enabled = entry.value["enabled"]) component->setEnabled(Content::Read<bool>(enabled));
  // `enabled` has just been applied through its setter, so it is taken out before the rest is read
  // as fields.
  _unread.emplace_back(component, entry.value.Without("enabled"));
}

void ObjectReader::ReadFields() {
  // Each component gets a reader whose owner is its own object, from which relative references
  // start.
  for (const auto& [component, fields] : _unread) ValueReader(component->object()).ReadEachField(fields, *component);
}
