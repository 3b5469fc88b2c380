#pragma once

#include "units/droppables/droppable_tool.h"

struct DegradeableToolData {
  int remainingUses = 0;
};

/// A tool that wears out, such as a pike. It keeps its remaining uses when it is dropped or saved.
class DegradableTool : public DroppableTool {
 public:
  int startingUses = 0;
  int currentUses = 0;

  /// Makes it new, unless it has been set up in this life.
  void Setup();
  void Setup(int remainingUses);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool hasSetup = false;
};
