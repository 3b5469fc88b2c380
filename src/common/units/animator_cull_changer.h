#pragma once

#include "engine/animation/animator.h"

/// Lets an animator strike its first poses before it may be culled out of sight.
class AnimatorCullChanger : public Component {
 public:
  void OnStart() override;

  Animator::CullingMode targetCullMode = Animator::CullingMode::CullCompletely;

 private:
  Task ChangeMode();

  float fixedWait = 0.5f;  ///< Of game time, before the mode changes.
  Ref<Animator> selfCompRef;
};
