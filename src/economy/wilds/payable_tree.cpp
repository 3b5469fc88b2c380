/*
 * Lets a monarch pay to have a tree felled, if it stands near the forest's edge and no portal is
 * too close. CanPay checks the tree itself and Pay hands it to the WorkableTree, whose mark then
 * refuses a second payment. UpdateSelectableStatus works out the portal rule separately, under
 * world authority, and keeps the answer in isSelectable.
 */
#include "economy/wilds/payable_tree.h"

#include "citizens/workable_tree.h"
#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/nature/forest_item.h"

REFLECT(PayableTree, Payable) {
  FIELD(chopAcknowledgedSound);
  FIELD(isSelectable);
}

namespace {

constexpr float MaxDepthInForest = 4.f;
constexpr float PortalMargin = 0.5f;

}  // namespace

bool PayableTree::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void PayableTree::OnCreate() {
  Payable::OnCreate();
  _forestItem = GetComponent<ForestItem>();
  _workable = GetComponent<WorkableTree>();
}

void PayableTree::OnEnable() {
  Payable::OnEnable();
  Managers::Inst()->dominion->AddPayableTree(this);
}

void PayableTree::OnDisable() {
  Payable::OnDisable();
  // Managers may already be gone when the tree is disabled.
  if (const Ref<Managers> managers = Managers::Inst()) managers->dominion->RemovePayableTree(this);
}

bool PayableTree::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  if (_workable && _workable->IsMarked()) return false;
  // A tree without a ForestItem cannot be paid for. A depth of 3.9 passes, 4 does not.
  return _forestItem && _forestItem->DistanceFromForestEdge() < MaxDepthInForest;
}

void PayableTree::Pay() {
  const Dominion& realm = *Managers::Inst()->dominion;
  if (selectedByP1()) {
    Deselect(realm.playerOne);
  } else if (selectedByP2()) {
    Deselect(realm.playerTwo);
  }
  if (_workable) _workable->MarkForChopping();
  Managers::Inst()->stats->Increment(Stat::CutTrees);
  PlayAt(chopAcknowledgedSound, position());
}

void PayableTree::UpdateSelectableStatus(Ref<Portal> excludePortal) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  for (const Ref<Portal>& portal : Managers::Inst()->dominion->AllPortals()) {
    // Crumbled and destroyed portals no longer block trees. The caller can also leave one portal
    // out of account.
    if (portal == excludePortal || portal->state == Portal::State::Crumbled ||
        portal->state == Portal::State::Destroyed)
      continue;
    // With a disable distance of 10, a tree 9.4 away is blocked, since 9.4 + 0.5 is below 10; one
    // 9.6 away is not.
    if (portal->treePayDisableDistance > std::abs(portal->x() - x()) + PortalMargin) {
      // The first portal in range settles it, and the tree is registered with that one alone.
      portal->AddCloseTree(this);
      isSelectable = false;
      return;
    }
  }
  isSelectable = true;
  if (NetworkBigBoss::HasClientCaughtUp()) _selectableCall.Send(true);
}

void PayableTree::GetSerializationData() { ByteBuffer::Write(isSelectable); }

void PayableTree::DeserializeFromData() {
  Payable::DeserializeFromData();
  ByteBuffer::ReadInto(isSelectable);
}
