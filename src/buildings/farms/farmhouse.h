#pragma once

#include "common/units/side.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class Farmland;
class ParticleSystem;
class StableKeeper;
class Steed;
enum class SteedType;

struct FarmhouseData {
  PersistentLink leftSeed;
  PersistentLink rightSeed;
};

/// Owns a row of fields to each side, which it sows and extends as far as it may. As a stable it also gathers the
/// realm's free steeds, for the monarch to choose from.
class Farmhouse : public Component, public Persistent::IBehaviour {
 public:
  // Fields add and remove themselves.
  void AddFarmland(Ref<Farmland> farmland);
  void RemoveFarmland(Ref<Farmland> farmland);
  /// More while the Farmer deity is active.
  int CurrentMaxFarmlands() const;
  bool CanSpawnNewFarmland() const { return std::ssize(farmlands) < CurrentMaxFarmlands(); }
  bool HasTooManyFarmlands() const { return std::ssize(farmlands) > CurrentMaxFarmlands(); }

  // The stable, in farmhouse_stable.cpp.
  int GetMaxSteeds() const { return useStableKeepers ? int(stableKeepers.size()) : maxNumSteeds; }
  bool CanAddSteed() const { return std::ssize(stabledSteeds) < GetMaxSteeds(); }
  void AddSteed(Ref<Steed> steed);
  void RemoveSteed(Ref<Steed> steed) { std::erase(stabledSteeds, steed); }

  bool CanAddStableKeeper() const { return useStableKeepers && std::ssize(stableKeepers) < maxNumSteeds; }
  void AddStableKeeper(Ref<StableKeeper> keeper);
  /// A steed goes free if that leaves one too many.
  void RemoveStableKeeper(Ref<StableKeeper> keeper);
  /// Takes on the nearest keeper who has no stable.
  bool TryFetchStableKeeper();
  /// The stable's shop offers only as many tools as it lacks keepers.
  void UpdateItemLimit();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  int level = 0;               ///< In its chain of upgrades. From 2 on it shelters farmers at night.
  float updateInterval = 0.f;  ///< Seconds between attempts to sow.
  int maxFarmlands = 0;
  int farmerStatueExtraFarmlands = 0;
  float leftSeedOffset = 0.f, rightSeedOffset = 0.f;  ///< Where the first field of each row lies.
  Ref<SceneObject> wheel;
  Ref<ParticleSystem> sparkles;

  bool isStable = false;
  bool useStableKeepers = false;  ///< Each steed needs a keeper.
  int maxNumSteeds = 2;
  int stabledSteedCost = 3;
  float stableMinX = 0.f, stableMaxX = 0.f;  ///< The paddock, from the house.

  std::vector<Ref<Farmland>> farmlands;
  std::vector<Ref<Steed>> stabledSteeds;
  std::vector<Ref<StableKeeper>> stableKeepers;

 private:
  Task CheckSeeds();
  void Sow(Side side);
  void TakeSeed(Ref<Farmland> field, Side side);
  void OnUpgraded(Ref<SceneObject> nextHouse);

  void CreateSteedGathering();
  Routine::Steps SteedGathering();
  void StableFreeSteeds();
  void StableAbsentSteeds();
  void SpawnStabledSteed(SteedType type);

  Sided<Ref<Farmland>> _seeds;  ///< The first field of each row.
  /// The sowing, which ends whenever the house is hidden, as it is behind its scaffolding while it is being built.
  TaskHandle _sowing;
  bool _hasStarted = false;
  bool transferringFarmlandRefs = false;  ///< The rows are being handed to the next level.
  ISkein<> steedGathering;
};
