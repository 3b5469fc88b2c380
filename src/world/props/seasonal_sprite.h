#pragma once

#include "engine/engine.h"

/// Marks a sprite whose look belongs to a season.
class SeasonalSprite : public Component {};
