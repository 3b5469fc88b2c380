#pragma once

#include "engine/engine.h"

class Material;

/// Draws both players' views through a cave's swirl or whiteout, which sweeps in from the left or the right.
void ShowFullscreenEffect(Ref<Material> material, bool fromLeft, float strength);
void ClearFullscreenEffect();
