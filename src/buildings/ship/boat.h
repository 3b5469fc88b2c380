#pragma once

#include "buildings/ship/boat_state.h"
#include "citizens/jobs/workable.h"
#include "common/units/side.h"
#include "engine/animation/tween.h"
#include "net/sync/position_sync.h"
#include "saves/persistent.h"

class Animator;
class BoatPushPosition;
class BoatSailPosition;
class GuardSlot;
class Hermit;
class ParticleSystem;

struct BoatData {
  BoatState state = BoatState::Pushing;
  bool summonedPassengers = false;
};

/// The ship that ends a stay on an island. Workers push it to the sail position, the bell calls a crew aboard, and it
/// sails when the monarch pays. As a place of work, it is how workers come aboard. The host moves it.
class Boat : public Workable, public Persistent::IBehaviour, public IAuthorityReq, public IPosSyncListener {
  REFLECTED

 public:
  using State = BoatState;

  /// The ends of the deck, in the space of `body`.
  static constexpr Vector3 DeckLeft{-1.25f, 0.71875f, 0.001f};
  static constexpr Vector3 DeckRight{1.5f, 0.71875f, 0.005f};

  static Vector3 GetRandomDeckPosition();
  /// Only some challenges let them come.
  static bool CanPikemenAndFarmersBeSummonedToBoat();

  void OnBoatSummonBellRang();
  void SailAway(Ref<Player> player);

  bool JobAvailable() const override;
  int GetMaxActors() const override { return maxWorkers; }
  float GetJobOffset(Ref<Worker>) const override { return DeckLeft.x; }
  WorkAnimation GetWorkAnimation() const override { return WorkAnimation::None; }
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void HandleAuthorityChange(bool newAuthorityState) override;
  void OnPositionUpdated(float diff) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  float waterHeight = -0.71875f;
  float pushSpeed = 0.2f;  ///< For each worker.
  float forestSpeedMultiplier = 0.6f;
  float sailSpeed = 0.7f;
  Vector3 playerPosition{1.40625f, 0.71875f, 0.001f};
  int maxWorkers = 3, maxKnights = 3, maxPikemen = 3, maxFarmers = 3;  ///< Squires count as knights.

  Ref<SceneObject> body;  ///< The parent of all who are aboard.
  Ref<Animator> sail, sailReflection;
  Ref<ParticleSystem> bowWaves, waves;
  Ref<SceneObject> fishPrefab;
  float fishSpawnTime = 8.f;
  Ref<AudioEmitter> floatSound, sailSound, splashSound;

  State state = State::Pushing;
  Side side = Side::Right;
  Ref<BoatSailPosition> sailPosition;
  bool HasSummonedPassengers = false;
  bool ShouldBlockSaving = false;

  // Who is aboard. Passengers enter themselves.
  std::vector<int> numArchers, numWorkers;  ///< An entry each, with bit 0 set for one who carries a shield.
  std::vector<int> knightCoinCounts, squireCoinCounts;
  int numFarmers = 0, numPikemen = 0, numKnights = 0, numSquires = 0;
  std::vector<Ref<Hermit>> incomingHermits;
  std::vector<Ref<GuardSlot>> guardSlots;

 private:
  bool FindSailPosition();
  void FaceSailPosition();
  void UpdatePushing();
  void UpdateSailing();
  void UpdateFish();
  void SpawnFish();

  // The crew, in boat_passengers.cpp.
  bool HasRoomForWorker() const { return std::ssize(numWorkers) < maxWorkers; }
  void SummonKnights();
  /// False when a post is left empty.
  bool BoardArchers();
  void BoardMonarch(Ref<Player> player, Vector3 place);
  void CallCompanions();
  bool IsCrewComplete() const;
  void EmbarkAgain();

  std::vector<Ref<BoatPushPosition>> _pushPositions;
  LayerMask _forestLayer;
  float _speed = 0.f;
  float _fishSpawnTimer = 0.f;
  Ref<AudioEmitter> _floatSoundEmitter;
  Tween _tweener;  ///< It settles into the water.
};
