#include "citizens/move_block_manager.h"

#include "citizens/avoid_move_area.h"

REFLECT(MoveBlockManager, Manager) {}

namespace {

// An area of no width must not bring the sampling to a standstill.
constexpr float kSmallestStep = 1.f / 32.f;

bool IsBetween(float bound, float point, float otherBound) {
  return point >= std::min(bound, otherBound) && point <= std::max(bound, otherBound);
}

}  // namespace

void MoveBlockManager::RegisterAvoidArea(Ref<AvoidMoveArea> area) {
  if (activeMoveBlockers.insert(area)) MeasureAreas();
}

void MoveBlockManager::DeregisterAvoidArea(Ref<AvoidMoveArea> area) {
  if (activeMoveBlockers.erase(area)) MeasureAreas();
}

void MoveBlockManager::MeasureAreas() {
  smallestRegisteredAvoid = Mathf::Infinity;
  for (const Ref<AvoidMoveArea>& area : activeMoveBlockers) {
    smallestRegisteredAvoid = std::min(smallestRegisteredAvoid, area->width());
  }
}

bool MoveBlockManager::IsPointBlocked(float x) const {
  return std::ranges::any_of(activeMoveBlockers, [x](const Ref<AvoidMoveArea>& area) {
    const FloatRange range = area->GetAvoidArea();
    return IsBetween(range.min, x, range.max);
  });
}

bool MoveBlockManager::IsPathBlocked(float start, float end) const {
  if (activeMoveBlockers.empty()) return false;
  if (IsPointBlocked(start) || IsPointBlocked(end)) return true;

  // A sample past the right end would stop a unit short of an area that its path never reaches.
  const float step = std::max(smallestRegisteredAvoid, kSmallestStep);
  const float last = std::max(start, end);
  for (float sample = std::min(start, end); sample < last;) {
    sample = std::min(sample + step, last);
    if (IsPointBlocked(sample)) return true;
  }
  return false;
}
