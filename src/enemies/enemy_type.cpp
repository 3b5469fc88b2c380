/*
 * Gives the values of both enums their names, in order of declaration.
 */
#include "enemies/enemy_type.h"

#include "engine/engine.h"

ENUM_NAMES(EnemyType, TrollWeak, TrollMedium, ToughTroll, Ogre, Squid, Boss, KillerBoss, Stealer, BossWithStealer,
           GauntletBoss, Crusher);
ENUM_NAMES(WaveType, None, Regular, BossWave, Recovery, Retaliation, PortalDefence);
