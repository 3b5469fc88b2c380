#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"
#include "saves/persistent.h"
#include "units/damage_source.h"

class AudioEmitter;
class IUnitControllable;
class Player;
class Rigidbody;
class SpriteRendererFX;
class TargetCacher;

struct DamageableData {
  int hitPoints = 0;
  bool invulnerable = false;
};

/// The hit points of anything that can be hurt. Attackers ask `IsDamagedBy` and then deal the hit; only the peer with
/// world authority applies it, and the other one is shown the flash, the sounds and the result.
class Damageable : public Component, public Persistent::IBehaviour, public Persistent::IDecayable, public IRPCable {
 public:
  /// The animator trigger that is set at death.
  static const int APDie;

  DamageSource damagedBy = DamageSource::None;
  DamageSurface surface = DamageSurface::Generic;
  bool useHitPoints = false;  ///< Off for the monarch, who loses coins instead and never dies here.
  int initialHitPoints = 0;
  bool destroyOnDeath = false;
  bool persistOnDeath = false;
  bool isLowPriority = false;     ///< Shooters choose it last.
  bool alwaysAttackable = false;  ///< Stays a target whatever its hit points, and never dies.
  bool syncHP = false;
  Color flashColor;
  Ref<AudioEmitter> hitSound;
  Ref<AudioEmitter> hitSoundArrow;
  Ref<AudioEmitter> deathSound;
  std::vector<Ref<AudioEmitter>> biomeAlternateDeathSounds;

  bool invulnerable = false;
  bool isDead = false;

  /// Amount, damager and source. Listeners of the first may change the amount.
  Event<int&, Ref<SceneObject>, DamageSource> OnPreReceiveDamage;
  Event<int, Ref<SceneObject>, DamageSource> OnReceiveDamage;
  Event<int, Ref<SceneObject>, DamageSource> OnReceiveDelayedDamage;
  /// A chain of delayed hits has run out and the object has survived it.
  Event<> OnDelayDamageEnd;
  /// On the client, after new hit points have arrived.
  Event<> OnReceiveRemoteDamage;
  /// With the killer, whom a client is not told.
  Event<Ref<SceneObject>> OnDeath;

  int hitPoints() const { return _hitPoints; }
  void setHitPoints(int hitPoints);
  /// All that must be knocked off before the object falls: hit points, a carried shield and extra lives.
  int GetActualHp() const;
  /// Whole, alive and vulnerable again.
  void Reset();

  bool IsDamagedBy(DamageSource source) const;
  void EnableDamagedBy(DamageSource sources) { damagedBy |= sources; }
  void DisableDamagedBy(DamageSource sources) { damagedBy &= ~sources; }

  /// Lands whatever the source: the caller has asked `IsDamagedBy`.
  void ReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source, Vector2 damageForce = {});
  /// Hits after `delay`, give or take `offset`; with `repeat`, `damageTicks` times at that same interval.
  void ApplyDelayedDamage(float delay, float offset, int damage, int damageTicks, Ref<SceneObject> damager,
                          DamageSource source, bool repeat);
  /// Calls off the delayed hit that was scheduled last.
  void EndDelayedDamage();
  void EndContinualDamage(Ref<SceneObject> damager);

  void HitFlash();
  void SetSpriteFX(std::vector<Ref<SpriteRendererFX>> spriteFXs) { _spriteFXs = std::move(spriteFXs); }
  const std::vector<Ref<SpriteRendererFX>>& spriteFXs() const { return _spriteFXs; }
  /// A unit that a monarch drives dies quietly.
  bool ShouldPlayDeathSound() const;
  /// Fades the object out and despawns it.
  void DestroyNow();
  /// Only fades it: for a client, where the despawn comes from the host.
  void FadeRecvDeath();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void ApplyDecay(double amount) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Tells the target cache, so that the trolls' searches read this one's place again.
  void OnTransformChanged() override;

 private:
  friend class TargetCacher;

  bool IsMonarchHurtable() const;
  void Restore(bool tellPeer);
  void TakeHit(int amount, Ref<SceneObject> damager, DamageSource source);
  void Die(Ref<SceneObject> killer);
  void PlayDeathAnimation();
  Task HitLater(float delay, int damage, int damageTicks, Ref<SceneObject> damager, DamageSource source, bool repeat);
  Task FadeAway(bool despawn);

  void RecvHitFlash() { HitFlash(); }
  void RecvHP(int hitPoints);
  void RecvHitSound(bool arrowDamage, bool isDeath);

  int _hitPoints = 0;
  std::vector<Ref<SpriteRendererFX>> _spriteFXs;
  Ref<Rigidbody> _rb;
  Ref<Player> _playerRef;
  Ref<IUnitControllable> _unitControllable;
  TaskHandle _delayDamageRoutine;
  std::unordered_map<Ref<SceneObject>, TaskHandle> activeContinualDamageRoutines;

  // Where the target cache keeps this one, if it does.
  Ref<TargetCacher> _targetCache;
  int _targetSlot = -1;
  bool _isPriorityTarget = false;

  HostCall<> _hitFlashCall{this, &Damageable::RecvHitFlash};
  HostCall<int> _hpCall{this, &Damageable::RecvHP};
  HostCall<bool, bool> _hitSoundCall{this, &Damageable::RecvHitSound};
};
