#pragma once

#include "saves/persistent.h"

struct CaveHiderData {
  bool shouldHide = true;
};

/// Scenery that shows only outside the cave on its side, or only inside.
class CaveHider : public Component, public Persistent::IBehaviour {
 public:
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  bool shouldHide = true;  ///< While the monarch is inside.
};
