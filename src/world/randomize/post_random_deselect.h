#pragma once

#include "engine/engine.h"

class RandomizeSprite;

/// Activates only the object that belongs to the sprite that was picked.
class PostRandomDeselect : public Component {
 public:
  void OnCreate() override;

  Ref<RandomizeSprite> randSpriteRef;
  std::vector<Ref<SceneObject>> activeObjectLookup;

 private:
  void Select(int index);
};
