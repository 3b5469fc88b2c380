#pragma once

#include "engine/engine.h"

class PopupSegment;

/// Lays out the row of wall segments behind the realm from the one in its middle, and hands them to the realm.
class CreateBackgroundSegments : public Component {
 public:
  void DoTheThing();
  void OnCreate() override { DoTheThing(); }

  float landWidth = 400.f;
  Ref<PopupSegment> centerWall;  ///< Found among the segments by its name, "bg_segment(0)".

  // Kept for the authors of the row; the layout does not read them.
  float separation = 0.f;
  bool Create = false;
  std::string namingConvention;
};
