#pragma once

#include "engine/engine.h"

class PopupSegment;

/// Lays out the row of wall segments behind the realm from the one in its middle, and hands them to the realm.
class CreateBackgroundSegments : public Component {
 public:
  void DoTheThing();
  void OnCreate() override { DoTheThing(); }

  float landWidth = 400.f;

 private:
  Ref<PopupSegment> centerWall;
};
