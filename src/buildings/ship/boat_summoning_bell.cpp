/*
 * Lets a monarch ring for a crew once a boat is moored at the parent dock, with a cooldown between
 * rings. The side with world authority passes the ring to the boat, while the animation and the
 * cooldown run wherever Pay is called.
 */
#include "buildings/ship/boat_summoning_bell.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "engine/animation/animator.h"
#include "net/network_big_boss.h"

REFLECT(BoatSummoningBell, Payable) {}

namespace {

constexpr int kRing = Animator::StringToHash("Ring");

}  // namespace

void BoatSummoningBell::OnEnable() {
  Payable::OnEnable();
  boatSailPosRef = GetComponentInParent<BoatSailPosition>();
  if (!_animator) _animator = GetComponentInChildren<Animator>(true);
}

bool BoatSummoningBell::CanPay(Ref<Player> player) {
  return Payable::CanPay(player) && boatSailPosRef && boatSailPosRef->boat() &&
         Time::time() - lastPayTime > cooldownTime;
}

void BoatSummoningBell::Pay() {
  if (NetworkBigBoss::HasWorldAuth()) {
    Ref<Boat> boat = boatSailPosRef ? boatSailPosRef->boat() : nullptr;
    if (!boat) boat = Scenes::FindComponent<Boat>();
    if (boat) boat->OnBoatSummonBellRang();
  }
  if (_animator) _animator->SetTrigger(kRing);
  lastPayTime = Time::time();
}

void BoatSummoningBell::GetSerializationData() {
  Payable::GetSerializationData();
  // The time since the last ring is sent, not the moment itself, so the two clocks need not agree.
  // A bell rung 5 seconds ago is stored as 95 by a reader whose clock shows 100.
  ByteBuffer::Write(Time::time() - lastPayTime);
}

void BoatSummoningBell::DeserializeFromData() {
  Payable::DeserializeFromData();
  lastPayTime = Time::time() - ByteBuffer::ReadFloat();
}
