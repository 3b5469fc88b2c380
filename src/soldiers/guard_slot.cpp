/*
 * Holds one archer at a post and keeps the realm, the peer and the drawn figure in step with him.
 * AssignArcher() reserves the post, FinalizeSetup() follows on his arrival, and ExitArcher()
 * undoes both. Where overrideGuardSlotUnit is set, the archer is hidden and the post's own sprite
 * is shown for him.
 */
#include "soldiers/guard_slot.h"

#include "citizens/habits/bearings.h"
#include "engine/render/sprite_renderer.h"
#include "net/crpc_header.h"
#include "net/sync/unit_slot_syncer.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"

using Bearings::Realm;

REFLECT(GuardSlot, Component) {
  FIELD(canMove);
  FIELD(isShielded);
  FIELD(useOccupyTowerDistance);
  FIELD(overrideGuardSlotUnit);
}

void GuardSlot::OnCreate() {
  parentSyncerRef = GetComponentInParent<UnitSlotSyncer>(true);
  _fakeUnitSpriteRenderer = GetComponent<SpriteRenderer>();
}

// Only a seated archer: one who is still on his way there is not to be hidden.
void GuardSlot::OnEnable() {
  if (overrideGuardSlotUnit && archer && archer->inGuardSlot()) OverrideGuardSlotUnit();
}

void GuardSlot::OnStart() { Realm().AddGuardSlot(this); }

void GuardSlot::OnDestroy() {
  if (!Bearings::HasRealm()) return;
  // Not to be offered again when its archer leaves.
  _isDoomed = true;
  Realm().RemoveGuardSlot(this);
  if (archer) archer->ExitGuardSlot();
}

bool GuardSlot::isValidGuardSlot() const {
  if (!useOccupyTowerDistance) return true;
  const Dominion& realm = Realm();
  const float distance = std::abs(x() - realm.campfirePosition);
  const float border = std::abs(Bearings::WallX(realm.GetBorderSideForPosition(x())) - realm.campfirePosition);
  // With the campfire at 0, the border at 40 and an occupyTowerDistance of 15, a post at 30
  // passes, one at 20 is too far in, and one at 45 passes only while the realm is safe.
  return distance > border - realm.occupyTowerDistance && (realm.isSafe() || distance < border);
}

void GuardSlot::AssignArcher(Ref<Archer> newArcher) {
  archer = newArcher;
  isArcherPresent = bool(archer);
}

void GuardSlot::FinalizeSetup() {
  // AssignArcher() has to come first, because the override hides the archer through the stored
  // reference.
  if (overrideGuardSlotUnit) OverrideGuardSlotUnit();
  OnArcherEnter(archer);
}

void GuardSlot::ExitArcher() {
  // A repeated call ends here, so an empty post is not offered a second time.
  if (!archer) return;
  if (overrideGuardSlotUnit) {
    SetFakeUnitVisibility(false);
    SendFakeUnitVisibility(false);
    archer->SetHideStatus(false);
  }
  // Cleared before the realm gets the post back, so that it is offered empty. Listeners to
  // OnArcherLeave find no archer here either.
  AssignArcher(nullptr);
  if (activeInHierarchy() && !_isDoomed) Realm().AddGuardSlot(this);
  OnArcherLeave();
}

void GuardSlot::OverrideGuardSlotUnit() {
  archer->SetHideStatus(true);
  SetFakeUnitVisibility(true);
  SendFakeUnitVisibility(true);
}

void GuardSlot::SendFakeUnitVisibility(bool visible) {
  if (const auto slot = GetGuardSlotNetInfo()) {
    // The index travels as one byte, so it has to lie between 0 and 255.
    parentSyncerRef->SendSlotFakeUnitVisibility(static_cast<uint8_t>(slot->index), visible);
  }
}

void GuardSlot::SetFakeUnitVisibility(bool visible) {
  if (_fakeUnitSpriteRenderer) _fakeUnitSpriteRenderer->setEnabled(visible);
}

std::optional<GuardSlotNetInfo> GuardSlot::GetGuardSlotNetInfo() {
  if (!parentSyncerRef || !parentSyncerRef->parentHeaderRef) return std::nullopt;
  return GuardSlotNetInfo{static_cast<int16_t>(parentSyncerRef->parentHeaderRef->headerType), parentSyncerRef->netID(),
                          static_cast<int16_t>(parentSyncerRef->GetIndexBySlot(this))};
}

void GuardSlot::SendOccupyGuardSlot() {
  if (const auto slot = GetGuardSlotNetInfo())
    archer->SendOccupyGuardSlot(slot->ownerKind, slot->ownerNetId, slot->index);
}
