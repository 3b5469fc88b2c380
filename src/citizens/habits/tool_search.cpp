/*
 * Picks a tool for a citizen through the drop manager and remembers it as the target until the
 * next claim.
 */
#include "citizens/habits/tool_search.h"

#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "engine/physics/collider.h"
#include "units/droppables/droppable_registrar.h"
#include "units/droppables/droppable_tool.h"

bool ToolSearch::Poll(Ref<SceneObject> seeker, float interval, FunctionRef<Wish()> wish) {
  // With an interval of 1 and a scan at 10.0, a call at 10.8 only reports on the old target, and
  // one at 11.2 scans again. The wish is worked out only for a scan.
  if (Time::time() - _lastGlobalScan <= interval) return HasTarget();
  _lastGlobalScan = Time::time();
  return Claim(seeker, wish());
}

bool ToolSearch::Claim(Ref<SceneObject> seeker, const Wish& wish) {
  // The result replaces the old target even when nothing was found.
  _target = Managers::Inst()->dropManager->ClaimBestDroppable(
      seeker, wish.range, [&](Ref<Droppable> tool) { return DroppableSearchCondition(tool, seeker, wish); });
  return HasTarget();
}

// A remembered tool may since have been taken or switched off, so it is checked on each call.
bool ToolSearch::HasTarget() const { return _target && _target->activeInHierarchy() && !_target->pickedUp(); }

bool ToolSearch::DroppableSearchCondition(Ref<Droppable> tool, Ref<SceneObject> seeker, const Wish& wish) {
  return std::ranges::count(wish.tags, tool->tag()) > 0 && !tool->pickedUp() && tool->CanBePickedUp(seeker) &&
         !Portal::IsOpenPortalWithinDistance(tool->position(), wish.portalMargin);
}

Ref<DroppableTool> ToolSearch::ToolAt(Ref<Collider> touched) {
  // Looks only at what was touched, whether or not it is the claimed tool.
  const Ref<DroppableTool> tool = touched->GetComponent<DroppableTool>();
  return tool && tool->activeInHierarchy() && !tool->pickedUp() ? tool : nullptr;
}
