/*
 * Each payment asks the realm for a horn call at this wall and keeps the answer in isActive, which
 * also picks the sound.
 */
#include "economy/border/payable_horn.h"

#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"

REFLECT(PayableHornData) {}

REFLECT(PayableHorn, Payable) {
  FIELD(soundOnCall);
  FIELD(soundOnCancel);
  FIELD(hornWallOffset);
  FIELD(isActive);
}

void PayableHorn::OnStart() {
  Payable::OnStart();
  // Looked up once here, so the horn has to sit below its wall in the scene by then.
  _wall = GetComponentInParent<Wall>();
}

void PayableHorn::Pay() {
  isActive = Managers::Inst()->dominion->TryHornCall(x(), _wall, hornWallOffset);
  PlayAt(isActive ? soundOnCall : soundOnCancel, position());
}

SavedRecord PayableHorn::RetrieveData() { return PayableHornData{}; }
