#pragma once

#include "economy/payable.h"
#include "economy/statues/statue_fires.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class Animator;
class FallingVolcanoRock;
class MainCamera;
class Sprite;

/// The hourglass of a doomed island. From the day the campfire is lit it counts down; coins buy more days. When it
/// runs out the statue cracks, endless night falls, and the volcano rains rocks.
class TimeStatue : public Payable, public Persistent::IBehaviour {
 public:
  enum class Status { CastleBuildLocked, Activated, Destroyed };

  /// Starts the cinematic that ends in the endless night.
  void OnTimeUp();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Status status = Status::CastleBuildLocked;
  int daysRemaining = 6;

  Ref<Sprite> cleanSprite;
  std::vector<Ref<SpriteRendererFX>> charges;
  Ref<SpriteRenderer> sandStream;
  Ref<SpriteRenderer> timerCharges;
  std::vector<Ref<Sprite>> chargeSprites;  ///< From one day up to the most that it can hold.
  Ref<AudioEmitter> activateSound, activeLoop, addTimeSound, timeFullSound, timeEmptySound, endlessNightMusic;

  Ref<FallingVolcanoRock> volcanoRockPrefab;
  float rockSpawnHeight = 7.5f;
  float chanceAroundPlayer = 0.6f;    ///< That a rock falls anywhere in the realm rather than near a monarch.
  float spawningDebrisChance = 0.5f;  ///< That a rock has trolls in it.

 private:
  void OnCastleBuilt();
  void OnDayEnd();
  void Restore(Status savedStatus, int savedDays);
  void SetAppearance();
  void SetTimerCharges();
  void FadeLoopOut();

  // The end of days, in time_statue_eruption.cpp.
  void CreateRoutines();
  void OnLoadTimeUp();
  void BeginEndlessNight();
  void BeginAshfall();
  Routine::Steps TimeUpRoutine();
  Routine::Steps ShowStatueCracking(Ref<MainCamera> cam);
  Routine::Steps PanAlongTheRealm(Ref<MainCamera> cam);
  Routine::Steps ReturnToTheMonarch(Ref<MainCamera> cam);
  Routine::Steps FallingDebrisRoutine();
  void DropRock(float x) const;

  HostCall<> _timeIsUpCall{this, &TimeStatue::OnTimeUp};

  ISkein<> _timeUpRoutine, _fallingDebrisRoutine;
  Ref<Animator> _animator;
  Ref<SpriteRenderer> _spriteRenderer;
  Ref<ParticleSystem> _ashParticles;
  Ref<AudioEmitter> _activeLoop;
  StatueFires _fires;
};

struct TimeStatueData {
  TimeStatue::Status status = TimeStatue::Status::CastleBuildLocked;
  int daysRemaining = 0;
};
