#pragma once

#include "engine/engine.h"

class Sprite;

/// One bay of a scaffolding. It rises into place, the higher ones later.
class ScaffoldModule : public Component {
 public:
  void Fill();
  void OnCreate() override { StartTask(FadeIn()); }

  Ref<Sprite> fillSprite;

 private:
  Task FadeIn();
};
