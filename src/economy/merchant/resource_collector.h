#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class Animator;
class Mover;
class Mule;

/// A carter who shuttles between a quarry or mine and the campfire. He is only there to be seen.
class ResourceCollector : public Component {
 public:
  void OnStart() override;

  Ref<SceneObject> resourceObject;
  Ref<Mule> mulePrefab;
  bool collectingStone = false;  ///< Else ore.

 private:
  Routine::Steps Behaviour();

  ISkein<> _behaviour;
  Ref<Mover> _mover;
  Ref<Mule> _mule;
  Ref<Animator> _muleAnimator;
};
