#pragma once

#include "common/units/ranges.h"
#include "economy/payable.h"
#include "monarch/player_types.h"
#include "monarch/steeds/steed_type.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class AnimationSync;
class Animator;
class AudioEmitter;
class CloneRulerAbilityBehaviour;
class Damageable;
class Farmhouse;
class ManualAttackObject;
class Mover;
class ParticleSystem;
class Rider;
class Rigidbody;
class SpriteRenderer;
class SpriteRendererFX;
class SteedAbility;

struct SteedData {
  SteedType steedType = SteedType::INVALID;
  SteedMode mode = SteedMode::Free;
  float homePosition = 0.f;
  bool hasBeenRidden = false;
  int price = 0;
};

/// A mount. Ridden, it gives its monarch speed, stamina and perhaps an attack; unridden, it grazes about its home or
/// its stable, and whoever pays its price swaps onto it.
///
/// Split by topic: steed.cpp (modes, figures, saves), steed_grazing.cpp (meals, idling, stables, payment),
/// steed_attacks.cpp and steed_sounds.cpp.
class Steed : public Payable, public IAnimReceiver, public Persistent::IBehaviour {
 public:
  using SteedType = ::SteedType;
  using Mode = SteedMode;
  using SteedPosition = ::SteedPosition;
  using SteedStatus = ::SteedStatus;
  /// What a spit does when `maxNumberOfSpit` objects are out already.
  enum class SpitOverwriteProtocol { None, Replace, Ignore };

  /// The price of a steed that the realm already owns.
  static constexpr int TamedPrice = 3;

  /// A price from the peer; throws BadMessage for one that no payable can have.
  static int CheckedPrice(int price);

  SteedType steedType = SteedType::P1Default;
  bool attractsDeer = false;
  bool disableSteedSwitching = false;
  bool blockClientPayment = false;  ///< On a client, until the host has released the steed.
  bool hasBirthAnim = false;
  float wanderRange = 0.f;

  // Speed and stamina. Stamina runs from 0 to 1, so a drain is a negative rate.
  float walkSpeed = 0.f;
  float runSpeed = 0.f;
  float forestSpeedMultiplier = 1.f;
  float walkStaminaRate = 0.f;
  float runStaminaRate = 0.f;
  float standStaminaRate = 0.f;
  float reserveStamina = 0.f;  ///< The second wind that a spent steed may get.
  float reserveProbability = 0.f;
  float tiredDuration = 0.f;
  float rearingCooldown = 0.f;
  float rearingDuration = 0.f;

  // Meals. A well-fed steed gallops for free.
  bool canEat = true;
  bool onlyEatsAtNight = false;
  GroundType eatGroundTypes = GroundType::Grass;
  float eatDelay = 0.f;             ///< Of standing still.
  float eatFullStaminaDelay = 0.f;  ///< Since the last meal began.
  float eatDuration = 0.f;
  float eatAmbientThreshold = 0.f;
  float wellFedDuration = 0.f;
  int dropCoinsWhenEating = 0;
  float dropCoinsChance = 0.5f;  ///< After pawing the ground with no field near.
  Vector2 dropCoinOffset{-0.6f, 0.4f};
  int empowerFarmlandRange = 5;
  Ref<SceneObject> empowerPosition;
  Ref<SceneObject> empowerDirtPrefab;

  // Attacks. What one does is decided by the events of the steed's clips.
  float abilityCooldown = 15.f;  ///< Of dropping coins and of inspiring.
  bool attacksWhileRunning = false;
  Rect hitBox;
  int attackDamage = 0;
  float attackStaminaCost = 0.f;
  float attackRange = 5.f;
  bool hasManualAttack = false;
  float manualAttackStaminaCost = 0.5f;
  float manualAttackTime = -1.f;
  Vector2 manualAttackJumpVelocity{};
  FloatRange pushForceRangeX;
  FloatRange pushForceRangeY;
  bool canSpit = false;
  Ref<SceneObject> damagingAreaPrefab;
  Vector3 spitOffset{};
  float spitCooldown = 0.f;
  float spitAnimationPause = 0.f;
  int maxNumberOfSpit = 0;
  SpitOverwriteProtocol spitOverwriteProtocol = SpitOverwriteProtocol::None;
  bool inspireCitizens = false;
  float inspiredDuration = 0.f;
  float inspiredRange = 0.f;

