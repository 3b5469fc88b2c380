/*
 * Keeps a forest's rectangle, held by its GAPS, around its members as they are added, removed,
 * merged or split off. UpdateRegion is the centre of this: with world authority it refits the
 * rectangle, then undergrowth at the edge starts to fade and the border is sent. A member that is
 * destroyed near the edge comes back through RemoveAndUpdate and causes another refit, so the edge
 * can recede in steps.
 */
#include "world/nature/forest.h"

#include "common/units/util.h"
#include "flow/program_director.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "world/nature/forest_item.h"
#include "world/nature/gaps.h"
#include "world/world.h"

REFLECT(ForestData) {
  FIELD(bottomLeft);
  FIELD(topRight);
}

REFLECT(Forest, Component) {}

namespace {

// What stands nearer to the edge than this is part of it.
constexpr float EdgeWidth = 1.f;

}  // namespace

Event<> Forest::OnForestSizeChanged;

void Forest::OnCreate() {
  _gaps = GetComponent<GAPS>();
  World::Current()->AddForest(this);
}

void Forest::OnStart() {
  if (NetworkBigBoss::HasWorldAuth() && !parentHeaderRef) NetworkPostbox::RegisterObject(object(), CRPCType::Dynamic);
  // Members must be in by now, since UpdateRegion destroys a forest that has none.
  UpdateRegion();
}

void Forest::OnDestroy() {
  if (const auto world = World::Current()) world->RemoveForest(this);
  if (parentHeaderRef) NetworkPostbox::DeregisterObject(parentHeaderRef);
}

bool Forest::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

Rect Forest::GetRegion() const { return _gaps->GetRegion(); }

bool Forest::SetRegion(const Rect& region, bool allowClient) {
  if ((ProgramDirector::IsClient() && !allowClient) || !(region.width > 0.f && region.height > 0.f)) return false;
  _gaps->SetRegion(region);
  return true;
}

// The item is not told of its forest here. Without a SetForest call as well, its destruction would
// not reach RemoveAndUpdate.
void Forest::Add(Ref<ForestItem> item) {
  if (!item) return Log::Info("Attempted to add null forest item!");
  item->UpdateRect();  // one that came after the forests were made has none yet
  SetRegion(Util::RectUnion(GetRegion(), item->rect()));
  _forestItems.push_back(item);
}

void Forest::RemoveAndUpdate(Ref<ForestItem> item) {
  std::erase(_forestItems, item);
  if (item->DistanceFromForestEdge() < EdgeWidth) UpdateRegion();
}

bool Forest::Overlaps(const Forest& other) const {
  const Rect own = GetRegion(), theirs = other.GetRegion();
  return own.xMin() < theirs.xMax() && theirs.xMin() < own.xMax();
}

void Forest::MergeWith(Forest& other) {
  for (const Ref<ForestItem>& item : std::exchange(other._forestItems, {})) {
    if (!item) continue;
    item->UpdateRect();
    item->SetForest(this);
    _forestItems.push_back(item);
  }
  SetRegion(Util::RectUnion(GetRegion(), other.GetRegion()));
}

// A member's place is its rectangle's middle, over the ground: on a parallax layer its world x follows the camera.
void Forest::Split(float x, Forest& newForest) {
  // Walks backwards, so that an erase does not shift the entries still to visit. With a cut at 10,
  // members centred at 4 and 10 stay and one at 15 moves.
  for (size_t index = _forestItems.size(); index-- > 0;) {
    const Ref<ForestItem> item = _forestItems[index];
    if (!item || item->rect().center().x <= x) continue;
    // Without this, Add would stretch the new forest from wherever its region had been.
    if (newForest._forestItems.empty()) newForest.SetRegion(item->rect());
    newForest.Add(item);
    item->UpdateRect();
    item->SetForest(&newForest);
    _forestItems.erase(_forestItems.begin() + std::ptrdiff_t(index));
  }
  UpdateRegion();
  newForest.UpdateRegion();
}

void Forest::UpdateRegion() {
  std::erase(_forestItems, nullptr);
  if (_forestItems.empty()) {
    World::Current()->RemoveForest(this);
    Destroy(object());
  } else if (NetworkBigBoss::HasWorldAuth()) {
    FitToMembers();
  }
  // Goes over a copy, because an inactive item is destroyed without a fade, and its OnDestroy may
  // come back to change the list.
  for (const Ref<ForestItem>& item : std::vector(_forestItems)) {
    if (item && !item->controlsForestSize && item->DistanceFromForestEdge() < EdgeWidth) item->FadeAndRemove();
  }
  SendUpdateBorder();
  OnForestSizeChanged();
}

// Needs at least one member and no nulls, which UpdateRegion sees to. Members from 2 to 6 and from
// 5 to 12 give a region from 2 to 12 at the old height. A lone member of zero width makes
// SetRegion refuse, so the old region stays.
void Forest::FitToMembers() {
  Rect covered = _forestItems.front()->rect();
  for (const Ref<ForestItem>& item : _forestItems) covered = Util::RectUnion(covered, item->rect());
  const Rect before = GetRegion();
  SetRegion({covered.x, before.y, covered.width, before.height});
}

void Forest::SendUpdateBorder() { _updateBorder.Send(GetRegion().xMin(), GetRegion().xMax()); }

// Without world authority UpdateRegion skips the refit, so the border received here stands while
// the undergrowth beside it fades.
void Forest::ReceiveUpdateBorder(float left, float right) {
  SetRegion({left, GetRegion().y, right - left, GetRegion().height}, true);
  UpdateRegion();
}

SavedRecord Forest::RetrieveData() { return ForestData{GetRegion().min(), GetRegion().max()}; }

void Forest::ApplyData(const SavedRecord& record) {
  const auto data = record.As<ForestData>();
  SetRegion(Rect::MinMax(data.bottomLeft, data.topRight), true);
}

void Forest::GetSerializationData() { ByteBuffer::Write(GetRegion().xMin(), GetRegion().xMax()); }

void Forest::DeserializeFromData() {
  float left = 0.f, right = 0.f;
  ByteBuffer::ReadInto(left, right);
  SetRegion({left, 0.f, right - left, 1.f}, true);
}
