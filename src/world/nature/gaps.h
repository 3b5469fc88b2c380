#pragma once

#include "engine/engine.h"

class BoxCollider;

/// A rectangle that belongs to an object. It shows as a trigger on each layer of its mask, which is how grass, fields
/// and buildings learn where they may not go.
class GAPS : public Component {
  REFLECTED

 public:
  /// In the world.
  Rect GetRegion() const;
  /// Moves the object to the centre of a rectangle in its parent's space.
  void SetRegion(const Rect& rectangle);

  /// Before the components beside it, which may ask for overlaps at once.
  int activationOrder() const override { return -1; }
  void OnCreate() override;

  Rect region;  ///< Relative to the object.

 private:
  void FitProjections();

  LayerMask _layers;  // "layer" in content
  std::vector<Ref<BoxCollider>> _projections;
};