  // Looks.
  Color coatColor = Color::white;
  Color maneColor = Color::white;
  bool recolorToCoatOfArms = false;
  Vector3 riderOffset{0.f, 0.f, -0.001f};
  Vector3 playerSteedOffset{0.f, 0.f, 0.001f};
  Ref<SceneObject> reins;
  Ref<SceneObject> frontFoot;
  Ref<SceneObject> backFoot;
  Ref<SceneObject> brakeDust;
  Ref<SceneObject> stepDustPrefab;
  Ref<SceneObject> footSparklesPrefab;
  Ref<Animator> breathPuff;
  Ref<Animator> inspireAnimator;
  Ref<Animator> hierarchyAnimator;
  Ref<SpriteRendererFX> crownlessRecolourable;
  std::vector<Ref<SpriteRendererFX>> additionalSpriteRenderers;

  // Sounds. "VO" is the animal's voice.
  Ref<AudioEmitter> walkSound, walkSoundSoft, walkSoundFree, walkMovementSound, walkExtraSound, walkVOSound;
  Ref<AudioEmitter> gallopSound, gallopMovementSound, gallopExtraSound, gallopVOSound;
  Ref<AudioEmitter> idleMovementSound, idleVOSound, headshakeSound, puffSound, rearSound, rearFeetSound;
  Ref<AudioEmitter> eatSound, eatVOSound, abilitySound, inspireSound, inspireCooldownSound;
  float walkVOChance = 0.f;
  float gallopVOChance = 0.f;
  float idleVOChance = 0.f;
  float eatSoundFadeOutTime = 0.01f;

  Ref<Player> rider;
  float stamina = 1.f;
  float tiredTimer = 0.f;
  float wellFedTimer = -1.f;
  float nextSpitTime = 0.f;  ///< For manual attacks too.
  bool isManualAttackInProgress = false;
  Ref<CloneRulerAbilityBehaviour> clone;  ///< A ruler's double, which mirrors what the steed does.
  Ref<SceneObject> passenger;             ///< The seat of a hermit.
  Ref<Rider> activeRider;
  Ref<Animator> animator;
  Ref<Persistent> persistent;

  Event<Ref<Steed>> OnPlayerRides;

  Mode CurrentMode() const { return _mode; }
  void SetMode(Mode newMode, Ref<Player> riderRef = nullptr);
  bool IsWolf() const { return steedType == SteedType::P1Wolf || steedType == SteedType::P2Wolf; }
  bool IsGriffin() const { return steedType == SteedType::P1Griffin || steedType == SteedType::P2Griffin; }
  bool HasLocalRider() const;
  /// Gives the steed its type's fixed net id, by which both peers' copies find each other. False without a stamp.
  bool RegisterWithFixedId();

  Ref<SpriteRendererFX> spriteFX() const { return _spriteFX; }
  void SetActiveRiderVisual(RulerModel model);
  void ClearRiderVisual();
  void ForceGallopAnimation();
  void SetStand();
  bool puffActive() const { return _puffActive; }
  void setPuffActive(bool active);
  bool footSparklesActive() const { return _footSparklesActive; }
  void setFootSparklesActive(bool active);

  /// A steed fresh from its shrine stands still for at least this long.
  void OnBirth(float idleDelayTime);
  void OnBirthFinished();

  void BecomeTired();
  void SetGroundType(GroundType groundType);
  void Eat();
  void EatingDone();

  Ref<Farmhouse> GetClosestStableWithRoom() const;
  void AssignToClosestStable(float maxDistance);
  /// The steed is now on offer in a stable at this price.
  void Stable(int newPrice);
  void LeaveStable();
  void StopIdle();
  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  bool IsSpitReady() const { return canSpit && HasWindToAttack(); }
  bool IsManualAttackReady() const { return (inspireCitizens || hasManualAttack) && HasWindToAttack(); }
  void Rear();
  void Spit();
  void ManualAttack();
  void InspireCitizens();
  Ref<SceneObject> SpawnDamagingArea(Ref<SceneObject> pointOfSpawn);
  void DespawnAllManualAttackObjects();
  void SetImmobile(float duration);

  /// Sets a trigger here and, for a local rider, on the peer.
  void PlayTrigger(int trigger);
  void SetAnimation(int animCode) override;
  void PassthroughAnimationSend(int animCode) override;
  /// At the steed; a local rider hears it without distance.
  Ref<AudioEmitter> PlaySound(Ref<AudioEmitter> sound) const;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 protected:
  void OnSelect() override { _canPay = true; }
  void OnDeselect(Ref<Player>) override { _canPay = false; }

 private:
  REFLECTED;

  /// The sounds of one gait that are playing.
  struct GaitSounds {
    /// The steps stop at once; the jingle of the trappings takes `trappingsFade`.
    void FadeOut(float trappingsFade);

