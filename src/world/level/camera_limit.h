#pragma once

#include "engine/engine.h"

/// An end of the island, beyond which no camera looks. It tells the realm itself, so that a loaded island has it too.
class CameraLimit : public Component {
 public:
  void OnStart() override;
};
