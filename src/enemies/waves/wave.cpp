/*
 * Makes the fields of waves, wave profiles and difficulty data known to reflection, and relates
 * waves to their types: type() derives the type from a wave's flags, GetWaveOfType() picks a
 * profile's wave for a type.
 */
#include "enemies/waves/wave.h"

#include "enemies/waves/difficulty_data.h"

ENUM_NAMES(DifficultyLevel, Peaceful, Easy, Normal, Hard, VeryHard);

REFLECT(DifficultyData) {
  FIELD(difficultyMultiplier);
  FIELD(retaliationMultiplier);
  FIELD(portalDefenseMultiplier);
  FIELD(difficultyName);
  FIELD(allowAchievements);
  FIELD(difficultyLevel);
}

REFLECT(Wave, Asset) {
  FIELD(numTrolls);
  FIELD(numToughTrolls);
  FIELD(numSquids);
  FIELD(numBosses);
  FIELD(numKillerBosses);
  FIELD(numStealers);
  FIELD(numBossWithStealers);
  FIELD(numGauntletBosses);
  FIELD(numCrushers);
  FIELD(spawnOnBothSides);
  FIELD(bossWave);
  FIELD(retaliationWave);
  FIELD(defenseWave);
}

REFLECT(WaveProfile, Asset) {
  FIELD(regularWave);
  FIELD(bossWave);
  FIELD(recoveryWave);
  FIELD(retaliationWave);
  FIELD(portalDefenceWave);
}

// The first flag that is set decides, so a wave marked both bossWave and defenseWave counts as a
// BossWave. Recovery is not returned, as no flag stands for it.
WaveType Wave::type() const {
  if (bossWave) return WaveType::BossWave;
  if (retaliationWave) return WaveType::Retaliation;
  return defenseWave ? WaveType::PortalDefence : WaveType::Regular;
}

Ref<Wave> WaveProfile::GetWaveOfType(WaveType testType) const {
  switch (testType) {
    case WaveType::Regular: return regularWave;
    case WaveType::BossWave: return bossWave;
    case WaveType::Recovery: return recoveryWave;
    case WaveType::Retaliation: return retaliationWave;
    case WaveType::PortalDefence: return portalDefenceWave;
    case WaveType::None: break;
  }
  // Reached for None, so callers have to be ready for null.
  return nullptr;
}
