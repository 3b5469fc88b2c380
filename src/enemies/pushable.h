#pragma once

#include "engine/core/math.h"

/// A unit that can be shoved aside.
class IPushable {
 public:
  virtual ~IPushable() = default;

  virtual void OnPush(Vector2 velocity) = 0;
};
