#pragma once

#include "engine/engine.h"

/// A child that leans towards the first monarch, like an eye in its socket.
class PlayerFollowingObject : public Component {
 public:
  float radius = 2.f;

  void OnUpdate() override;
};
