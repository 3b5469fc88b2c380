#pragma once

#include "engine/engine.h"

/// Removes the berry bushes, and on request the grass and fields, from its object's region.
class ClearSpaceOnStart : public Component {
 public:
  /// Only with world authority.
  void ClearNow();
  void OnStart() override;

  bool clearOnStart = true;
  bool clearGrass = false;
  bool clearFarms = false;
};
