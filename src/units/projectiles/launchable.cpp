/*
 * The shared flight of things that siege engines and bosses throw. Launch resets what the last
 * flight left, gives the impulse and starts a short ghost phase on another layer. Contacts then
 * reach the subclass's HitObject only on the machine with world authority and only while the body
 * is not kinematic. Other machines react to the received stop instead.
 */
#include "units/projectiles/launchable.h"

#include "buildings/siege/catapult.h"
#include "buildings/siege/oil_fire_archer_tower.h"
#include "common/scene/layers.h"
#include "common/scene/pool_helpers.h"
#include "common/units/util.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"

REFLECT(Launchable, Component) {
  FIELD(hitDamage);
  FIELD(StuckProbability);
  FIELD(ghostTime);
  FIELD(dustSpawner);
  FIELD(fragmentsSpawner);
  FIELD(collisionSound);
  FIELD(explosionSound);
}

namespace {
constexpr float SlowestSpin = 180.f;
}

void Launchable::OnCreate() {
  _rigidbody = GetComponent<Rigidbody>();
  _collider = GetComponent<Collider>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _softSim = GetComponent<NetworkSoftSimulator>();
  FollowAuthority();
}

void Launchable::OnEnable() {
  if (NetworkBigBoss::HasWorldAuth()) return;
  // Without world authority the object is hung on the spoon of the nearest catapult, if there is
  // one, so that it moves along with it.
  const Ref<Catapult> catapult = Util::FindClosestObject(x(), Scenes::FindComponents<Catapult>());
  if (catapult) object()->SetParent(catapult->spoon);
}

void Launchable::SetFake() {
  _state = State::Fake;
  _spriteRenderer->setEnabled(true);
  // Being kinematic also keeps a fake from reporting contacts, through DecidesContacts.
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
  setLocalScale(Vector3(1.f));
}

void Launchable::Launch(Vector2 force, Ref<SceneObject> launcher) {
  _state = State::Launched;
  // Whatever carries neither of these two components counts as an enemy, and the launcher must not
  // be null.
  _launchedByEnemies = !launcher->GetComponent<Catapult>() && !launcher->GetComponent<OilFireArcherTower>();
  _bounces = 0;
  _hitObjects.clear();
  _collider->setTrigger(false);
  // A boulder that got stuck is still a kinematic trigger. Both are undone before the impulse,
  // which a kinematic body would ignore.
  _rigidbody->setKinematic(false);
  // Multiplying by the mass makes the force a change of velocity: 6 at a mass of 2 is an impulse
  // of 12, and so again a speed of 6.
  _rigidbody->AddImpulse(force * _rigidbody->mass);
  // Spins against the sign of the throw at 180 to 360: thrown to the right with a draw of 0.5 it
  // gets -270.
  _rigidbody->setAngularVelocity(-Mathf::Sign(force.x) * SlowestSpin * (1.f + Random::Value()));
  StartTask(PassAsGhost());
}

void Launchable::ReceiveInitialise() {}

// For ghostTime the thing lies on the layer that collides with the ground, and _ghost lets a
// subclass ignore even those contacts.
Task Launchable::PassAsGhost() {
  setLayer(LayerMask::NameToLayer(Layers::CollideWithGround));
  _ghost = true;
  co_yield Task::Seconds(ghostTime);
  setLayer(LayerMask::NameToLayer(Layers::Projectiles));
  _ghost = false;
}

bool Launchable::DecidesContacts() const { return NetworkBigBoss::HasWorldAuth() && !_rigidbody->isKinematic(); }

void Launchable::OnCollisionEnter(const Collision& collision) {
  if (DecidesContacts()) HitObject(collision.object, true);
}

void Launchable::OnTriggerEnter(Ref<Collider> other) {
  if (DecidesContacts()) HitObject(other->object(), false);
}

void Launchable::PostRecvStop() {
  if (!NetworkBigBoss::HasWorldAuth()) LaunchableLandedClientside();
}

bool Launchable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        Format("Attempted to re-register existing network object '{0}'", name()));
}

// One bool is the whole state; DeserializeFromData must read just what is written here. When it is
// false the receiver's state stays untouched.
void Launchable::GetSerializationData() { ByteBuffer::Write(_state == State::Fake); }

void Launchable::DeserializeFromData() {
  if (ByteBuffer::ReadBool()) SetFake();
}
