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

/// A tag that an object must have, and the template that it is then upgraded to.
struct RequireTagUpgrade {
  std::string tag;
  Ref<SceneObject> prefab;
};
