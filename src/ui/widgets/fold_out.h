#pragma once

#include "engine/animation/tween.h"
#include "engine/engine.h"

/// Makes its object unfold from no height when the scene starts.
class FoldOut : public Component {
 public:
  float delay = 0.f;

  void Do();
  void OnStart() override { Do(); }

 private:
  Tween _sequence;
};
