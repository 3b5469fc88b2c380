/*
 * Runs a barrier's life from enabling to despawning. While it stands, its collider blocks and its
 * damageable is listed as a low-priority target. Withering plays the death animation, which calls
 * DespawnBarrier at its end, while death by damage swaps the sprite for debris. Both endings pass
 * through StopBlocking. As the object may be enabled again, OnEnable restores what the last ending
 * switched off.
 */
#include "buildings/walls/barrier.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "common/units/target_cacher.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "presentation/scenery/debris_group.h"
#include "units/damageable.h"
#include "world/nature/bridge.h"
#include "world/world.h"

REFLECT(Barrier, ManualAttackObject) {
  FIELD(timeToLive);
  FIELD(debrisPrefab);
  FIELD(Roots);
  FIELD(MinDistanceFromBridge);
  METHOD(DespawnBarrier);
}

namespace {

constexpr int APHit = Animator::StringToHash("Hit");
constexpr int APDie = Animator::StringToHash("Die");

// Null once the managers are gone, as in a teardown, so callers test it first.
Ref<TargetCacher> Targets() { return Managers::InstExists() ? Managers::Inst()->targetCache : nullptr; }

}  // namespace

void Barrier::OnCreate() {
  animator = Require::Component<Animator>(this);
  animationSync = Require::Component<AnimationSync>(this);
  damageable = Require::Component<Damageable>(this);
  boxCollider = Require::ComponentInChildren<BoxCollider>(this);
  spriteRenderer = Require::Component<SpriteRenderer>(this);
}

void Barrier::OnStart() {
  damageable->OnReceiveDamage.Subscribe(this, &Barrier::ReceiveDamage);
  damageable->OnDeath.Subscribe(this, &Barrier::DestroyBarrier);
}

void Barrier::OnEnable() {
  if (const Ref<TargetCacher> targets = Targets()) targets->RegisterLowPriorityTarget(damageable);
  boxCollider->setEnabled(true);
  if (IsOnBridge() && Roots) Roots->SetActive(true);
  // The timer runs on the peer with authority, and its animation trigger is sent on to the others.
  if (NetworkBigBoss::HasWorldAuth() && timeToLive > 0.f) StartTask(Wither(), "Wither");
  spriteRenderer->setEnabled(true);
  if (debrisPrefab) {
    debrisPrefab->ResetAll();
    debrisPrefab->object()->SetActive(false);
  }
}

bool Barrier::IsOnBridge() const {
  const Ref<World> world = World::Current();
  if (!world) return false;
  // The first bridge that it stands just beyond decides.
  for (const Ref<Bridge>& bridge : world->bridges())
    if (bridge && bridge->x() < x() && x() < bridge->x() + MinDistanceFromBridge) return true;
  return false;
}

Task Barrier::Wither() {
  co_yield Task::Seconds(timeToLive);
  Despawn(nullptr);
}

void Barrier::ReceiveDamage() {
  animator->ResetTrigger(APHit);
  animationSync->SetAndSendAnimationTrigger(animator, APHit);
}

void Barrier::Despawn(Ref<SceneObject>) {
  // A hit still pending would compete with the death trigger.
  animator->ResetTrigger(APHit);
  animationSync->SetAndSendAnimationTrigger(animator, APDie);
  StopBlocking();
}

void Barrier::StopBlocking() {
  boxCollider->setEnabled(false);
  if (const Ref<TargetCacher> targets = Targets()) targets->DeregisterLowPriorityTarget(damageable);
}

void Barrier::DestroyBarrier() {
  animator->ResetTrigger(APHit);
  StopBlocking();
  // Without debris the sprite stays on, as there is nothing to show in its place.
  if (!debrisPrefab) return;
  spriteRenderer->setEnabled(false);
  debrisPrefab->object()->SetActive(true);
  debrisPrefab->CrumblePercentage(1.f);
}

void Barrier::DespawnBarrier() {
  if (Roots) Roots->SetActive(false);
  // Listeners hear of it before the despawn, while the barrier they are handed is still there.
  OnDestroyed(this);
  DespawnImmediately();
}

void Barrier::OnDisable() {
  ManualAttackObject::OnDisable();
  boxCollider->setEnabled(false);
  // Covers a barrier that is disabled without having withered or died, which would otherwise stay
  // listed as a target.
  if (const Ref<TargetCacher> targets = Targets()) targets->DeregisterLowPriorityTarget(damageable);
}
