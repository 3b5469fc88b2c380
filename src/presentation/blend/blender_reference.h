#pragma once

#include "presentation/blend/blender_state.h"

/// One blended colour, named in content without regard to case.
struct BlenderColorReference {
  /// As camera `blendID` sees it; -1 counts as 0.
  Color GetValue(int blendID) const;

  std::string parameterName;
  mutable BlenderState::ColorField field = BlenderState::ColorField::None;
};

/// The same for a number.
struct BlenderFloatReference {
  float GetValue(int blendID) const;

  std::string parameterName;
  mutable BlenderState::FloatField field = BlenderState::FloatField::None;
};

/// Whether two blended colours are too close to tell apart.
bool IsSameColor(Color a, Color b);
