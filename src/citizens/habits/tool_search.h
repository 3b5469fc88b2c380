#pragma once

#include "engine/engine.h"

class Droppable;
class DroppableTool;

/// A citizen's eye for dropped tools: now and then it claims the best one, and in between it remembers that claim.
class ToolSearch {
 public:
  struct Wish {
    std::span<const std::string> tags;
    float range = 0.f;
    float portalMargin = 0.f;  ///< Tools this near an open portal are not worth the risk.
  };

  /// Claims anew when more than `interval` seconds have passed since the last time. Answers HasTarget.
  bool Poll(Ref<SceneObject> seeker, float interval, FunctionRef<Wish()> wish);
  bool Claim(Ref<SceneObject> seeker, const Wish& wish);
  /// Whether the claimed tool still lies there.
  bool HasTarget() const;
  Ref<Droppable> target() const { return _target; }
  void Reset() { *this = {}; }
  /// Keeps the time of the last search, so the next one still waits its turn.
  void ForgetTarget() { _target = nullptr; }

  /// The tool behind a collider that was touched, if nobody has taken it yet.
  static Ref<DroppableTool> ToolAt(Ref<Collider> touched);

 private:
  static bool DroppableSearchCondition(Ref<Droppable> tool, Ref<SceneObject> seeker, const Wish& wish);

  Ref<Droppable> _target;
  float _lastGlobalScan = 0.f;
};
