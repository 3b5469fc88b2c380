#pragma once

#include "engine/engine.h"
#include "routine/events/skein_condition.h"

/// True while an object is turned a given way.
class TransformAtOrientation final : public SkeinCondition {
 public:
  bool isTrue() const override;

  Ref<SceneObject> tform;
  mutable Vector3 worldFwd;
  mutable Vector3 worldUp;
  Vector3 localFwd;
  Vector3 localUp;
  Ref<SceneObject> dirTform;  ///< While it exists, its directions replace the two world directions.
  float tol = 0.f;            ///< Degrees.
};

/// True while a point of an object is near a given position.
class TransformAtPosition final : public SkeinCondition {
 public:
  bool isTrue() const override;

  Ref<SceneObject> tform;
  mutable Vector3 targWorldPos;
  Vector3 localOrigin;
  Ref<SceneObject> targTform;  ///< While it exists, its position replaces the target.
  float tol = 0.f;
};