    Ref<AudioEmitter> steps, movement, extra, voice;
  };

  void InitializeBiomeSpecificRulers();
  void TakeRider();
  void BecomePreview();
  void RoamUnridden();
  void SetSelfPropelled(bool selfPropelled);
  void SetCrownMaterial(int playerId);
  void RecolorToCoatOfArms();

  Task Idle();
  Task IdleStabled();
  Task WalkTo(float goal);
  void SetWalking(bool walking);
  Task Graze();
  Task DropCoins(int amount, Ref<SceneObject> spawnSpot);
  void EmpowerGround();
  void EmpowerDust();
  void SendReleasePayBlock();

  bool HasWindToAttack() const { return stamina > manualAttackStaminaCost && Time::time() > nextSpitTime; }
  /// The steed itself, then its clone if it has one.
  std::vector<Ref<SceneObject>> Bodies() const;
  void OnSpitEnd();
  void AddManualAttackObject(Ref<ManualAttackObject> attackObject);
  void OnManualAttackObjectDespawned(Ref<ManualAttackObject> attackObject);
  void OnAnimTriggerAbility();
  void AttackWhileRunning(bool isClone, Ref<SceneObject> steedPosition);
  std::vector<Ref<SceneObject>> ScanAhead(Ref<SceneObject> observer, float reach) const;
  Task DamageRoutine(Ref<SceneObject> observer);
  void CountKill(Ref<Damageable> victim) const;
  Task PushRoutine(Ref<SceneObject> observer);
  void OnCarrowmireAttack();
  void OnWolfAttack(float multiplier);
  void OnWolfAttackStopMid();
  void OnWolfAttackStopEnd();
  void OnWolfAttackEnd() { isManualAttackInProgress = false; }
  void TriggerGriffinPushAttack();

  Task Puff();
  void RaiseDust(Ref<SceneObject> foot);
  Ref<AudioEmitter> PlayVoice(Ref<AudioEmitter> voice, float chance);
  void FadeEatSounds();
  void OnAnimFrontFootImpact() { RaiseDust(frontFoot); }
  void OnAnimBackFootImpact() { RaiseDust(backFoot); }
  void OnAnimWalkStart();
  void OnAnimGallopStart();
  void OnAnimStandStart();
  void OnAnimIdle();
  void PlayHeadShake();

  void RecvWalkState(bool walking) { _walking = walking; }
  void RecvInspireAnim();
  void RecvStabled(int newPrice) { Stable(CheckedPrice(newPrice)); }
  void RecvReleasePayBlock();

  Mode _mode = Mode::Free;
  int _maxDamagedEnemies = 0;  ///< By one leap.
  float _abilityTimer = 0.f;
  std::vector<Ref<SteedAbility>> steedAbilities;
  std::vector<Ref<ManualAttackObject>> activeManualAttackObjects;  ///< Oldest first.

  float _homePosition = 0.f;
  Ref<Farmhouse> _currentFarmhouse;
  bool _hasBeenRidden = false;  ///< Then it makes its own way to a stable.
  bool _walking = false;
  bool _birthing = false;
  float _allowedIdleTime = 0.f;
  bool _canPay = false;  ///< A monarch has it selected, so it stays put.
  TaskHandle _idleRoutine;

  std::vector<Ref<Rider>> steedRiders;
  std::vector<Ref<SpriteRenderer>> crowns;
  bool _puffActive = false;
  TaskHandle _puffRoutine;
  bool _footSparklesActive = false;
  std::vector<Ref<ParticleSystem>> _footSparkles;

  Ref<AudioEmitter> _currentWalkSoundVar;
  GaitSounds _walkSounds;
  GaitSounds _gallopSounds;
  Ref<AudioEmitter> _eatSound, _eatVOSound, _idleVOSound;

  Ref<AnimationSync> _animSync;
  Ref<SpriteRendererFX> _spriteFX;
  Ref<Mover> _mover;
  Ref<Rigidbody> _rigidbody;
  Ref<SceneObject> _physicalCollider;
  Ref<SceneObject> _riderAnchor;

  HostCall<bool> _walkStateCall{this, &Steed::RecvWalkState};
  PeerCall<> _inspireCall{this, &Steed::RecvInspireAnim};
  HostCall<> _releasePayBlockCall{this, &Steed::RecvReleasePayBlock};
  HostCall<int> _stabledCall{this, &Steed::RecvStabled};
  HostCall<> _unriddenEatCall{this, &Steed::Eat};
};
