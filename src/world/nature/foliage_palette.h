#pragma once

#include "world/nature/foliage.h"

/// The colours that one kind of plant goes through in a biome's year.
class FoliagePalette : public Asset {
 public:
  Color baseColor = Color::white;
  bool deciduous = true;
  std::vector<Foliage::SeasonValues> seasonValues;
};
