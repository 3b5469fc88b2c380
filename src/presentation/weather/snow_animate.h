#pragma once

#include "engine/engine.h"

/// Lets the snow controller switch its animator to a winter look.
class SnowAnimate : public Component {
 public:
  void SetWinterTransition(bool value);

  void OnEnable() override;
  void OnDisable() override;
};
