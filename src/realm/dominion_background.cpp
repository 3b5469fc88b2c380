/*
 * Dresses the backdrop in popup segments whose age follows the walls. AcquireWallSegments has to
 * fill the list first; SetupBGComponent then places it and caches, for either side, the index
 * where the camp's part ends. SetCampBGActive fills the stretch between those two indices, while
 * SetBGBorderPoint and RecalculateBGSectionAges work outwards from them. A side's bits double as
 * the index step, so the segments must be listed from left to right.
 */
#include "buildings/castle/castle.h"
#include "buildings/walls/wall.h"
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
  // Each set-up makes a proxy of its own; the one before stays behind, empty.
  const Ref<SceneObject> proxy = SceneObject::Create("Castle Background Proxy", object()->root());
  proxy->setPosition(anchor->position());
  _bgWallParent->SetParent(proxy);
  _bgWallParent->setLocalPosition({});
  // The parent must be in its final place by now, because the indices come from comparing the
  // segments' x with the wall sites.
  UpdateBGIndeces();
  for (const Ref<PopupSegment>& segment : bgWallSegments) segment->SetAge(TechnologyAge::None);
  _bgWallParent->SetActive(true);
}

void Dominion::UpdateBGIndeces() {
  _cachedBGCentreIndex = -1;
  if (bgWallSegments.empty()) return;
  List<SceneObject> wallSites;
  for (const char* tag : {Tags::WallWreck, Tags::WallFoundation, Tags::Wall, Tags::ScaffoldingWall}) {
    std::ranges::copy(Scenes::FindAllWithTag(tag), std::back_inserter(wallSites));
  }
  const auto centre = std::ranges::find(bgWallSegments, Util::FindClosestObject(campfirePosition, bgWallSegments));
  _cachedBGCentreIndex = static_cast<int>(centre - bgWallSegments.begin());

  for (const Side side : BothSides) {
    const int step = ToBits(side);
    const Ref<SceneObject> site = Util::FindClosestSceneObjectOnSide(campfirePosition, wallSites, step, kCampReach);
    if (!site) continue;
    for (int index = _cachedBGCentreIndex; index >= 0 && index < std::ssize(bgWallSegments); index += step) {
      // The first segment beyond the site is one too far, so the one before it is kept: with the
      // centre at 10 and a site between segments 13 and 14, the right index becomes 13. If no
      // segment lies beyond, the earlier value stays.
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
      // Raises a segment that has no age yet to Wood, but never lowers one that a wall has already
      // brought further.
      segment->SetAge(std::max(segment->currentTechAge, TechnologyAge::Wood));
      if (std::abs(std::abs(segment->x()) - std::abs(extent)) < PopupSegment::SegmentSpace) segment->SetEdge();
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
    const List<Wall>& walls = _orderedWalls[side];
    // Walls are listed from the inside out, so the first one beyond the segment encloses it: with
    // walls at 10 and 20, a segment at 12 takes the era of the wall at 20.
    const auto beyond = std::ranges::find_if(
        walls, [&](const Ref<Wall>& wall) { return Util::OnSideOf(wall->x(), side, segment->x()); });
    if (beyond == walls.end()) continue;
    const bool wasEdge = segment->IsEdge();
    segment->SetAge((*beyond)->wallEraLevel);
    if (wasEdge) segment->SetEdge();
  }
}
