/*
 * Offers one pushing place as work while the boat is being pushed.
 */
#include "buildings/ship/boat_push_position.h"

#include "buildings/ship/boat.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"

REFLECT(BoatPushPosition, Workable) {}

void BoatPushPosition::SetBoat(Ref<Boat> boat) {
  _boat = boat;
  Managers::Inst()->dominion->AddWork(this);
}

bool BoatPushPosition::JobAvailable() const { return _boat && _boat->state == Boat::State::Pushing; }

bool BoatPushPosition::OnJobFinish(Ref<Worker>) {
  // A moored or missing boat withdraws the place from the realm when a worker finishes; in other
  // states the work stays listed.
  if (_boat && _boat->state != Boat::State::WaitingForPlayer) return true;
  Managers::Inst()->dominion->RemoveWork(this);
  return false;
}
