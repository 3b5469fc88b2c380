/*
 * Takes hits, counts hit points down and carries an object through death, fading and despawning.
 * On the peer with world authority a hit runs from ReceiveDamage through TakeHit to Die, raising
 * events on the way so that other components can change or follow it. Flashes, sounds and hit
 * points go out through host calls, whose Recv methods show them on the other peer. Delayed damage
 * is a chain of tasks that ends in the same ReceiveDamage. The state is made whole again on
 * creation and whenever the component is disabled, which lets pooled objects be used again.
 */
#include "units/damageable.h"

#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/sync/animation_sync.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/npc_shield_user.h"
#include "units/effects.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_holder.h"

ENUM_NAMES(DamageSource, None, Troll, Arrow, BoulderFriendly, BoulderEnemy, Knight, Ogre, Bolt, PlayerSteed, Pike, Fire,
           Stealer, Boar, Trap, Crusher);
ENUM_NAMES(DamageSurface, Generic, Armored, Structure, Huge, Clone);

REFLECT(DamageableData) {
  FIELD(hitPoints);
  FIELD(invulnerable);
}

REFLECT(Damageable, Component) {
  FIELD(damagedBy);
  FIELD(surface);
  FIELD(useHitPoints);
  FIELD(initialHitPoints);
  FIELD(destroyOnDeath);
  FIELD(persistOnDeath);
  FIELD(isLowPriority);
  FIELD(alwaysAttackable);
  FIELD(syncHP);
  FIELD(flashColor);
  FIELD(hitSound);
  FIELD(hitSoundArrow);
  FIELD(deathSound);
  FIELD(biomeAlternateDeathSounds);
}

namespace {

constexpr float FlashTime = 0.2f;
constexpr float LieDeadTime = 2.f;
constexpr float FadeTime = 1.f;
constexpr float DespawnDelay = 2.f;

}  // namespace

const int Damageable::APDie = Animator::StringToHash("Die");

void Damageable::OnCreate() {
  _rb = GetComponent<Rigidbody>();
  _playerRef = GetComponent<Player>();
  _spriteFXs = GetComponentsInChildren<SpriteRendererFX>();
  if (!biomeAlternateDeathSounds.empty()) {
    // A negative index becomes a huge one here and fails the bounds test, so the default death
    // sound stays, as it does for an empty slot.
    const size_t biome = size_t(BiomeHolder::Inst()->BiomeIndex());
    if (biome < biomeAlternateDeathSounds.size() && biomeAlternateDeathSounds[biome]) {
      deathSound = biomeAlternateDeathSounds[biome];
    }
  }
  Reset();
}

void Damageable::OnEnable() {
  // Handles from an earlier life in the pool must not be stopped in this one.
  activeContinualDamageRoutines.clear();
  _unitControllable = GetComponent<IUnitControllable>();
}

// Back in its pool it is whole again. An object on its way out tells nobody: the peer's copy goes with it, and may
// be gone already.
void Damageable::OnDisable() { Restore(!object()->isDying()); }

void Damageable::OnTransformChanged() {
  if (_targetCache) _targetCache->NoteMoved(*this);
}

void Damageable::Reset() { Restore(true); }

void Damageable::Restore(bool tellPeer) {
  if (tellPeer) {
    setHitPoints(initialHitPoints);
  } else {
    // Set directly, because setHitPoints would send the value to the peer.
    _hitPoints = initialHitPoints;
  }
  isDead = false;
  invulnerable = false;
}

void Damageable::setHitPoints(int hitPoints) {
  // Not clamped: a hit of 3 on 2 hit points leaves -1, which is why the tests for death ask for
  // less than 1.
  _hitPoints = hitPoints;
  if (syncHP) _hpCall.Send(hitPoints);
}

int Damageable::GetActualHp() const {
  // Without hit points the body counts as one hit. With 3 hit points, a shield of 2 and 1 extra,
  // the total is 6.
  int total = useHitPoints ? _hitPoints : 1;
  if (const Ref<NpcShieldUser> shieldUser = GetComponent<NpcShieldUser>()) total += shieldUser->GetShieldHp();
  if (const Ref<Character> character = GetComponent<Character>()) total += character->GetCharacterExtraHp();
  return total;
}

// The order of the tests matters. The mask comes first and binds even an object that is always
// attackable; that flag in turn outranks invulnerability. An object without hit points can be hurt
// at any time, unless it is a monarch with nothing left to lose, who falls through to the hit
// point count.
bool Damageable::IsDamagedBy(DamageSource source) const {
  if (!HasAnyFlag(damagedBy, source)) return false;
  if (alwaysAttackable) return true;
  if (invulnerable) return false;
  if (!useHitPoints && (!_playerRef || IsMonarchHurtable())) return true;
  return _hitPoints > 0;
}

