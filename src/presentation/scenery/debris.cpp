/*
 * Lets a piece of scenery break off, fall and later be put back. The kinematic flag is the state:
 * set while the piece is in place, cleared by Crumble, and set again by ResetPosition. Collisions
 * count only after Crumble, and the first effects of landing lead on to Disappear, which hides the
 * object but keeps it for a reset.
 */
#include "presentation/scenery/debris.h"

#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/base_sprite_fx.h"
#include "world/world.h"

REFLECT(Debris, Component) {
  FIELD(crumbleOrder);
  FIELD(crumbleForce);
  FIELD(disableColliderOnGround);
  FIELD(shakeCameraOnGround);
  FIELD(disappear);
  FIELD(dustParticlesPrefab);
}

namespace {

constexpr float LeastSidewaysShare = 0.2f;
constexpr float UpwardShare = 0.5f;
constexpr float LieSeconds = 20.f;
constexpr float FadeSeconds = 1.f;

}  // namespace

void Debris::OnCreate() {
  _collider = GetComponent<Collider>();
  _rigidbody = GetComponent<Rigidbody>();
  _spriteFX = GetComponent<BaseSpriteFX>();
  // The place, layer and collider state are noted before a fall can change them, since
  // ResetPosition restores them.
  originalPosition = localPosition();
  _originalLayer = layer();
  _originalColliderEnabled = _collider->enabled();
  _rigidbody->setKinematic(true);
}

void Debris::Crumble() {
  // A piece that has already fallen gets no second push, so repeated calls do nothing.
  if (!_rigidbody || !_rigidbody->isKinematic()) return;
  _collider->setEnabled(true);
  _rigidbody->setKinematic(false);
  _rigidbody->setSimulated(true);
  // With a force of 10, a random value of 0.5 and a positive x scale, this is 0.7 * 10 = 7
  // sideways, and the upward part is 5. A mirrored piece flies the other way. Multiplying by the
  // mass gives heavy and light pieces the same speed.
  const float sideways = (Random::Value() + LeastSidewaysShare) * Mathf::Sign(worldScale().x) * crumbleForce;
  _rigidbody->AddImpulse(Vector2(sideways, std::abs(crumbleForce) * UpwardShare) * _rigidbody->mass);
}

void Debris::ResetPosition() {
  // A Disappear still waiting would otherwise hide the piece after it has been mended.
  StopAllTasks();
  object()->SetActive(true);
  if (!_rigidbody) return;  // it has never been active, so it has never moved
  setLayer(_originalLayer);
  setLocalPosition(originalPosition);
  setLocalRotation(0.f);
  _collider->setEnabled(_originalColliderEnabled);
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
  _spriteFX->FadeTo(0.f, 1.f);
}

void Debris::OnCollisionEnter(const Collision& collision) {
  if (_rigidbody->isKinematic() || !activeInHierarchy()) return;
  if (dustParticlesPrefab) {
    Pool::SpawnOrInstantiateGO(dustParticlesPrefab, {collision.point, z()}, 0.f, World::Current()->gameLayer);
  }
  if (collision.object && collision.object->CompareTag("Ground")) {
    if (disableColliderOnGround) setLayer(LayerMask::NameToLayer("CollideWithGround"));
    if (shakeCameraOnGround) CameraMarshaller::Inst()->GetClosestCamera(x())->Shake(position());
  }
  if (disappear) StartTask(Disappear());
}

Task Debris::Disappear() {
  co_yield Task::Seconds(LieSeconds);
  // The flag is read again after the wait, so clearing it in the meantime keeps the piece.
  if (!disappear) co_return;
  _spriteFX->FadeOut(FadeSeconds);
  // The object must stay active until the fade is over.
  co_yield Task::Seconds(FadeSeconds);
  object()->SetActive(false);
}
