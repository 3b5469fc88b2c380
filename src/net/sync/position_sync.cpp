/*
 * Keeps an object's position alike on both peers, one sending and the other gliding after it.
 * shouldSendSync holds the role: it follows world authority on enabling, and SetLocalSyncState or
 * the peer's override can change it later. UpdateSender looks for news at intervals and calls
 * SendPosition; RecvPosition stamps a start and a target, and UpdateReceiver moves the object
 * between them, then passes the step to the listeners and a smoothed speed to the Mover and
 * Player.
 */
#include "net/sync/position_sync.h"

#include <cmath>
#include <numeric>

#include "common/units/mover.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"

REFLECT(PositionSync, Component) {
  FIELD(onConnectPosSync);
  FIELD(disableUntilEnable);
  FIELD(syncDeltaThreshold);
  FIELD(syncTimeMinInterval);
  FIELD(numPastDiffs);
  FIELD(fullAccuracyYSync);
  FIELD(enforceHeadingSync);
  FIELD(ignoreAuthRigidbodyOverrides);
  FIELD(syncRotation);
  FIELD(syncZPos);
  FIELD(leaveZUntouched);
  FIELD(disableAnimPassthrough);
}

namespace {

using WireX = Fraction<800>;
using WireFullY = Fraction<PositionSync::Y_POS_DOWNCAST_RANGE>;
using WireZ = Fraction<4>;

constexpr float kRotationThreshold = 0.5f;
constexpr float kLeastMovement = 0.005f;
constexpr float kLeastHeadingSpeed = 0.01f;
constexpr float kLeastScale = 0.1f;

}  // namespace

void PositionSync::OnCreate() {
  lastSendPayload = position();
  lastSendZ = z();
  listenerRefs = GetComponents<IPosSyncListener>();
  _rigidbodyRef = GetComponent<Rigidbody>();
  _moverRef = GetComponent<Mover>();
  _playerRef = GetComponent<Player>();
  RegisterWithNetworkBoss();
}

void PositionSync::OnEnable() {
  // Offers and take-backs last only until the object is enabled again.
  offeredToClient = takenBackFromClient = false;
  // The flag holds OnUpdate back until the object is enabled; exchange clears it, so the body is
  // not forced kinematic at the next enabling.
  if (std::exchange(disableUntilEnable, false) && _rigidbodyRef) _rigidbodyRef->setKinematic(true);
  ignoreKinematic = false;
  RestartGlide();
  receivedAnyUpdates = false;
  // Needs ignoreKinematic cleared above, or the body would keep its old state, and sets the
  // shouldSendSync that the send below tests.
  HandleAuthorityChange(NetworkBigBoss::HasWorldAuth());
  ClearHistory();
  if (shouldSendSync && _position.CanSend()) SendPosition();
}

void PositionSync::OnDestroy() { DeregisterWithNetworkBoss(); }

bool PositionSync::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void PositionSync::OnUpdate() {
  if (disableUntilEnable || !NetworkBigBoss::IsOnline() || !NetworkBigBoss::IsPeerListening()) return;
  if (shouldSendSync) {
    UpdateSender();
  } else if (receivedAnyUpdates) {
    UpdateReceiver();
  }
}

// ---- Who sends

void PositionSync::HandleAuthorityChange(bool newAuthorityState) {
  shouldSendSync = newAuthorityState;
  if (!ignoreKinematic) UpdateBody();
}

void PositionSync::SetLocalSyncState(bool newSyncState, bool updateRB) {
  shouldSendSync = newSyncState;
  HandleSyncStateChange(updateRB);
}

void PositionSync::SetSyncAndRemote(bool newState, bool updateRB) {
  SetLocalSyncState(newState, updateRB);
  // When the host takes the sending for itself, a client can no longer claim the object by having
  // made it; when the host gives it up, that bar is lifted.
  if (NetworkBigBoss::HasWorldAuth()) takenBackFromClient = newState;
  // The two peers hold opposite roles, so the peer is told the negation.
  _overrideAlteration.Send(!newState);
}

// `send` is the new role of this peer, negated by the sender already. On the host, false therefore
// means that the client wants to send, which needs leave only while the host is sending.
void PositionSync::RecvOverrideAlteration(bool send) {
  if (NetworkBigBoss::HasWorldAuth() && !send && shouldSendSync && !ClientMayTakeOver())
    throw BadMessage(Format("a client cannot take over '{0}', whose position the host sends", name()));
  SetLocalSyncState(send, true);
}

// A client takes over what it has made itself (under an id of its own) while the host has not taken it back, and what
// the host has offered it.
bool PositionSync::ClientMayTakeOver() const {
  return offeredToClient ||
         (!takenBackFromClient && parentHeaderRef && !NetworkPostbox::IsHostNetId(parentHeaderRef->netID));
}

void PositionSync::HandleSyncStateChange(bool updateRB) {
  // A new receiver starts afresh: the glide rests where the object is, and the next position to
  // arrive is a snap.
  if (!shouldSendSync) {
    RestartGlide();
    receivedAnyUpdates = false;
  }
  if (updateRB) UpdateBody();
}

