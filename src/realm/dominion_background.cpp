#include "buildings/castle/castle.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "presentation/scenery/popup_segment.h"
#include "realm/dominion.h"

namespace {

// The camp ends at the first wall site on each side, which the island has within this distance.
constexpr float kCampReach = 12.f;

}  // namespace

void Dominion::AcquireWallSegments() { bgWallSegments = _bgWallParent->GetComponentsInChildren<PopupSegment>(true); }

void Dominion::SetupBGComponent() {
  const Ref<SceneObject> anchor = castle ? castle->object() : Scenes::FindWithTag(Tags::Campfire);
  if (!anchor || !_bgWallParent) return;
  if (!_bgProxy) _bgProxy = SceneObject::Create("Castle Background Proxy", object()->root());
  _bgProxy->setPosition(anchor->position());
  _bgWallParent->SetParent(_bgProxy);
  _bgWallParent->setLocalPosition({});
  _bgWallParent->SetActive(true);
  UpdateBGIndeces();
  for (const Ref<PopupSegment>& segment : bgWallSegments) segment->SetAge(TechnologyAge::None);
}

void Dominion::UpdateBGIndeces() {
  if (bgWallSegments.empty()) return;
  List<SceneObject> wallSites;
  for (const char* tag : {Tags::WallWreck, Tags::WallFoundation, Tags::Wall, Tags::ScaffoldingWall}) {
    std::ranges::copy(Scenes::FindAllWithTag(tag), std::back_inserter(wallSites));
  }
  const auto centre = std::ranges::find(bgWallSegments, Util::FindClosestObject(campfirePosition, bgWallSegments));

  for (const Side side : BothSides) {
    const int step = ToBits(side);
    const Ref<SceneObject> site = Util::FindClosestSceneObjectOnSide(campfirePosition, wallSites, step, kCampReach);
    if (!site) continue;
    for (int index = static_cast<int>(centre - bgWallSegments.begin());
         index >= 0 && index < std::ssize(bgWallSegments); index += step) {
      if (!Util::OnSideOf(bgWallSegments[index]->x(), side, site->x())) continue;
      _cachedBGIndex[side] = index - step;
      break;
    }
  }
}

void Dominion::SetCampBGActive(TechnologyAge age) {
  const int last = std::min(_cachedBGIndex.right, static_cast<int>(bgWallSegments.size()) - 1);
  for (int index = std::max(_cachedBGIndex.left, 0); index <= last; ++index) {
    bgWallSegments[index]->SetAge(age);
    if (index == _cachedBGIndex.left || index == _cachedBGIndex.right) bgWallSegments[index]->SetEdge();
  }
}

Dominion::List<PopupSegment> Dominion::SegmentsOutwards(Side side) const {
  List<PopupSegment> segments;
  for (int index = _cachedBGIndex[side]; index >= 0 && index < std::ssize(bgWallSegments); index += ToBits(side)) {
    segments.push_back(bgWallSegments[index]);
  }
  return segments;
}

void Dominion::SetBGBorderPoint(Side side, float extent) {
  for (const Ref<PopupSegment>& segment : SegmentsOutwards(side)) {
    if (Util::OnSideOf(extent, side, segment->x())) {
      segment->SetAge(std::max(segment->currentTechAge, TechnologyAge::Wood));
      if (std::abs(segment->x() - extent) < PopupSegment::SegmentSpace) segment->SetEdge();
    } else if (segment->IsActive()) {
      segment->TriggerPopdown();
    } else {
      break;
    }
  }
  RecalculateBGSectionAges(side);
}

void Dominion::RecalculateBGSectionAges(Side side) {
  for (const Ref<PopupSegment>& segment : SegmentsOutwards(side)) {
    if (!segment->IsActive()) break;
    const TechnologyAge age = GetTechAgeForPosition(segment->x());
    if (age == TechnologyAge::None) continue;
    const bool wasEdge = segment->IsEdge();
    segment->SetAge(age);
    if (wasEdge) segment->SetEdge();
  }
}
