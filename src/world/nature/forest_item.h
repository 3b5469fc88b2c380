#pragma once

#include "engine/engine.h"

class Forest;

/// A member of a forest: a tree that holds its edge, or something that fades once the edge has drawn back to it.
class ForestItem : public Component {
 public:
  /// The ground that it covers, with its padding.
  const Rect& rect() const { return _rect; }
  void UpdateRect();
  Ref<Forest> forest() const { return _forest; }
  void SetForest(Ref<Forest> forest) { _forest = forest; }
  bool OverlapsForest(const Forest& forest) const;
  float DistanceFromForestEdge() const;

  void FadeAndRemove();
  bool removedByForest() const { return _removedByForest; }

  void OnDestroy() override;

  /// It has faded away with the forest.
  Event<> OnDestroyEvent;

  bool controlsForestSize = false;
  bool hostAuthorativeDespawn = false;
  float removeDelay = 10.f;
  float sizePadding = 0.f;

 private:
  Task FadeAndDestroy();

  Ref<Forest> _forest;
  Rect _rect;
  bool _removedByForest = false;
};
