#pragma once

#include "engine/core/flags.h"

/// The kinds of damage. An object's mask of them says what can hurt it.
enum class DamageSource {
  None = 0,
  Troll = 1,
  Arrow = 2,
  BoulderFriendly = 4,
  BoulderEnemy = 8,
  Knight = 16,
  Ogre = 32,  ///< Any great blow of the enemy: a boss's fist, a portal's lash, a falling rock.
  Bolt = 64,
  PlayerSteed = 128,
  Pike = 256,
  Fire = 512,
  Stealer = 1024,
  Boar = 2048,
  Trap = 4096,
  Crusher = 8192,
};
FLAG_OPERATORS(DamageSource);

/// What a hit lands on, which decides how attackers and missiles bounce off.
enum class DamageSurface { Generic, Armored, Structure, Huge, Clone };