void PositionSync::UpdateBody() {
  if (!_rigidbodyRef || ignoreAuthRigidbodyOverrides) return;
  // Physics moves the body on the sending peer only; on the receiver it would work against the
  // glide.
  _rigidbodyRef->setKinematic(!shouldSendSync);
}

// ---- Sending

void PositionSync::UpdateSender() {
  if (Time::realTime() - lastSendTime <= syncTimeMinInterval) return;
  if (!parentHeaderRef) {
    return Log::Error("A non-network activated object ('{0}') attempted to position sync.", name());
  }
  if (HasNews()) SendPosition();

  // Wrapped into a single turn before it is compared and sent, so whole turns make no difference.
  const float angle = Mathf::Repeat(rotation(), NetworkCompression::kFullTurn);
  if (syncRotation && std::abs(angle - lastSendRot) > kRotationThreshold) {
    _rotation.Send(angle);
    lastSendRot = angle;
  }
}

bool PositionSync::HasNews() const {
  // A turn on the spot counts as news too, and with onConnectPosSync so does never having sent,
  // which gives a motionless object its first message.
  return FacesRight() != lastSendFaceRight ||
         glm::distance(Vector2(position()), lastSendPayload) > syncDeltaThreshold ||
         (syncZPos && lastSendZ - z() > syncDeltaThreshold) || (onConnectPosSync && numSyncsSent == 0);
}

// RecvPosition reads the same fields in the same order. No flag tells which optional ones are
// present, so fullAccuracyYSync and syncZPos must agree on both peers.
void PositionSync::SendPosition() {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(WireX(x()));
  if (fullAccuracyYSync) {
    ByteBuffer::Write(WireFullY(y()));
  } else {
    ByteBuffer::Write(NetworkCompression::DoubleDowncast(y(), Y_POS_DOUBLE_DOWNCAST_RANGE));
  }
  if (syncZPos) ByteBuffer::Write(WireZ(z()));
  ByteBuffer::Write(FacesRight());
  _position.SendWritten();

  ++numSyncsSent;
  lastSendTime = Time::realTime();
  lastSendPayload = position();
  lastSendZ = z();
  lastSendFaceRight = FacesRight();
}

void PositionSync::SendFullPos(bool restrictToAfterCatchup) {
  if (!shouldSendSync || (restrictToAfterCatchup && !NetworkBigBoss::HasClientCaughtUp())) return;
  _fullPosition.Send(position(), FacesRight());
}

void PositionSync::GetSerializationData() {
  // DeserializeFromData tests the same conditions in the same order; if the peers' settings
  // differed, it would read bytes that were never written.
  if (GetComponent<Player>() || onConnectPosSync) ByteBuffer::Write(PackedPosition(position()), FacesRight());
  if (enforceHeadingSync) ByteBuffer::Write(FacesRight());
}

// ---- Receiving

void PositionSync::DeserializeFromData() {
  if (GetComponent<Player>() || onConnectPosSync) {
    const Vector3 place = ByteBuffer::Read<PackedPosition>();
    setPosition(place);
    Face(ByteBuffer::ReadBool());
  }
  if (enforceHeadingSync) Face(ByteBuffer::ReadBool());
}

void PositionSync::RecvPosition() {
  // A position may still arrive after the roles have changed; it is ignored, not reported as a bad
  // message.
  if (shouldSendSync || !enabled()) return;
  // The full message has two bytes each for x, y and z and one for the facing. A coarse y saves
  // one byte and a missing z two, so with neither option 7 - 1 - 2 = 4 are expected.
  const int expected = 7 - (fullAccuracyYSync ? 0 : 1) - (syncZPos ? 0 : 2);
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != expected)
    throw BadMessage(Format("Incorrect data signature: expected {1} bytes, received {0}", received, expected));
  Vector3 target = position();
  target.x = ByteBuffer::Read<WireX>();
  target.y = fullAccuracyYSync ? ByteBuffer::Read<WireFullY>().value
                               : NetworkCompression::DoubleUpcast(ByteBuffer::ReadByte(), Y_POS_DOUBLE_DOWNCAST_RANGE);
  if (syncZPos) target.z = ByteBuffer::Read<WireZ>();
  const bool facingRight = ByteBuffer::ReadBool();
  // Everything is read before the object is touched, so a message that fails to read leaves it as
  // it was.
  WireCall::RequireAllRead();

  // The first update places the object at once; later ones glide from wherever it has got to.
  if (!receivedAnyUpdates) setPosition(target);
  // Must come before the target is stamped, because it resets both ends of the glide to the
  // present place and time.
  RestartGlide();
  stampedTargetPos = target;
  // The target time has just been set to now, so with an interval of 0.1 the glide ends 0.1 from
  // now. After a snap it keeps no length.
  if (receivedAnyUpdates) stampedTargetTime += syncTimeMinInterval;

  const float magnitude = localScale().x < kLeastScale ? 1.f : localScale().x;
  setLocalScaleX(facingRight ? magnitude : -magnitude);
  // exchange returns the old value, so the hook runs only for the first update since the flag was
  // last cleared.
  if (!std::exchange(receivedAnyUpdates, true)) OnRecvInitialPosition();
}

