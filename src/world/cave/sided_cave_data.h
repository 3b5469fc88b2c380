#pragma once

#include "common/units/side.h"
#include "enemies/portals/cave_state.h"

class Animator;
class Bomb;
class BombablePortal;
class CaveEnemySpawner;
class CaveHider;
class CliffPortalState;
class Formation;

/// All that belongs to the cave on one side of the island. The pieces enter themselves as they appear.
class SidedCaveData {
 public:
  /// A side without a cave counts as destroyed.
  bool IsDestroyed() const;
  bool CanBuildbomb() const { return !IsDestroyed() && !bomb; }
  CaveState CurrentState() const;

  Ref<SceneObject> FindSidedTaggedObject(std::string_view tag) const;
  Ref<Animator> BossHillAnimator() const;
  bool IsRetreatToCavePossible() { return bool(RetreatPoint()); }
  float RetreatXPosition() { return RetreatPoint()->x(); }

  /// The living spawner that the bomb comes to first.
  Ref<CaveEnemySpawner> NextSpawner() const { return spawnerList.empty() ? nullptr : spawnerList.front(); }
  void SortSpawners();
  /// Keeps the escort short of the next spawner.
  void RefreshFormationRange();

  Side thisSide = Side::Left;
  Ref<BombablePortal> bombablePortal;
  Ref<Bomb> bomb;
  Ref<CliffPortalState> state;
  Ref<Formation> SpawnedFormation;
  std::vector<Ref<CaveEnemySpawner>> spawnerList;
  std::vector<Ref<CaveHider>> hiders;

 private:
  Ref<SceneObject> RetreatPoint();

  Ref<SceneObject> retreatGO;
};
