#pragma once

#include "common/units/scanner.h"
#include "engine/engine.h"
#include "routine/handles.h"

/// A living barrier of the enemy that lashes out at monarchs and soldiers on either side.
class GreedWall : public Component {
 public:
  float attackTriggerRange = 2.f;
  float attackCooldown = 1.f;
  float attackRange = 1.f;
  int hitDamage = 5;
  Vector2 force{};

  /// The lash of its attack animation lands.
  void OnAttack();

  void OnStart() override;

 private:
  Routine::Steps AttackBehaviour();

  Scanner _threatScanner;
};
