#include "world/level/create_background_segments.h"

#include "presentation/scenery/popup_segment.h"
#include "realm/dominion.h"

REFLECT(CreateBackgroundSegments, Component) { FIELD(landWidth); }

namespace {

constexpr float SmallestLandWidth = 5.01f;

}  // namespace

void CreateBackgroundSegments::DoTheThing() {
  if (landWidth <= SmallestLandWidth)
    return Log::Error("Land Width is too small! Must be greater than {0}", SmallestLandWidth);

  for (const Ref<PopupSegment>& segment : GetComponentsInChildren<PopupSegment>(true)) {
    if (segment->name() == "bg_segment(0)") {
      centerWall = segment;
    } else {
      DestroyImmediate(segment->object());
    }
  }

  const int perSide = Mathf::CeilToInt(landWidth / PopupSegment::SegmentSpace) / 2;
  for (int place = -perSide; place <= perSide; ++place) {
    if (place == 0) continue;
    const Ref<PopupSegment> segment = Instantiate(centerWall, object());
    segment->setName(Format("bg_segment({0})", place));
    segment->setLocalPosition(
        {float(place) * PopupSegment::SegmentSpace, centerWall->localPosition().y, centerWall->localPosition().z});
  }
  centerWall->object()->SetSiblingIndex(perSide);
  if (const auto realm = GetComponentInParent<Dominion>()) realm->AcquireWallSegments();
}
