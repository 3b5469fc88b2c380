/*
 * Rebuilds the row from its middle segment: the others are removed, copies are set out in pairs to
 * the left and right, and the whole is put in order before the realm collects it.
 */
#include "world/level/create_background_segments.h"

#include "presentation/scenery/popup_segment.h"
#include "realm/dominion.h"

REFLECT(CreateBackgroundSegments, Component) {
  FIELD(landWidth);
  FIELD(centerWall);
  FIELD(separation);
  FIELD(Create);
  FIELD(namingConvention);
}

namespace {

constexpr float SmallestLandWidth = 5.01f;

}  // namespace

void CreateBackgroundSegments::DoTheThing() {
  if (landWidth <= SmallestLandWidth)
    return Log::Error("Land Width is too small! Must be greater than {0}", SmallestLandWidth);

  // Half of this, rounded down, goes on either side: both 8 and 9 give four pairs, and nine
  // segments with the middle one.
  const int count = Mathf::CeilToInt(landWidth / PopupSegment::SegmentSpace);
  for (const Ref<PopupSegment>& segment : GetComponentsInChildren<PopupSegment>(true)) {
    if (segment->name() == "bg_segment(0)") {
      centerWall = segment;
    } else if (segment->x() != 0.f) {
      // Removal must be immediate, because the children are gathered again below.
      DestroyImmediate(segment->object());
    }
  }

  for (int k = 1; k <= count / 2; ++k) {
    for (const int place : {-k, k}) {
      const Ref<PopupSegment> segment = Instantiate(centerWall, object());
      // A new name keeps "bg_segment(0)" unique, by which a later run finds the middle.
      segment->setName(Format("bg_segment({0})", place));
      segment->setLocalPosition(
          {float(place) * PopupSegment::SegmentSpace, centerWall->localPosition().y, centerWall->localPosition().z});
    }
  }

  std::vector<Ref<PopupSegment>> segments = GetComponentsInChildren<PopupSegment>(true);
  std::ranges::stable_sort(segments, {}, [](const Ref<PopupSegment>& segment) { return segment->x(); });
  for (int index = 0; index < std::ssize(segments); ++index) segments[index]->object()->SetSiblingIndex(index);
  if (const auto realm = GetComponentInParent<Dominion>()) realm->AcquireWallSegments();
}
