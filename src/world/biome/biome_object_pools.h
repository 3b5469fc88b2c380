#pragma once

#include "engine/engine.h"

class Pool;

/// A set of pool definitions.
class BiomeObjectPools : public Asset {
 public:
  std::vector<Ref<Pool>> biomeObjectPools;
};
