#pragma once

#include "engine/engine.h"
#include "realm/technology_age.h"

class BackgroundWall;
class Popup;

/// One segment of the wall behind the realm, which shows in wood, stone or brick.
class PopupSegment : public Component {
 public:
  static constexpr float SegmentSpace = 1.67f;

  void AcquireSiblingComponents();
  /// Shows the piece of that age and hides the others.
  void SetAge(TechnologyAge age);
  /// Makes it the end of the wall, facing outwards.
  void SetEdge();
  bool IsActive() const;
  bool IsEdge() const;
  void TriggerPopdown();

  void OnCreate() override { AcquireSiblingComponents(); }

  TechnologyAge currentTechAge{};

 private:
  struct Piece {
    TechnologyAge age{};
    Ref<Popup> popup;
    Ref<BackgroundWall> wall;
  };

  const Piece* PieceOf(TechnologyAge age) const;

  std::vector<Piece> _pieces;  // wood, stone, brick
};
