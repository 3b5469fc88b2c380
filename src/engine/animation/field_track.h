#pragma once

#include <string>
#include <vector>

#include "engine/content/content_node.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class Component;

/// The course of one value over a clip: of an object's place or switch, or of a declared field of a component.
class FieldTrack {
 public:
  /// `target` is "[child/path:]x" or "[child/path:]Component.field". Throws ContentError.
  FieldTrack(const ContentNode& target, const ContentNode& keys);

  /// The object or component below `root` that holds the value; none when there is none.
  Ref<Object> FindHolder(Ref<SceneObject> root) const;
  void Apply(Object& holder, float time) const;
  const ContentNode& source() const { return _source; }

 private:
  enum class Target { Active, X, Y, Z, Rotation, ScaleX, ScaleY, Enabled, Field };

  struct Key {
    float time;
    Vector4 value;
  };

  void ReadTarget(const std::string& name);
  Vector4 ReadValue(const ContentNode& node) const;
  bool isStepped() const;
  Vector4 Evaluate(float time) const;
  void ApplyToObject(SceneObject& object, float value) const;
  void ApplyToField(Component& component, Vector4 value) const;

  ContentNode _source;
  std::string _child;
  Target _target = Target::Field;
  const TypeInfo* _componentType = nullptr;
  const TypeInfo* _valueType = nullptr;
  ptrdiff_t _offset = 0;  ///< Of the field inside the component.
  std::vector<Key> _keys;
};
