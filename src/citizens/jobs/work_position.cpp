/*
 * Leaves the decisions about a worker's place to its owner, and keeps the place on the realm's
 * work list from SetOwner until the work is complete or the object is destroyed.
 */
#include "citizens/jobs/work_position.h"

#include "citizens/habits/bearings.h"
#include "realm/dominion.h"

REFLECT(WorkPosition, Workable) {
  FIELD(workAnimation);
  FIELD(canFlee);
}

void WorkPosition::SetOwner(Ref<IWorkPositionOwner> owner) {
  _owner = owner;
  Bearings::Realm().AddWork(this);
}

bool WorkPosition::JobAvailable() const { return _owner && _owner->IsWorkPositionWorkable(this); }

bool WorkPosition::OnJobFinish(Ref<Worker>) {
  // Without an owner the position counts as finished and is withdrawn.
  if (_owner && !_owner->IsWorkComplete(this)) return true;
  Bearings::Realm().RemoveWork(this);
  return false;
}

void WorkPosition::OnDestroy() {
  if (Bearings::HasRealm()) Bearings::Realm().RemoveWork(this);
}