void PositionSync::RecvFullPos(Vector3 position, bool facingRight) {
  // A client places only what it moves itself: its own monarch, and what the host has handed over to it.
  if (NetworkBigBoss::HasWorldAuth() && shouldSendSync)
    throw BadMessage(Format("a client cannot place '{0}', whose position the host sends", name()));
  setPosition(position);
  Face(facingRight);
  // Without this the next frame would carry on the old glide and pull the object away again.
  RestartGlide();
}

void PositionSync::RecvRotation(float degrees) {
  // Only the peer that sends the position turns the object.
  if (NetworkBigBoss::HasWorldAuth() && shouldSendSync)
    throw BadMessage(Format("a client cannot turn '{0}', whose position the host sends", name()));
  setRotation(degrees);
}

void PositionSync::Face(bool right) { setLocalScaleX(std::abs(localScale().x) * (right ? 1.f : -1.f)); }

// Makes start and target coincide, so the object rests until RecvPosition stamps a new target.
void PositionSync::RestartGlide() {
  stampedRecvPos = stampedTargetPos = position();
  stampedRecvTime = stampedTargetTime = Time::realTime();
}

void PositionSync::UpdateReceiver() {
  const float now = Time::realTime();
  const float duration = stampedTargetTime - stampedRecvTime;
  const float t = (now - stampedRecvTime) / duration;
  // In the very moment of a restart both differences are zero, and 0 / 0 is NaN: there is nothing
  // to move yet.
  if (std::isnan(t)) return;
  Vector3 place = Mathf::Lerp(stampedRecvPos, stampedTargetPos, t);
  if (leaveZUntouched) place.z = z();
  if (std::isnan(place.x) || std::isnan(place.y) || std::isnan(place.z)) {
    Log::Error(this, "Something in '{0}'s received interp'ed position is Nan: {1}", name(), place);
    Log::Error(this, "During attempted lerp from {0} -> {1} with interval t:{2}", stampedRecvPos, stampedTargetPos, t);
    Log::Error(this, "Interval was calculated from ({0} - {1}) / ({2} - {1})", now, stampedRecvTime, stampedTargetTime);
    return;
  }
  // Taken before setPosition, after which x() would already give the new place.
  const float step = place.x - x();
  setPosition(place);
  for (const Ref<IPosSyncListener>& listener : listenerRefs) listener->OnPositionUpdated(step);

  const float stride = RecordMovement();
  if (enforceHeadingSync && stride > kLeastHeadingSpeed) {
    // The direction of the glide overrides the facing that came with the position; equal x counts
    // as right.
    Face(stampedTargetPos.x >= stampedRecvPos.x);
    setLocalScale({localScale().x, localScale().y, worldScale().z});
  }
  if (!_moverRef || disableAnimPassthrough) return;
  // Right after a snap or a full position the glide has no length: the walk then has no speed, not an infinite one.
  const float speed = duration > 0.f ? stride / duration : 0.f;
  _moverRef->PassthroughAnimationOverride(speed);
  if (_playerRef) _playerRef->OverrideActionState(speed);
}

// Records the length of the present glide, once for each call from UpdateReceiver, and returns the
// mean of the history, so that the walk speeds up and dies down gradually.
float PositionSync::RecordMovement() {
  // With an interval of 0.1 and a target due at 5.0, the glide is stale after 5.2: no newer target
  // has come, so zeros are recorded and the walk fades out.
  const bool isStale = Time::realTime() > stampedTargetTime + 2.f * syncTimeMinInterval;
  const float distance = std::abs(stampedTargetPos.x - stampedRecvPos.x);
  // ClearHistory leaves the index at -1, so the first record goes to slot 0; after the last slot
  // it wraps round.
  lastDiffIndex = (lastDiffIndex + 1) % static_cast<int>(pastDiffs.size());
  pastDiffs[lastDiffIndex] = isStale || distance < kLeastMovement ? 0.f : distance;
  // Empty slots count as well: with four of them, a first distance of 0.4 gives 0.1, and the full
  // 0.4 is reached after four records.
  return std::accumulate(pastDiffs.begin(), pastDiffs.end(), 0.f) / static_cast<float>(pastDiffs.size());
}

void PositionSync::CopyAnimationSettings(Ref<PositionSync> other) {
  numPastDiffs = other->numPastDiffs;
  // The new count takes effect only here, where the history is resized.
  ClearHistory();
}

void PositionSync::ClearHistory() {
  // At least one slot, whatever the field says, since RecordMovement divides by the size and takes
  // the index modulo it.
  pastDiffs.assign(std::max(1, numPastDiffs), 0.f);
  lastDiffIndex = -1;
}
