#pragma once

#include "common/units/ranges.h"

/// How many of a block each land of a campaign is meant to have. The layout goes by the configuration instead.
class LevelBlockPool : public Component {
 public:
  int MinCount(int land) const { return CountFor(land).min; }
  int MaxCount(int land) const { return CountFor(land).max; }

  std::vector<IntRange> countPerLand{{1, 1}};
  int currentCount = 0;

 private:
  IntRange CountFor(int land) const;
};
