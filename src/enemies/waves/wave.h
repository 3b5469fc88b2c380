#pragma once

#include "enemies/enemy_type.h"
#include "engine/engine.h"

/// How many of each enemy a wave holds, as curves over the day of the reign.
class Wave : public Asset {
 public:
  Curve numTrolls;
  Curve numToughTrolls;
  Curve numSquids;
  Curve numBosses;
  Curve numKillerBosses;
  Curve numStealers;  ///< Over the days spent on this island instead.
  Curve numBossWithStealers;
  Curve numGauntletBosses;
  Curve numCrushers;

  bool spawnOnBothSides = false;  ///< For the debug wave only.
  // A wave of none of these kinds is a regular one, whose trolls retreat at dawn.
  bool bossWave = false;
  bool retaliationWave = false;  ///< Its curves are read at the number of portals destroyed.
  bool defenseWave = false;

  WaveType type() const;
};

/// The waves of one stretch of the calendar.
class WaveProfile : public Asset {
 public:
  Ref<Wave> regularWave;
  Ref<Wave> bossWave;
  Ref<Wave> recoveryWave;
  Ref<Wave> retaliationWave;
  Ref<Wave> portalDefenceWave;

  Ref<Wave> GetWaveOfType(WaveType testType) const;
};
