/*
 * Keeps the area registered with the move blockers while it is enabled; on disabling, the managers
 * may already be gone.
 */
#include "citizens/avoid_move_area.h"

#include "citizens/move_block_manager.h"
#include "common/scene/managers.h"

REFLECT(AvoidMoveArea, Component) {
  FIELD(minAvoidArea);
  FIELD(maxAvoidArea);
}

void AvoidMoveArea::OnEnable() { Managers::Inst()->moveBlockers->RegisterAvoidArea(this); }

void AvoidMoveArea::OnDisable() {
  if (Managers::InstExists()) Managers::Inst()->moveBlockers->DeregisterAvoidArea(this);
}