/// A crownless monarch can still be robbed, as long as the other one keeps the reign going.
bool Damageable::IsMonarchHurtable() const {
  // `_playerRef` is used unchecked, so the caller must know that this object is a player.
  if (_playerRef->hasCrown) return true;
  const Ref<Player> other = _playerRef->OtherMonarch();
  return other && other->hasCrown && _playerRef->wallet()->hasAnything();
}

// Does nothing on a peer without world authority or on an inactive object. The mask decides only
// about the push; the damage itself lands whatever the source.
void Damageable::ReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source,
                               Vector2 damageForce) {
  if (!NetworkBigBoss::HasWorldAuth() || !activeInHierarchy()) return;
  // Raised before the test below, so a listener can still change the amount, or make the object
  // invulnerable and so stop the hit.
  OnPreReceiveDamage(damageMultiplier, damager, source);
  if (invulnerable) return;

  if (_rb && HasFlag(damagedBy, source)) _rb->AddImpulse(damageForce);
  if (!useHitPoints || _hitPoints > 0) TakeHit(damageMultiplier, damager, source);
  // This branch keeps such an object from dying. Its flash also covers hits that come after the
  // hit points have run out, when TakeHit is skipped.
  if (alwaysAttackable) {
    if (damageMultiplier > 0) HitFlash();
  } else if (useHitPoints && _hitPoints < 1 && !isDead) {
    Die(damager);
  }
}

void Damageable::TakeHit(int amount, Ref<SceneObject> damager, DamageSource source) {
  if (amount > 0) HitFlash();

  const bool byArrow = source == DamageSource::Arrow && hitSoundArrow;
  if (byArrow || hitSound) {
    _hitSoundCall.Send(byArrow, false);
    PlayAt(byArrow ? hitSoundArrow : hitSound, position(), _playerRef && !_playerRef->hasLocalAuthority);
  }

  // Lowered before the event, so listeners read what is left after the hit.
  if (useHitPoints) setHitPoints(_hitPoints - amount);
  OnReceiveDamage(amount, damager, source);
}

void Damageable::Die(Ref<SceneObject> killer) {
  // Set before any listener runs, so that damage dealt from within OnDeath cannot start a second
  // death.
  isDead = true;
  const Ref<Persistent> persistent = GetComponent<Persistent>();
  if (persistent && !persistOnDeath) persistent->DontPersistInstance();
  if (deathSound && ShouldPlayDeathSound()) {
    _hitSoundCall.Send(false, true);
    PlayAt(deathSound, position());
  }
  PlayDeathAnimation();
  if (const Ref<Mover> mover = GetComponent<Mover>()) mover->Stop();

  OnDeath(killer);
  // Asked again because a listener of OnDeath may have switched the object off, and the fade is a
  // task of this component.
  if (destroyOnDeath && activeInHierarchy()) DestroyNow();
}

void Damageable::PlayDeathAnimation() {
  const Ref<Animator> animator = GetComponent<Animator>();
  if (!animator) return;
  // The animator may have been switched off, and must run to play the trigger.
  animator->setEnabled(true);
  animator->SetTrigger(APDie);

  if (!NetworkBigBoss::IsClientPresent()) return;
  // An object with its own animation receiver sends the trigger through that; AnimationSync serves
  // the others.
  if (const Ref<IAnimReceiver> receiver = GetComponent<IAnimReceiver>()) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(true);
    receiver->PassthroughAnimationSend(APDie);
  } else if (const Ref<AnimationSync> sync = GetComponent<AnimationSync>()) {
    sync->Send(APDie, true);
  }
}

bool Damageable::ShouldPlayDeathSound() const { return !_unitControllable || _unitControllable->PlayerId == -1; }

void Damageable::HitFlash() {
  if (invulnerable) return;
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::IsClientPresent() && !parentHeaderRef) {
    Log::Error("Object '{0}'s CRPCHeader is null?", name());
  }
  _hitFlashCall.Send();
  // A flash colour with no alpha turns the overlay off, though the call to the peer has gone out
  // by then.
  if (flashColor.a <= 0.f) return;
  for (const Ref<SpriteRendererFX>& spriteFX : _spriteFXs) {
    if (spriteFX && spriteFX->activeInHierarchy()) spriteFX->FlashOverlay(flashColor, FlashTime);
  }
}

