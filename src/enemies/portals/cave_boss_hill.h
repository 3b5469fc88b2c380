#pragma once

#include "enemies/waves/enemy_blueprint.h"
#include "engine/engine.h"

/// The mound at a cave's far end. Once the nests are gone the assault makes it heave, and each heave sends one of the
/// greed down from it.
class CaveBossHill : public Component {
 public:
  EnemyBlueprint blueprint;

  /// The moment of its spawn clip. Only the host sends anyone.
  void OnAnimSpawn();
};
