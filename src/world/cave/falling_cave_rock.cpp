/*
 * Drops a rock that can be used again. Init clears what an earlier fall left behind, the first
 * collision shakes the closest camera and raises dust, and a rock lying flat enough goes on to
 * Embed, which freezes it.
 */
#include "world/cave/falling_cave_rock.h"

#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "world/world.h"

REFLECT(FallingCaveRock, Component) {
  FIELD(initialVelocity);
  FIELD(thisRigidBody);
  FIELD(thisCollider);
  FIELD(dustPrefab);
}

namespace {

// A rock within this many degrees of lying flat, either way up, digs in.
constexpr float FlatEnough = 40.f;

}  // namespace

void FallingCaveRock::Init() {
  // An Embed still waiting from an earlier fall would otherwise freeze the rock in the air.
  StopAllTasks();
  setRotation(Random::Range(0.f, 360.f));
  _hasCollided = false;
  thisRigidBody->setKinematic(false);
  thisRigidBody->setSimulated(true);
  thisRigidBody->setVelocity(initialVelocity);
  thisCollider->setEnabled(true);
}

void FallingCaveRock::OnCollisionEnter(const Collision& collision) {
  if (std::exchange(_hasCollided, true)) return;
  CameraMarshaller::Inst()->GetClosestCamera(x())->Shake(position());
  if (dustPrefab) Pool::SpawnGO(dustPrefab, {collision.point, 0.f}, 0.f, World::Current()->gameLayer);
  // PingPong folds the angle into 0 to 90: 170 becomes 10 and digs in, while 130 becomes 50 and
  // does not.
  if (Mathf::PingPong(rotation(), 90.f) < FlatEnough) StartTask(Embed());
}

Task FallingCaveRock::Embed() {
  // With the collider off the rock sinks on for a moment; it is solid again once it has been
  // halted.
  thisCollider->setEnabled(false);
  thisRigidBody->setVelocity(initialVelocity);
  co_yield Task::Seconds(Random::Range(0.1f, 0.25f));
  thisRigidBody->setKinematic(true);
  thisRigidBody->setSimulated(false);
  thisRigidBody->Halt();
  thisCollider->setEnabled(true);
}
