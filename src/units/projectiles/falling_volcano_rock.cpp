/*
 * Drops a rock, embeds it in the ground and hurts those around it. Init picks the velocity and
 * sends it out together with the choice of sprite. The first collision plays the effects and
 * starts Embed on whichever machine sees it, while damage and trolls are left to the one with
 * world authority. That machine also despawns the rock, at once if it held trolls and otherwise
 * after it has lain embedded for a while.
 */
#include "units/projectiles/falling_volcano_rock.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "enemies/units/troll.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "net/sync/network_soft_simulator.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/world.h"

REFLECT(FallingVolcanoRock, Component) {
  FIELD(nonSpawningSprite);
  FIELD(spawningSprite);
  FIELD(spriteRenderer);
  FIELD(thisRigidBody);
  FIELD(thisCollider);
  FIELD(dustPrefab);
  FIELD(impactSound);
  FIELD(initialVelocity);
  FIELD(attackRange);
  FIELD(damage);
  FIELD(jumpVelocity);
}

namespace {

constexpr float MaxSidewaysSpeed = 5.f;
constexpr int MaxBystanders = 16;
constexpr int TrollsInside = 5;
constexpr float EmbeddedTime = 5.f;

}  // namespace

// Reverses the state in which Embed leaves the body, so that a reused rock can fall and collide
// again.
void FallingVolcanoRock::OnEnable() {
  _hasCollided = false;
  thisRigidBody->setKinematic(false);
  thisRigidBody->setSimulated(true);
  thisCollider->setEnabled(true);
}

void FallingVolcanoRock::Init(bool shouldSpawn) {
  _shouldSpawn = shouldSpawn;
  _shouldSpawnCall.Send(shouldSpawn);
  ShowCargo(shouldSpawn);

  // Up to 5 either way is added to the sideways speed: with the default velocity and a draw of 3
  // the rock starts at (3, -2). The value is drawn once and sent as it is, so others need not draw
  // their own.
  const Vector2 velocity(initialVelocity.x + Random::Range(-MaxSidewaysSpeed, MaxSidewaysSpeed), initialVelocity.y);
  thisRigidBody->setVelocity(velocity);
  GetComponent<NetworkSoftSimulator>()->SendLaunch(velocity, thisRigidBody->angularVelocity());
}

void FallingVolcanoRock::ShowCargo(bool shouldSpawn) {
  spriteRenderer->sprite = shouldSpawn ? spawningSprite : nonSpawningSprite;
}

void FallingVolcanoRock::OnCollisionEnter(const Collision& collision) {
  // Later contacts are dropped, so effects, damage and trolls come once per fall.
  if (std::exchange(_hasCollided, true)) return;
  PlayAt(impactSound, position());
  ShakeCameraAt(position());
  Pool::SpawnGO(dustPrefab, Vector3(collision.point, 0.f), 0.f, Managers::Inst()->world->gameLayer);
  StartTask(Embed());

  if (!NetworkBigBoss::HasWorldAuth()) return;
  StrikeBystanders();
  if (_shouldSpawn) ReleaseTrolls();
}

void FallingVolcanoRock::StrikeBystanders() {
  // Room for sixteen colliders; with more in range the rest are not struck.
  std::array<Ref<Collider>, MaxBystanders> found;
  const LayerMask layers = LayerMask::Of({Layers::Player, Layers::Citizens, Layers::Obstacles});
  const int count = Physics::OverlapCircle(position(), attackRange, layers, found);

  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    const Ref<Damageable> victim = collider ? collider->GetComponentInParent<Damageable>() : nullptr;
    if (!victim || !victim->IsDamagedBy(DamageSource::Ogre)) continue;
    if (const Ref<Mover> mover = victim->GetComponent<Mover>()) {
      // The height difference is made positive, so nobody is thrown downwards. A victim 3 to the
      // right and 4 below gives (3, 4), which normalises to (0.6, 0.8) and at the default
      // jumpVelocity of 5 becomes (3, 4).
      const Vector2 away(victim->x() - x(), std::abs(victim->y() - y()));
      mover->rigidbody->setVelocity(jumpVelocity * Mathf::Normalized(away));
    }
    // Victims without a Mover are not thrown but still take the damage.
    victim->ReceiveDamage(damage, object(), DamageSource::Ogre);
  }
}

void FallingVolcanoRock::ReleaseTrolls() {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<SceneObject> prefab = managers->holder->trollPrefab->object();
  for (int i = 0; i < TrollsInside; ++i) {
    // The trolls are spread up to half a unit to either side, at the depth that their prefab
    // prescribes.
    const Vector3 place(x() + Random::Range(-0.5f, 0.5f), y(), prefab->z());
    Pool::SpawnGO(prefab, place, 0.f, managers->world->gameLayer)->GetComponent<Troll>()->MakeToughTroll();
  }
  Pool::DespawnOrDestroy(object());
}

bool FallingVolcanoRock::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

Task FallingVolcanoRock::Embed() {
  // With the collider off the rock can sink into the ground. At the default speed of 2, a wait of
  // 0.3 seconds takes it 0.6 down, gravity aside.
  thisCollider->setEnabled(false);
  thisRigidBody->setVelocity(initialVelocity);
  co_yield Task::Seconds(Random::Range(0.2f, 0.4f));

  thisRigidBody->setKinematic(true);
  thisRigidBody->setSimulated(false);
  thisRigidBody->Halt();
  // Switched on again only after simulation is off and the body is halted, so the ground cannot
  // push the rock back out.
  thisCollider->setEnabled(true);
  if (NetworkBigBoss::HasWorldAuth()) Pool::DespawnOrDestroy(object(), EmbeddedTime);
}
