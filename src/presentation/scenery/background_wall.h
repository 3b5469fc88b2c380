#pragma once

#include "engine/engine.h"

class Sprite;
class SpriteRenderer;

/// One piece of the palisade behind the realm.
class BackgroundWall : public Component {
 public:
  void AcquireSiblingComponents();
  void SetMiddlePiece();
  void SetEdgePiece();
  /// Once an edge, always an edge.
  bool IsEdge() const { return isEdge; }

  std::vector<Ref<Sprite>> middleSectionSprites;
  Ref<Sprite> edgeSectionSprite;

 private:
  void Show(Ref<Sprite> sprite);

  Ref<SpriteRenderer> spriteRenderer;
  bool isEdge = false;
};
