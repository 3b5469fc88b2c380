#pragma once

#include "engine/engine.h"

class Droppable;
class PolygonCollider;
class SpriteRenderer;

/// One plank of the hull on the wharf. It is seen only once it has been built in.
class BoatPart : public Component {
  REFLECTED

 public:
  enum class State { Available, Stacked, Built };

  State state() const { return _state; }
  void SetState(State state);
  /// Gives a loose piece this plank's looks and outline. Unless it is a thief's dummy, it becomes `loosePart`.
  void CopyProperties(Ref<Droppable> piece, bool dummyPart);
  /// The middle of the plank, in its own space.
  Vector2 centroid() {
    Bind();
    return _centroid;
  }

  void OnCreate() override { Bind(); }

  Ref<Droppable> loosePart;  ///< What lies at the wharf in its stead while it is stacked.

 private:
  /// The wharf sets its planks up before they are created themselves.
  void Bind();
  Task ShowWhenThePieceLands();

  State _state = State::Available;
  Ref<SpriteRenderer> _renderer;
  Ref<PolygonCollider> _collider;
  Vector2 _centroid{0.f};
};
