#pragma once

#include "citizens/jobs/forageable.h"
#include "common/units/ranges.h"
#include "routine/handles.h"

class ParticleSystem;
class PayableBush;

struct ForageableBushData {
  int hp = 0;
  bool marked = false;
  bool berriesHarvested = false;
};

/// One cluster of berries on a bush. Once paid for, farmers pick it bare; it then drops coins, and later grows back.
class ForageableBush : public Forageable {
 public:
  void MarkForForaging();
  bool hasBerries() const { return !berriesHarvested; }
  /// Follows the host.
  void UpdateBerriesState(bool status);
  void ResetBerries();
  void ClearBerries();

  // The bush saves its clusters.
  ForageableBushData GetData() const { return {berryHP, forageMarked, berriesHarvested}; }
  void ApplyData(const ForageableBushData& data);

  bool JobAvailable() const override { return berryHP > 0 && forageMarked && activeInHierarchy(); }
  bool OnJobFinish(Ref<Farmer> actor) override;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  IntRange hpRange;    ///< Visits that it takes.
  IntRange coinYield;  ///< It drops one coin more than this.
  Vector2 coinDropForce{0.f};
  Vector3 coinDropOffset{0.f};
  FloatRange berryRespawnInterval;
  Ref<ParticleSystem> sparklesPrefab;

 private:
  void GrowBerries();
  void ShowBerries(bool shown);
  void UpdateSparkles();
  Routine::Steps SpawnCoins();

  Ref<PayableBush> parentBushRef;
  Ref<ParticleSystem> _sparkles;
  ISkein<> _spawnCoins;

  int berryHP = 0;
  bool forageMarked = false;
  bool berriesHarvested = false;
  bool setupBySaveData = false;
  float timeBerriesHarvested = -1.f;
  float _respawnTime = 0.f;
};
