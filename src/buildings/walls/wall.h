#pragma once

#include "citizens/jobs/workable.h"
#include "net/rpcable.h"

class Damageable;
class DebrisGroup;
class ParticleSystem;
class PayableUpgrade;
class SpriteRenderer;
class WorkableBuilding;
enum class TechnologyAge;

/// One level of a wall. It crumbles as it is hurt, is mended by day, and leaves a wreck that can be rebuilt. Its hit
/// points are kept, saved and mirrored by its Damageable.
class Wall : public Workable, public IRPCable {
 public:
  /// Finished, and sound enough for the realm to count it as its border.
  bool isIntact() const;
  /// More than it was built with while the Worker deity is active.
  int GetTotalMaxHitPoints() const;
  /// The host passes -1, and tells the client the net id of the wreck.
  void DestroyWall(int nextObjectNetId);
  void UpdateInvunerableState();

  bool JobAvailable() const override;
  int GetMaxActors() const override { return 2; }
  int GetJobPriority() const override;
  float GetJobOffset(Ref<Worker>) const override { return -0.5f; }
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// A cheat: walls keep their full hit points.
  static inline bool InvunerableWalls = false;

  int level = 0;
  TechnologyAge wallEraLevel{};
  int repairRate = 1;  ///< Hit points a work step.
  int repairRateAboveMax = 1;
  float bonusHitPointsMultiplier = 1.8f;
  float minimumIntactHitPoints = 0.75f;  ///< As a share of those it was built with.

  Ref<DebrisGroup> debrisPrefab;
  Ref<SceneObject> wreckPrefab;
  Ref<ParticleSystem> sparklesPrefab;  ///< Shown while it holds more than half of the deity's bonus.

  bool isHornUpgrade = false;

 private:
  void OfferRepairIfNeeded();
  void UpdateGraphics();
  Ref<SceneObject> CreateWreck() const;
  void OnReceiveDamage();
  void OnDeath();
  /// A wall counts as intact only once it stands: the realm looks again at its borders when the site is finished.
  void OnBuilt();
  void OnUpgraded();
  Task UpdateInvunerable();

  HostCall<int> _destroyedCall{this, &Wall::DestroyWall};

  Ref<SpriteRenderer> _spriteRenderer;
  Ref<Damageable> _damageable;
  Ref<PayableUpgrade> _payableUpgrade;
  Ref<WorkableBuilding> _workableBuilding;
  Ref<DebrisGroup> _debrisGroup;
  Ref<ParticleSystem> _sparkles;

  bool destructionHandled = false;  ///< It fell, as opposed to being replaced.
  bool fullyRepaired = true;        ///< So that the realm hears only once of each breach.
  TaskHandle invunerableWallsRoutine;
};
