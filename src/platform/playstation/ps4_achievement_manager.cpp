/*
 * Declares the trophy manager and its trophyServiceID field for reflection.
 */
#include "platform/playstation/ps4_achievement_manager.h"

REFLECT(PS4AchievementManager, Manager) { FIELD(trophyServiceID); }
