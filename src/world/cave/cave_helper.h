#pragma once

#include "common/scene/manager.h"
#include "world/cave/sided_cave_data.h"

/// Ties together the caves at the island's ends: where they are, who is inside, and how their assaults stand.
class CaveHelper : public Manager {
  REFLECTED

 public:
  // The two sides
  SidedCaveData& GetData(Side side) { return sidedCaveData[side]; }
  SidedCaveData& GetData(const SceneMember& standingThere) { return GetData(SideOf(standingThere.x())); }
  /// The left side while its cave stands, else the right.
  SidedCaveData& GetAnyGoodData();
  Ref<Bomb> Getbomb(Side side) const { return sidedCaveData[side].bomb; }
  bool AreAllCavesDestroyed() const;
  bool IsPositionNearCave(float testPos, float allowance) const;
  bool IsPositionInCave(float xPos) const;

  // The assault
  Ref<BombablePortal> CurrentlyBombingPortal() const;
  std::optional<Side> GetCurrentlyTraversingSide() const;
  /// Some assault has got as far as the cave.
  bool IsInCave() const;
  /// The monarch is inside.
  bool InCave() const { return _isInCave; }
  bool InCaveSequence() const;
  bool ShouldBlockSaving() const;

  /// The monarch has passed through the cave's mouth.
  void SetInCave(Side side, bool inCave);
  void StateChange(Side side, CaveState oldState, CaveState newState);
  Ref<Formation> SpawnFormation(Side side);
  void DestroyFormation(Side side);
  void OnLoss(bool inCave);
  /// An enemy has taken the crown during an assault.
  void LoseInCave();

  // Two skull caves destroyed in quick succession
  void StartCursedCrownTimeWindow();
  void IncrementCliffPortalStat();
  void DecrementCliffPortalStat();

  void RegisterCaveEnemySpawner(Ref<CaveEnemySpawner> spawner);
  void UnregisterCaveEnemySpawner(Ref<CaveEnemySpawner> spawner);
  void AddCaveHider(Ref<CaveHider> hider);
  void RemoveCaveHider(Ref<CaveHider> hider);

  void Init() override;

  std::vector<Ref<ICliffPortalStateListener>> stateListeners;
  Sided<SidedCaveData> sidedCaveData;

  Ref<Formation> formationPrefab;
  float formationSpawnerAvoidanceRange = 5.f;

 private:
  bool EitherSide(FunctionRef<bool(const SidedCaveData&)> test) const;

  float _cursedCrownPortalsTimer = 0.f;
  bool _isInCave = false;
};
