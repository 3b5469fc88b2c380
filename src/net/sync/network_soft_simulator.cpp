/*
 * Sends a projectile's launch and applies it, together with the stop, on the receiving side.
 */
#include "net/sync/network_soft_simulator.h"

#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"

REFLECT(NetworkSoftSimulator, Component) {}

void NetworkSoftSimulator::OnStart() {
  if (NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

void NetworkSoftSimulator::SendVelocity(Vector2 impulse, float angularVelocity) {
  if (!_velocitySync.CanSend()) return;
  // Each item goes in front of the one before, so the peer reads spin, impulse and place, then the
  // launcher's own arguments.
  ByteBuffer::PrependVec3(localPosition());
  ByteBuffer::PrependVec2(impulse);
  ByteBuffer::PrependFloat(angularVelocity);
  _velocitySync.SendWritten();
}

void NetworkSoftSimulator::RecvVelocity() {
  float angularVelocity = 0.f;
  Vector2 impulse;
  Vector3 place;
  ByteBuffer::ReadInto(angularVelocity, impulse, place);

  const Ref<Rigidbody> body = GetComponent<Rigidbody>();
  setLocalPosition(place);
  // A kinematic body does not respond to impulses, so this must come before AddImpulse.
  body->setKinematic(false);
  body->AddImpulse(impulse);
  body->setAngularVelocity(angularVelocity);
  // Comes last because the receiver reads on in ByteBuffer from where the launch data ended.
  if (const auto receiver = GetComponent<ISoftsimReceiver>()) receiver->ReceiveInitialise();
}

void NetworkSoftSimulator::RecvStop(Vector3 place) {
  const Ref<Rigidbody> body = GetComponent<Rigidbody>();
  // Only x and y are taken over; the object keeps its own depth.
  setPosition({place.x, place.y, z()});
  if (const auto receiver = GetComponent<ISoftsimReceiver>()) receiver->PostRecvStop();
  body->setKinematic(true);
  body->Halt();
}
