/*
 * Carries an archer's post, allegiance and weapon into saves and across to the peer. RetrieveData
 * and ApplyData are one pair, GetSerializationData and DeserializeFromData another, and the second
 * must write and read the same values in the same order. A guard slot travels as its owner's id
 * and an index, which the receiver turns back into a slot once it has caught up.
 */
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "net/sync/unit_slot_syncer.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "world/world.h"

// A new field has to be listed here, filled in RetrieveData and read in ApplyData.
REFLECT(ArcherData) {
  FIELD(tower);
  FIELD(knight);
  FIELD(guardSide);
  FIELD(guardDepth);
  FIELD(desiredAttackMode);
  FIELD(despawnOnLoad);
}

namespace {

// Checks numbers from a save or a message before they are cast. A mode added after Shield would be
// turned away until this bound is raised.
bool IsAttackMode(int value) { return value >= 0 && value <= static_cast<int>(Archer::AttackMode::Shield); }

}  // namespace

// Saves

SavedRecord Archer::RetrieveData() {
  // So that his side and depth are current, also after an earlier archer of the save has left his knight.
  Bearings::Realm().DistributeFreeArchers();
  // A knight who won't be saved can't be found again on loading, so the archer leaves him before
  // the record is made.
  if (_knight && !_knight->GetComponent<Persistent>()->ShouldPersist()) RemoveFromKnight(true);
  const Ref<Persistent> tower = _guardSlot ? _guardSlot->GetComponentInParent<Persistent>(true) : nullptr;
  return ArcherData{tower, _knight, _guardSide, _guardDepth, static_cast<int>(_desiredAttackMode), DespawnOnLoad};
}

// A tower or knight that can't be found is passed over, and an unknown attack mode leaves him with
// the one he has.
void Archer::ApplyData(const SavedRecord& record) {
  const auto data = record.As<ArcherData>();
  if (const Ref<SceneObject> tower = data.tower.Get()) ReturnToSlotOf(tower);
  if (const Ref<Knight> knight = data.knight.GetComponent<Knight>()) SetKnight(knight);
  SetGuardSide(data.guardSide, data.guardDepth);
  if (IsAttackMode(data.desiredAttackMode)) SetDesiredAttackMode(static_cast<AttackMode>(data.desiredAttackMode));
  if (data.despawnOnLoad) DespawnAfterLoad();
}

void Archer::ReturnToSlotOf(Ref<SceneObject> tower) {
  // The boat may have claimed him as he was spawned.
  VacateGuardSlot();
  // The save names the tower but not the slot, so he gets the first one that is enabled and free,
  // perhaps not his old one. If the first is taken and the second disabled, he gets the third; if
  // none is left, he stays without.
  for (const Ref<GuardSlot>& slot : tower->GetComponentsInChildren<GuardSlot>()) {
    if (slot->archer || !slot->enabled()) continue;
    SetGuardSlot(slot);
    return EnterGuardSlot(slot);
  }
}

// The peer

bool Archer::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Archer::SendPosition() const {
  if (NetworkBigBoss::HasWorldAuth()) GetComponent<PositionSync>()->SendFullPos(true);
}

void Archer::SendOccupyGuardSlot(int16_t ownerKind, int ownerNetId, int16_t index) {
  _occupyGuardSlot.Send(ownerKind, ownerNetId, index);
}

void Archer::SendGuardState(bool isSoldier) const {
  // Tested before the buffer is touched, since ByteBuffer is shared and the write would be for
  // nothing.
  if (!_guardState.CanSend()) return;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(isSoldier);
  _guardState.SendWritten();
}

void Archer::RecvGuardState() {
  constexpr int expected = ByteBuffer::GetSize<bool>();
  // SendGuardState writes a single bool. A message of another length is logged and dropped, and he
  // stays as he was.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != expected) {
    return Log::Error(this, "Received incorrect data signature: Expected {1} bytes, received {0}.", received, expected);
  }
  ReceiveGuardState(ByteBuffer::ReadBool());
}

void Archer::ReceiveGuardState(bool isSoldier) {
  if (isSoldier) return ConvertToSoldier();
  // Undoes what SetGuardSlotClient did: out of the slot, his physics and position updates must
  // come back on, or he would stay frozen where he was.
  ExitGuardSlot();
  _rigidbody->setSimulated(true);
  GetComponent<PositionSync>()->setEnabled(true);
}

