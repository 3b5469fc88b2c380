#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "enemies/enemy.h"
#include "enemies/pushable.h"

class AudioEmitter;
class Boulder;
class CrownStealer;
class Troll;

struct BossData : EnemyData {
  bool hasReachedCenter = false;
  int level = 0;
  bool stealerPresent = true;
};

/// The giant of a boss night. It bashes walls, vomits trolls, throws boulders back and may carry a crown stealer.
/// Its armour comes in levels, and falls off as it loses hit points.
class Boss : public Enemy, public IPushable {
 public:
  enum class State { Chase, Bash, Puke, Throw, ThrowStealer, Retreat };

  struct LevelInfo {
    int hitPoints = 90;  ///< The most that it has at this level.
    int hitDamage = 5;
    int wallHitDamage = 22;
    FloatRange throwForce{4.f, 7.f};
    bool hasMask = false;  ///< Then the trolls it vomits are tough.
    bool hasGauntlets = false;
  };

  std::vector<LevelInfo> levelInfos;  ///< By rising hit points.
  int level = 0;
  float walkSpeed = 1.f;  ///< Doubled on the way to the realm.
  float retreatSpeed = 2.f;
  FloatRange stunRecoveryTime{1.f, 2.f};
  // What its armour level gives it now.
  FloatRange throwForce{3.f, 4.f};
  int hitDamage = 0;
  int wallHitDamage = 0;
  Rect hitBox;
  Ref<Collider> physicalCollider;
  Ref<SceneObject> hand;

  Ref<Troll> trollPrefab;
  float pukePlayerRange = 8.f;
  float pukeCooldown = 20.f;
  int pukeAmount = 3;
  FloatRange pukeOffset{0.8f, 1.2f};

  Ref<SceneObject> crownStealerVisualObject;
  Ref<CrownStealer> crownStealerPrefab;

  Ref<SpriteRenderer> mask;
  Ref<SceneObject> maskPosition;
  Ref<Rigidbody> droppableMaskPrefab;
  Vector2 maskThrowForce{5.f, 4.f};
  float angVelocity = -500.f;
  Ref<SpriteRenderer> gauntlet;
  Ref<SceneObject> gauntletPos1;
  Ref<SceneObject> gauntletPos2;
  Ref<Rigidbody> gauntletPrefab;
  Vector2 gauntletThrowForce{5.f, 4.f};
  float gauntletThrowAngVel = -500.f;

  // For a driving player, who taps to bash and holds to vomit.
  float bashCooldown = 0.f;
  float pukeButtonHoldDuration = 0.f;
  float playerPukeCooldown = 0.f;

  Ref<AudioEmitter> bashLeftSound;
  Ref<AudioEmitter> bashRightSound;
  Ref<AudioEmitter> throwSound;
  Ref<AudioEmitter> pukeSound;

  const LevelInfo& CurrentLevel() const { return levelInfos.at(level); }
  int GetLevelForHitPoints(int hitPoints) const;
  /// Gives it the full hit points of that level.
  void SetStartingLevel(int newLevel);
  /// With `shouldReact` the armour that it loses is seen to fly off.
  void ChangeLevel(int newLevel, bool shouldReact, bool force);
  /// The mask, and the pair of gauntlets, fly off.
  void RemoveMask();
  void RemoveGauntlet();

  void OnAnimBashImpact();
  void OnAnimBoulderRelease();
  void InitCrownstealer();

  void OnFreeze(float freezeDuration, Color freezeColor) override;
  void OnPush(Vector2 velocity) override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnRemoteSpawn() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  /// What the next frame does about the level, which follows the hit points.
  enum class LevelUpdateType { None, Forced, Reactive };

  void SetUp() override;
  void BuildStateMachine();
  bool CarriesStealer() const;
  void ShowStealer(bool shown);
  /// A target for a bash in reach; with `checkCrownstealer`, none while it carries a stealer.
  bool CheckBash(bool checkCrownstealer);
  bool ShouldThrowStealer();
  bool ShouldPuke();
  bool ShouldThrow();

  StateMachine::Steps ChaseSteps();
  void ThrowPunch();
  Task PukeTrolls();
  StateMachine::Steps BashSteps();
  StateMachine::Steps ThrowSteps();
  StateMachine::Steps PukeSteps();
  StateMachine::Steps ThrowStealerSteps();
  StateMachine::Steps RetreatSteps();
  Task Freeze(float duration, Color color);
  Task WaitForCrownstealer();

  void ShowPunch(bool left);
  void Shed(Ref<Rigidbody> prefab, Ref<SceneObject> from, Vector2 velocity, float spin);
  void HandleOnReceiveDamage();
  void HandleOnDeath();
  void OnCrownstealerSpawned(Ref<SceneObject> stealer) { netSpawnedCrownstealer = stealer; }
  void RecvLevelChange(int newLevel, bool shouldReact, bool force);
  void RecvResetCrownStealerState() { ShowStealer(true); }

  StateMachine _fsm;
  Scanner _bashScanner;
  Scanner _playerScanner;
  Scanner _boulderScanner;
  Ref<Boulder> _collidingBoulder;
  Ref<SceneObject> netSpawnedCrownstealer;

  LevelUpdateType _levelUpdateType = LevelUpdateType::None;
  bool _hasReachedCenter = false;
  bool _doLeftPunch = false;
  bool _pukeNow = false;
  bool _isPuking = false;
  bool _downKeyPressed = false;
  float _pukeButtonTimer = 0.f;
  float _nextBashTime = 0.f;
  float _nextPukeTime = 0.f;
  float _debuffMulitiplayer = 1.f;  ///< Frost slows a boss instead of stopping it.
  float _waveTargetOffset = 0.f;
  float _personalStunRecoveryTime = 0.f;
  float _pushForceMultiplier = 1.f;

  HostCall<int, bool, bool> _levelChangeCall{this, &Boss::RecvLevelChange};
  HostCall<> _resetStealerCall{this, &Boss::RecvResetCrownStealerState};
};
