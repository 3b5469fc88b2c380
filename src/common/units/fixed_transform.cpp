/*
 * Writes fixed local coordinates and, if asked, a facing to its object at start, on request and a
 * frame after it is enabled. Fix draws a new depth offset before it calls Place, while Place alone
 * reuses the last one.
 */
#include "common/units/fixed_transform.h"

#include "common/scene/managers.h"
#include "net/sync/position_sync.h"
#include "realm/dominion.h"

REFLECT(FixedTransform, Component) {
  FIELD(fixZ);
  FIELD(z);
  FIELD(fixY);
  FIELD(y);
  FIELD(randomOffsetRange);
  FIELD(symmetric);
  FIELD(flipped);
  FIELD(syncOnFix);
}

void FixedTransform::OnCreate() { _posSyncRef = GetComponent<PositionSync>(); }

void FixedTransform::Fix() {
  _fixOnEnable = false;
  // An object fixed while inactive is placed again after its next enabling, with the offset drawn
  // here.
  _placeOnEnable = !activeInHierarchy();
  if (fixZ) _zOffset = Random::Value() * randomOffsetRange;
  Place();
}

void FixedTransform::Place() {
  Vector3 place = localPosition();
  if (symmetric) {
    const Ref<Dominion> dominion = Managers::InstExists() ? Managers::Inst()->dominion : nullptr;
    const bool isRightOfCamp = place.x > (dominion ? dominion->campfirePosition : 0.f);
    // With the campfire at 0, an object at x = 3 gets a scale of 1, or -1 when flipped.
    setLocalScale({isRightOfCamp != flipped ? 1.f : -1.f, 1.f, 1.f});
  }
  if (fixY) place.y = y;
  if (fixZ) place.z = z + _zOffset;
  setLocalPosition(place);

  if (syncOnFix && _posSyncRef) _posSyncRef->SendFullPos(true);
}

void FixedTransform::SetFixY(float newY) {
  y = newY;
  Fix();
}

void FixedTransform::SetFixZ(float newZ) {
  z = newZ;
  Fix();
}

// A pool places a reused object only after it has been enabled.
void FixedTransform::OnEnable() {
  if (_fixOnEnable) {
    StartTask(FixNextFrame());
  } else if (std::exchange(_placeOnEnable, false)) {
    StartTask(PlaceNextFrame());
  }
}

Task FixedTransform::FixNextFrame() {
  co_yield Task::NextFrame();
  Fix();
}

Task FixedTransform::PlaceNextFrame() {
  co_yield Task::NextFrame();
  Place();
}
