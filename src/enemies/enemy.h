#pragma once

#include "enemies/enemy_type.h"
#include "engine/engine.h"
#include "monarch/controllable.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"
#include "units/damage_source.h"

class AnimationSync;
class Animator;
class Crown;
class Damageable;
class Mover;
class Portal;
class Rigidbody;
class SpriteRenderer;
class SpriteRendererFX;
enum class Stat;

struct EnemyData {
  bool isAttacking = false;
  bool shouldRetreat = false;
  uint32_t waveID = 0;
  WaveType waveType = WaveType::None;
  bool despawnOnLoad = false;
};

/// What all the creatures of the night share: their place in a wave, coming from and going back to a portal, being
/// frozen, and being driven by a monarch in disguise. The component is enabled only where there is world authority.
class Enemy : public Component,
              public IRPCable,
              public IAuthorityReq,
              public INetSpawnable,
              public IAnimReceiver,
              public IUnitControllable,
              public Persistent::IBehaviour {
 public:
  Color spawnOverlayColor;  ///< The portal's glow, in which it appears and vanishes.
  bool retreatAtDawn = false;
  bool usedForWaveSize = true;
  bool fightsAlone = true;  ///< Off for one that retreats when only its like are left.

  WaveType waveType = WaveType::None;
  uint32_t waveID = 0;
  float WaveCenter = 0.f;
  float distanceFromWaveCenter = 0.f;  ///< The centre's x minus its own.
  bool isAttacking = false;
  bool shouldRetreat = false;

  float unsignedDistanceFromWaveCenter() const { return std::abs(distanceFromWaveCenter); }
  /// From 1 to 2, so that stragglers catch up with their wave.
  float GetWaveSpeedMultiplier(float targetPos, WaveType type, float waveTargetOffset) const;
  /// Its run is over: it no longer counts for its wave, or as a danger.
  void AttackDone();

  virtual void HandleOnDayStart();
  virtual void OnFreeze(float freezeDuration, Color freezeColor);

  /// From the authority, when a monarch takes the unit over: his camera, and his controller, are pointed at it.
  void SendCameraFocusRequest(int playerId);
  void SendControllerRequest(int playerId);

  Ref<IUnitController> GetCurrentController() override { return _unitController; }
  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void ReleaseControl() override;

  void PassthroughAnimationSend(int animCode) override;

  void OnRemoteSpawn() override;
  void OnCreate() final;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// How long the portal's glow takes to cover a unit that leaves.
  static constexpr float VanishTime = 1.f;
  /// How long a unit with no portal to go to walks away before it vanishes.
  static constexpr float WanderOffTime = 8.f;

  /// The unit's own part of its creation.
  virtual void SetUp() = 0;

  bool ShouldPlayerControl() const { return bool(_unitController); }
  bool IsDead() const;
  /// Counts the kill and turns a driving monarch out.
  void CountDeath();
  static void Count(Stat stat, int change);
  void ReleaseDriver();
  /// Walks as a driving player steers.
  void Steer(int direction, float speed);

  /// Sets a trigger here and on the peer.
  void PlayTrigger(int trigger);
  void FlashSpawn();
  void BeginVanishing();
  int DirectionAwayFromCampfire() const;
  /// Lets a retreating unit through the walls.
  void PassThroughWalls(Ref<Collider> body);

  /// Puts out its fire, and keeps it from burning until it thaws or is spawned again.
  void MakeFireproof();
  /// Shows the frost for half of `duration` and loses it over the other half, fireproof unless told otherwise. Ends
  /// early at death.
  Task Thaw(float duration, Color color, float animatorSpeed = 0.f, bool fireproof = true);

  EnemyData BaseData() const;
  void ApplyBaseData(const EnemyData& data);
  /// Lets go of whatever it carries.
  virtual void DropCargo() {}

  Ref<IUnitController> _unitController;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Damageable> _damageable;
  Ref<Mover> _mover;
  Ref<Rigidbody> _rigidbody;
  Ref<SpriteRenderer> _spriteRenderer;
  Ref<SpriteRendererFX> _spriteFX;
  Color _defaultColor;

 private:
  Task DespawnOnLoadRoutine();
  void RecvOnFreeze(float duration, Color color) { OnFreeze(duration, color); }
  void RecvCameraFocusRequest(int playerId);
  void RecvControllerRequest(int playerId);

  DamageSource _vulnerabilityToFire = DamageSource::None;  ///< What MakeFireproof has taken away.

  HostCall<float, Color> _freezeCall{this, &Enemy::RecvOnFreeze};
  HostCall<int> _cameraFocusCall{this, &Enemy::RecvCameraFocusRequest};
  HostCall<int> _controllerCall{this, &Enemy::RecvControllerRequest};
};
