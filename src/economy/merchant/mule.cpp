/*
 * Keeps a mule walking behind its leader by making the leader the mover's goal. While enabled it
 * counts in the statistics and listens for damage, which it passes on to its merchant if it has
 * one.
 */
#include "economy/merchant/mule.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/merchant/merchant.h"
#include "engine/animation/animator.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "units/damageable.h"

REFLECT(Mule, Component) {
  FIELD(walkSpeed);
  FIELD(followDistance);
}

namespace {

// Added in world axes whichever way the leader faces: a leader at x 5 gets his mule at x 6.
constexpr Vector3 BesideLeader{1.f, 0.f, 0.01f};

}  // namespace

Ref<Mule> Mule::CreateBeside(Ref<Mule> prefab, Ref<SceneObject> leader) {
  const Ref<Mule> mule = Instantiate(prefab, leader->position() + BesideLeader, 0.f, leader->parent());
  mule->Follow(leader);
  return mule;
}

void Mule::PlaceBeside(Ref<SceneObject> leader) { setPosition(leader->position() + BesideLeader); }

void Mule::Follow(Ref<Merchant> merchant) {
  _merchant = merchant;
  GetComponent<Mover>()->SetGoal(merchant->object(), walkSpeed, followDistance, Mover::OffsetMode::Distance);
}

// Does not touch the stored merchant. A mule made by CreateBeside comes through here, so a
// merchant must call his own overload afterwards to hear of damage.
void Mule::Follow(Ref<SceneObject> leader) {
  GetComponent<Mover>()->SetGoal(leader, walkSpeed, followDistance, Mover::OffsetMode::Distance);
}

void Mule::SetPack(bool enabled) { GetComponent<Animator>()->SetBool("Pack", enabled); }

void Mule::FadeOut(float duration) { GetComponent<SpriteRendererFX>()->FadeOut(duration); }

// A mule without a Damageable reports false, and setting the flag on it does nothing.
bool Mule::invulnerable() const {
  const Ref<Damageable> damageable = GetComponent<Damageable>();
  return damageable && damageable->invulnerable;
}

void Mule::setInvulnerable(bool invulnerable) {
  if (const Ref<Damageable> damageable = GetComponent<Damageable>()) damageable->invulnerable = invulnerable;
}

void Mule::OnEnable() {
  if (const Ref<Damageable> damageable = GetComponent<Damageable>())
    damageable->OnReceiveDamage.Subscribe(this, [this](int, Ref<SceneObject>, DamageSource) { OnReceiveDamage(); });
  if (const Ref<Managers> managers = Managers::Inst()) managers->stats->Increment(Stat::Mules);
}

// Must undo exactly what OnEnable did, or each new enabling would report a hit once more and raise
// the count again.
void Mule::OnDisable() {
  if (const Ref<Damageable> damageable = GetComponent<Damageable>()) damageable->OnReceiveDamage.UnsubscribeAll(this);
  if (const Ref<Managers> managers = Managers::Inst()) managers->stats->Decrement(Stat::Mules);
}

// A resource collector's mule has no merchant to tell.
void Mule::OnReceiveDamage() {
  if (_merchant) _merchant->OnMuleDamage();
}