// Flashes and raises its event at once, while the damage itself follows later. With a delay of 1,
// an offset of 0.2 and 3 repeated ticks, the first hit may come after 1.1 seconds, and the other
// two then follow at 1.1 seconds each.
void Damageable::ApplyDelayedDamage(float delay, float offset, int damage, int damageTicks, Ref<SceneObject> damager,
                                    DamageSource source, bool repeat) {
  if (!IsDamagedBy(source) || !activeInHierarchy()) return;
  if (damage > 0) HitFlash();
  OnReceiveDelayedDamage(damage, damager, source);

  const float interval = delay + Random::Range(-offset, offset);
  _delayDamageRoutine = StartTask(HitLater(interval, damage, damageTicks, damager, source, repeat));
  activeContinualDamageRoutines[damager] = _delayDamageRoutine;
}

Task Damageable::HitLater(float delay, int damage, int damageTicks, Ref<SceneObject> damager, DamageSource source,
                          bool repeat) {
  if (delay > 0.f) co_yield Task::Seconds(delay);
  ReceiveDamage(damage, damager, source);
  // A death ends the chain without OnDelayDamageEnd, which is kept for survivors.
  if (isDead) co_return;
  if (repeat && damageTicks > 1) {
    // The interval already holds the random part, so the offset passed on is zero. The count goes
    // 3, 2, 1, and the hit made at 1 is the last.
    ApplyDelayedDamage(delay, 0.f, damage, damageTicks - 1, damager, source, true);
  } else {
    OnDelayDamageEnd();
  }
}

void Damageable::EndDelayedDamage() { StopTask(_delayDamageRoutine); }

void Damageable::EndContinualDamage(Ref<SceneObject> damager) {
  // Taking the entry out as it is stopped leaves no old handle behind; a damager without an entry
  // is ignored.
  if (const auto entry = activeContinualDamageRoutines.extract(damager)) StopTask(entry.mapped());
}

void Damageable::DestroyNow() { StartTask(FadeAway(true)); }
void Damageable::FadeRecvDeath() { StartTask(FadeAway(false)); }

// The body lies for 2 seconds and then fades for 1. The despawn delay of 2 seconds is longer than
// the fade, so the object does not go while it can still be seen.
Task Damageable::FadeAway(bool despawn) {
  co_yield Task::Seconds(LieDeadTime);
  for (const Ref<SpriteRendererFX>& spriteFX : _spriteFXs) {
    if (spriteFX && spriteFX->activeInHierarchy()) spriteFX->FadeOut(FadeTime);
  }
  if (despawn && NetworkBigBoss::HasWorldAuth()) Pool::DespawnOrDestroy(object(), DespawnDelay);
}

void Damageable::RecvHP(int hitPoints) {
  // Written directly rather than through setHitPoints, so that a received value is not sent out
  // again.
  _hitPoints = hitPoints;
  if (hitPoints < 1) OnDeath(nullptr);
  OnReceiveRemoteDamage();
}

void Damageable::RecvHitSound(bool arrowDamage, bool isDeath) {
  PlayAt(isDeath ? deathSound : arrowDamage ? hitSoundArrow : hitSound, position(), bool(_playerRef));
}

void Damageable::GetSerializationData() {
  if (useHitPoints) ByteBuffer::Write(_hitPoints);
}

void Damageable::DeserializeFromData() {
  // Must ask the same question as the writer: if `useHitPoints` differed between the peers, the
  // reads after this one would be out of step.
  if (useHitPoints) RecvHP(ByteBuffer::ReadInt());
}

SavedRecord Damageable::RetrieveData() { return DamageableData{_hitPoints, invulnerable}; }

void Damageable::ApplyData(const SavedRecord& record) {
  const auto data = record.As<DamageableData>();
  setHitPoints(data.hitPoints);
  invulnerable = data.invulnerable;
  // The record does not hold `isDead`, so it is worked out from the restored hit points. No event,
  // sound or animation of death is played for it.
  isDead = useHitPoints && _hitPoints == 0 && !alwaysAttackable;
}

void Damageable::ApplyDecay(double amount) {
  // No decay, or a number that is not finite, leaves the hit points as they are.
  if (amount == 0.0 || !std::isfinite(amount)) return;
  // The amount is a fraction of the initial hit points, not of the present ones: 0.25 of 10 leaves
  // 7.5, rounded up to 8.
  setHitPoints(Mathf::CeilToInt((1.f - float(amount)) * float(initialHitPoints)));
}
