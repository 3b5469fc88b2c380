#pragma once

#include "common/units/scanner.h"
#include "engine/engine.h"

class Damageable;

// What the enemy's heavy hitters share: portals, the greed wall and the boss.

/// Calls `hit` for each monarch, citizen or wall that a great blow can hurt in a box of the striker's own space.
void StrikeBox(const SceneMember& striker, Vector2 corner, Vector2 oppositeCorner,
               FunctionRef<void(Ref<Damageable>)> hit);

/// Watches for whoever may attack a portal: crowned monarchs, knights, squires and archers.
Scanner MakeThreatScanner(Ref<SceneObject> observer, float range);
