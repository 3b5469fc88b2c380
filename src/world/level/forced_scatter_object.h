#pragma once

#include "engine/engine.h"

/// A point in a block where one of the biome's objects of some type must stand.
class ForcedScatterObject : public Component {
 public:
  std::string biomeObjectType;
};
