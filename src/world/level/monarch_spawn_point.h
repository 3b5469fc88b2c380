#pragma once

#include "engine/engine.h"

/// Where the monarchs stand when an island has just been generated, unless they come by sea.
class MonarchSpawnPoint : public Component {
 public:
  void OnCreate() override;
};
