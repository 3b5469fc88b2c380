#include "units/droppables/degradable_tool.h"

REFLECT(DegradeableToolData) { FIELD(remainingUses); }
REFLECT(DegradableTool, DroppableTool) { FIELD(startingUses); }

void DegradableTool::OnEnable() {
  DroppableTool::OnEnable();
  Setup();
}

void DegradableTool::OnDisable() {
  DroppableTool::OnDisable();
  // The uses stay readable: the pikeman who has just taken the tool reads them after its despawn.
  Setup();
  hasSetup = false;
}

void DegradableTool::Setup() {
  if (!hasSetup) Setup(startingUses);
}

void DegradableTool::Setup(int remainingUses) {
  currentUses = remainingUses;
  hasSetup = true;
}

SavedRecord DegradableTool::RetrieveData() { return DegradeableToolData{currentUses}; }
void DegradableTool::ApplyData(const SavedRecord& record) { Setup(record.As<DegradeableToolData>().remainingUses); }
