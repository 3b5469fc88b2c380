/*
 * Works out how deep each camera is inside a stretch of one kind and tells the AmbientManager when
 * that changes. Enabled regions share one list, which the manager walks to ask for weights and
 * Span walks to join neighbouring pieces. A region therefore has to be in the list exactly while
 * it is enabled.
 */
#include "services/audio/ambient_region.h"

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "world/cave/cave_helper.h"
#include "world/nature/gaps.h"

REFLECT(AmbientRegion, Component) {
  FIELD(region);
  FIELD(edgeWidth);
  FIELD(edgeShrink);
}

namespace {

std::vector<Ref<AmbientRegion>> enabledRegions;

/// Online there is no second camera: the partner's monarch stands in for it.
float ViewpointOf(int cameraId) {
  if (cameraId == 0 || !NetworkBigBoss::IsOnline()) return CameraMarshaller::Inst()->GetCamera(cameraId)->x();
  const Ref<Player> partner = Managers::Inst()->dominion->GetPlayer(NetworkBigBoss::HasWorldAuth() ? 1 : 0);
  return partner ? partner->x() : 0.f;
}

}  // namespace

const std::vector<Ref<AmbientRegion>>& AmbientRegion::all() { return enabledRegions; }

void AmbientRegion::OnCreate() { _gaps = GetComponent<GAPS>(); }

void AmbientRegion::OnEnable() { enabledRegions.push_back(this); }

void AmbientRegion::OnDisable() {
  // Leaving the list comes first. The report of 0 lowers nothing by itself, but it marks the
  // views, and the refresh then no longer finds this region.
  std::erase(enabledRegions, this);
  for (const int cameraId : {0, 1}) Report(cameraId, 0.f);
}

Vector2 AmbientRegion::Span() const {
  // Pieces of one kind that touch or overlap sound as one stretch: a join is no edge.
  const Rect own = _gaps->GetRegion();
  Vector2 span(own.xMin(), own.xMax());
  // The list is in no order of place, so one pass may not be enough. From 0..10, with 20..30
  // listed before 10..20, the first pass reaches 20, the second 30, and the third finds nothing
  // and ends the loop.
  for (bool grown = true; grown;) {
    grown = false;
    for (const Ref<AmbientRegion>& other : enabledRegions) {
      if (other->region != region || !other->_gaps) continue;
      const Rect theirs = other->_gaps->GetRegion();
      if (theirs.xMin() > span.y + JoinTolerance || theirs.xMax() < span.x - JoinTolerance) continue;
      if (theirs.xMin() < span.x || theirs.xMax() > span.y) {
        span = Vector2(std::min(span.x, theirs.xMin()), std::max(span.y, theirs.xMax()));
        grown = true;
      }
    }
  }
  return span;
}

float AmbientRegion::GetWeight(int cameraId) const {
  if (region == AmbientManager::Region::Cave) return Managers::Inst()->caveHelper->InCave() ? 1.f : 0.f;
  const Rect area = _gaps->GetRegion();
  const float x = ViewpointOf(cameraId);
  // Of several joined pieces, only those under the viewpoint answer, each measuring from the ends
  // of the whole stretch.
  if (x < area.xMin() || x > area.xMax()) return 0.f;
  const Vector2 span = Span();
  // In a span of 0..40 with an edge width of 8, x = 6 gives 6 / 8 = 0.75; an edge shrink of 2
  // makes it 4 / 8 = 0.5.
  const float inside = std::min(x - span.x, span.y - x) - edgeShrink;
  return inside > 0.f ? std::min(inside / edgeWidth, 1.f) : 0.f;
}

void AmbientRegion::Report(int cameraId, float weight) {
  _weights[cameraId] = weight;
  if (Managers::InstExists()) Managers::Inst()->ambient->SetRegionWeight(region, weight, cameraId);
}

void AmbientRegion::EvaluateNow() {
  for (const int cameraId : {0, 1}) Report(cameraId, GetWeight(cameraId));
}

void AmbientRegion::OnUpdate() {
  for (const int cameraId : {0, 1}) {
    if (const float weight = GetWeight(cameraId); weight != _weights[cameraId]) Report(cameraId, weight);
  }
}