void Archer::RecvOccupyGuardSlot(CRPCType ownerKind, int ownerNetId, int index) {
  StartTask(SetGuardSlotClient(ownerKind, ownerNetId, index));
}

Task Archer::SetGuardSlotClient(CRPCType ownerKind, int ownerNetId, int index) {
  while (!NetworkBigBoss::HasClientCaughtUp()) co_yield Task::NextFrame();
  // Looked up only after catching up, because until then the owner may not exist here. If owner or
  // slot is missing, there is a warning and nothing about him changes.
  const Ref<UnitSlotSyncer> owner = NetworkPostbox::GetComponentFromID<UnitSlotSyncer>(ownerNetId, ownerKind);
  const Ref<GuardSlot> slot = owner ? owner->GetSlotByIndex(index) : nullptr;
  if (!slot) co_return Log::Warning(this, "There is no guard slot {0} on object {1}", index, ownerNetId);

  // From here on he is carried by the slot's owner. Position updates and physics would pull him
  // away from it, and a leftover speed would keep him walking on the spot.
  object()->SetParent(owner->object());
  GetComponent<PositionSync>()->setEnabled(false);
  _rigidbody->setSimulated(false);
  _animator->SetFloat(kSpeed, 0.f);
  EnterGuardSlot(slot);
}

void Archer::RecvEmbark() {
  Boarding::WhenBoatIsThere(this, [this](Ref<Boat> boat) { Embark(boat); });
}

void Archer::RecvAbsFace(bool facesRight) { Bearings::FaceInWorld(*this, facesRight); }

void Archer::SetAnimation(int animCode) {
  // The side with authority has played the animation itself before sending the code.
  if (NetworkBigBoss::HasWorldAuth()) return;
  _animator.ResetTriggers({kShoot, kPrepare});
  if (animCode == kShoot || animCode == kShootPerfect) {
    _animator->SetTrigger(kShoot);
    Sounds::PlayAt(animCode == kShootPerfect ? buffedShootSound : shootSound, *this);
  } else if (animCode == kUseSpear || animCode == kUseShield) {
    bool isInUse = false;
    // Only the two weapon codes are followed by this flag, so the sender has to write it for them
    // and for no others. False means the weapon was put away, which brings back the bow.
    ByteBuffer::ReadInto(isInUse);
    const AttackMode weapon = animCode == kUseSpear ? AttackMode::Melee : AttackMode::Shield;
    SetAttackModeAnimation(isInUse ? weapon : AttackMode::Ranged);
  } else {
    _animator.ApplyReceived(animCode);
  }
}

void Archer::GetSerializationData() {
  // Also for a slot that he is still on his way to.
  const std::optional<GuardSlotNetInfo> held = _guardSlot ? _guardSlot->GetGuardSlotNetInfo() : std::nullopt;
  // Without a slot, default values are written in its place, so the message keeps the same layout
  // and the reader needs no special case.
  const GuardSlotNetInfo slot = held.value_or(GuardSlotNetInfo{});
  const bool isOnBoat = !held && parent() && parent()->CompareTag(Tags::BoatBody);
  ByteBuffer::Write(_isWearingBannerColor, held.has_value(), slot.ownerKind, slot.ownerNetId, slot.index, isOnBoat,
                    static_cast<uint8_t>(_desiredAttackMode));
}

void Archer::DeserializeFromData() {
  bool isSoldier = false, hasSlot = false, isOnBoat = false;
  GuardSlotNetInfo slot;
  uint8_t mode = 0;
  ByteBuffer::ReadInto(isSoldier, hasSlot, slot.ownerKind, slot.ownerNetId, slot.index, isOnBoat, mode);
  // Thrown before anything is applied, so a bad message doesn't leave him half changed.
  if (!IsAttackMode(mode)) throw BadMessage(Format("There is no attack mode {0}", int{mode}));

  isSoldier ? ConvertToSoldier() : ConvertToHunter();
  if (hasSlot) {
    // Goes the same way as a live message, including the wait until this side has caught up.
    RecvOccupyGuardSlot(static_cast<CRPCType>(slot.ownerKind), slot.ownerNetId, slot.index);
  } else if (isOnBoat) {
    RecvEmbark();
  }
  if (_shieldUser) SetAttackModeAnimation(static_cast<AttackMode>(mode));
}
