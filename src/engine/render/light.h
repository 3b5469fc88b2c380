#pragma once

#include "engine/engine.h"

/// A point light. It is only data: the game decides which lights reach the shaders.
class Light : public Component {
 public:
  Color color = Color::white;
  float range = 3.f;
  float intensity = 1.f;
};
