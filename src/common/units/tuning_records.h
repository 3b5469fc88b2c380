#pragma once

#include "engine/engine.h"

/// The saved choice of an object whose sprite and mirroring are drawn at random.
struct RandSpriteData {
  int selectedSpriteId = 0;
  int flip = 0;
};

/// How many sprites a randomiser could choose from up to a version of the game.
struct RandVersionLengthLimit {
  int version = 0;
  int limit = 0;
};
