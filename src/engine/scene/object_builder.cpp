/*
 * Builds objects and components in a dormant state and copies whole hierarchies. Cloning first
 * creates the full structure while noting pairs of original and copy, then copies the fields with
 * references translated through those pairs. Only after that is the clone linked to its place and
 * activated, so its first hook already sees finished objects.
 */
#include "engine/scene/object_builder.h"

#include "engine/core/log.h"
#include "engine/fields/type_info.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

SceneObject& ObjectBuilder::NewObject(std::string name, std::string resourcePath, bool activeSelf, SceneObject* parent,
                                      Scene* scene) {
  auto* object = new SceneObject(std::move(name));
  object->_resourcePath = std::move(resourcePath);
  object->_activeSelf = activeSelf;
  object->Link(parent, scene);
  return *object;
}

Component* ObjectBuilder::NewComponent(SceneObject& object, const TypeInfo& type) {
  Object* made = type.createObject ? type.createObject() : nullptr;
  // Null goes through both the cast and the delete unharmed, so a type without a factory needs no
  // branch of its own.
  auto* component = dynamic_cast<Component*>(made);
  if (component) {
    object.Adopt(component);
  } else {
    delete made;
  }
  return component;
}

SceneObject& ObjectBuilder::CloneStructure(const SceneObject& original, Pairs& pairs) {
  // Without parent and scene the copy is a template, which counts as inactive while it is being
  // put together.
  SceneObject& clone = NewObject(original._name, original._resourcePath, original._activeSelf, nullptr, nullptr);
  clone._tag = original._tag;
  clone._layer = original._layer;
  clone._localPosition = original._localPosition;
  clone._localRotation = original._localRotation;
  clone._localScale = original._localScale;
  pairs.emplace_back(&original, &clone);

  for (const Ref<Component>& component : original._components) {
    if (Component* copy = NewComponent(clone, component->typeInfo())) {
      // Runs no hook: the copy has not been created yet, so RefreshEnabled finds it not live
      // before and after.
      copy->setEnabled(component->enabled());
      pairs.emplace_back(component.get(), copy);
    } else {
      Log::Fault(component, "A {0} cannot be cloned: it has no field table", component->typeInfo().name);
    }
  }
  // A child is complete with its own descendants before it is linked to this clone.
  for (const Ref<SceneObject>& child : original._children) CloneStructure(*child, pairs).Link(&clone, nullptr);
  return clone;
}

ObjectBuilder::Clone ObjectBuilder::CloneAndActivate(SceneMember& original, const Placement& placement) {
  Pairs pairs;
  SceneObject& clone = CloneStructure(*original.object(), pairs);

  Pairs byOriginal = pairs;  // sorted by address only to be searched
  std::ranges::sort(byOriginal);
  // A reference to something inside the cloned hierarchy leads to its copy; one to anything
  // outside, or to a component that could not be cloned, keeps its target.
  const auto counterpart = [&](Object* target) {
    const auto found = std::ranges::lower_bound(byOriginal, target, {}, &Pairs::value_type::first);
    return found != byOriginal.end() && found->first == target ? found->second : target;
  };
  // Needs the finished structure, since a field may refer to an object further down that was
  // cloned later.
  for (const auto& [from, to] : pairs) {
    Fields::Copy(from->typeInfo(), Fields::AddressOf(*to), Fields::AddressOf(*from), counterpart);
  }

  // Must come before the position and rotation, which are world values and are converted with the
  // new parent's transform.
  clone.Link(placement.parent.get(), placement.parent ? placement.parent->_scene : Scenes::active().get());
  if (placement.position) clone.setPosition(*placement.position);
  if (placement.rotation) clone.setRotation(*placement.rotation);
  // Set before the refresh: a clone placed as inactive gets no OnCreate until it is switched on.
  if (placement.active) clone._activeSelf = *placement.active;

  const Clone result{&clone, counterpart(&original)};
  Lifecycle::RefreshActivity(result.root);
  return result;
}

Ref<SceneObject> InstantiateObject(Ref<SceneObject> original, const Placement& placement) {
  return ObjectBuilder::CloneAndActivate(*original, placement).root;
}

Ref<Component> InstantiateComponent(Ref<Component> original, const Placement& placement) {
  return ObjectBuilder::CloneAndActivate(*original, placement).counterpart.As<Component>();
}
