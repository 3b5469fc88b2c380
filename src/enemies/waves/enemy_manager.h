#pragma once

#include "common/scene/manager.h"
#include "common/units/side.h"
#include "enemies/waves/enemy_blueprint.h"
#include "saves/persistent.h"

class AudioEmitter;
class BlenderState;
class Portal;
class Wave;

struct EnemyManagerData {
  int numRetaliationWavesSpawned = 0;
  int retaliationsQueued = 0;
  float retaliationCountdown = 0.f;
  uint32_t nextWaveID = 0;
  bool isEndlessNight = false;
  bool isRedMoon = false;
  bool isDarkness = false;
};

/// The manager of the night. It knows every enemy, sizes waves and hands them to portals (enemy_manager.cpp), and runs
/// the nights that are not ordinary: retaliation, the red moon, and the clock standing still (enemy_manager_night.cpp).
class EnemyManager : public Manager, public Persistent::IBehaviour {
 public:
  Ref<Enemy> trollPrefab;
  Ref<Enemy> squidPrefab;
  Ref<Enemy> bossPrefab;
  Ref<Enemy> bossWithStealerPrefab;
  Ref<Enemy> stealerPrefab;
  Ref<Enemy> crusherPrefab;
  Ref<Wave> debugWave;
  float retaliationDelayHours = 2.f;
  float safeBorderDistance = 20.f;  ///< An attacker this near the borders is a danger.
  float dangerCheckCooldown = 10.f;
  Ref<AudioEmitter> enemiesSpawnedSound;
  Ref<AudioEmitter> crownstealerSpawnedSound;

  float difficultyMultiplier = 1.f;
  bool isEndlessNight = false;
  bool isRedMoon = false;
  bool isDarkness = false;
  /// By EnemyType.
  std::array<int, EnemyTypeCount> spawnedToday{};
  std::array<int, EnemyTypeCount> spawnedYesterday{};

  /// Just before a wave is queued at that portal.
  Event<Ref<Portal>> OnEnemiesSpawned;
  Event<> OnPauseTime;
  Event<> OnResumeTime;
  Event<> OnRedMoonStart;

  const OrderedSet<Ref<Enemy>>& AllEnemies() const { return _enemies; }
  bool AnyActiveIndependentEnemies() const { return !_independentEnemies.empty(); }
  void AddEnemy(Ref<Enemy> enemy);
  void RemoveEnemy(Ref<Enemy> enemy);
  /// Turns every enemy back.
  void Retreat();

  Ref<Enemy> GetPrefab(EnemyType enemyType) const;
  /// `multiplierDay` is the day on the ramp that eases a reign into a new island.
  std::vector<EnemyBlueprint> GetEnemies(Ref<Wave> wave, int targetDay, int multiplierDay,
                                         int daysOnCurrentIsland) const;
  /// One kind's share of a wave: the curve at `targetDay` times `multiplier`, halves to even.
  void AddEnemies(EnemyType type, const Curve& curve, int targetDay, float multiplier,
                  std::vector<EnemyBlueprint>& list) const;
  /// Queues the wave at that side's nearest portal. False when the portal cannot take it.
  bool SpawnWave(Ref<Wave> wave, int targetDay, int multiplierDay, int daysOnCurrentIsland, Side side);
  /// Holds that portal open, as a warning of the wave to come.
  void OpenPortal(Side side);
  void SpawnWaveImmediate(Ref<Wave> wave);
  void SpawnDebugWave() { SpawnWaveImmediate(debugWave); }
  /// In game hours, from there to the realm's border.
  float GetWaveTravelTime(Ref<Wave> wave, float spawnPosition, int targetDay) const;
  float GetSlowestInWave(Ref<Wave> wave, int targetDay) const;

  bool isDangerous() const { return _enemiesAttacking || _retaliationsQueued > 0; }
  bool ShouldPauseTime(float currentTime, float pauseRedMoonAt) const;
  std::string GetOutput() const;
  void PortalDestroyed(Ref<Portal> portal);
  Ref<Wave> currentRetaliationWave() const;
  void StartEndlessNight();
  void StopEndlessNight();
  void StartDarkness();
  void ClearDarkness();
  /// It rises in the evening. Nothing happens if it has been started already.
  void StartRedMoon();
  void ClearRedMoon();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void Init() override;
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float MultiplierFor(const Wave& wave, int multiplierDay) const;
  void AnnounceWave(const Wave& wave, const std::vector<EnemyBlueprint>& enemies);

  // What the host tells a client of its night
  void RecvRedMoonStart();
  void RecvRedMoonEnd();
  void RecvDarknessStart();
  void RecvDarknessEnd();
  void RecvCrownstealerSpawn();
  void UpdateWavePositions();
  void OnDayFlip();

  void InitNightEvents();
  void OnDayStart();
  void OnBecameSafe();
  void RecordFallenPortal(Ref<Portal> portal) const;
  void PlanRetaliation();
  void ResetRetaliationCountdown();
  void PickRetaliationSide();
  void UpdateRetaliation();
  void SpawnRetaliation();
  void CheckDanger();
  void ResumeTheClock();
  Task RaiseRedMoon();
  Task RestoreMoon();

  OrderedSet<Ref<Enemy>> _enemies;
  OrderedSet<Ref<Enemy>> _independentEnemies;
  uint32_t _nextWaveID = 0;
  float _updateWavePositionCountdown = 0.f;

  bool _enemiesAttacking = false;    ///< As of the last check, or since a new enemy appeared.
  bool _hasStoppedTheClock = false;  ///< Until the danger that stood it is gone.
  float nextCheckDangerTime = 0.f;
  int _retaliationsQueued = 0;
  float _retaliationCountdown = 0.f;
  std::optional<Side> _nextRetaliation;
  int _numRetaliationWavesSpawned = 0;
  int endlessNightWaveNum = 0;

  Ref<BlenderState> redMoon;
  Ref<BlenderState> darkness;
  bool _hasRedMoonRisen = false;                     ///< Until then a safe morning does not call it off.
  std::optional<TaskHandle> _redMoonStartCoroutine;  ///< Set from the red moon's start until it is cleared.
};
