#pragma once

/// The kinds that waves count and spawn. No wave holds a `TrollMedium`, and an `Ogre` has no template.
enum class EnemyType {
  TrollWeak,
  TrollMedium,
  ToughTroll,
  Ogre,
  Squid,
  Boss,
  KillerBoss,
  Stealer,
  BossWithStealer,
  GauntletBoss,
  Crusher
};
inline constexpr int EnemyTypeCount = int(EnemyType::Crusher) + 1;

enum class WaveType { None, Regular, BossWave, Recovery, Retaliation, PortalDefence };
