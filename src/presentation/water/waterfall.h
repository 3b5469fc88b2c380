#pragma once

#include "engine/engine.h"

class Animator;

/// A waterfall by a steed's shrine, which freezes and falls silent in winter.
class Waterfall : public Component {
 public:
  void OnEnable() override;

  Ref<Animator> stream, streamBack, splashes, ripples;

 private:
  Task FollowSeasons();
  void SetFrozen(bool frozen);
};
