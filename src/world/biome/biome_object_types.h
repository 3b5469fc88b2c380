#pragma once

#include "engine/engine.h"

struct BiomeObjectType {
  std::string name;
};

/// The types of scattered object, in the order that they are scattered. Each has a flag of its name on Tile.
class BiomeObjectTypes : public Asset {
 public:
  std::vector<BiomeObjectType> objectTypes;
};
