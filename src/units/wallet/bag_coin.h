#pragma once

#include "engine/engine.h"

class AudioEmitter;
class CoinBag;
class SpriteRendererFX;

/// One coin or gem in a CoinBag. Coins lie in two layers that pass through each other, which gives the heap its depth;
/// a gem fills both.
class BagCoin : public Component {
 public:
  bool isGem = false;
  std::vector<Color> colors;  ///< The tints that successive coins take in turn.
  Ref<AudioEmitter> coinTouchSound;

  Ref<CoinBag> bag() const { return _bag; }
  void setBag(Ref<CoinBag> bag);

  /// Readies it to fall into the bag; without `stack` it falls through the heap and out.
  void Reset(bool backLayer, int nthCoin, bool stack);
  void Show(bool visible);
  void Blink(float delay);
  void SetGravitySign(bool isPositive);

  void OnCreate() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Ref<Collider> other) override;

 private:
  REFLECTED;

  void SetSolid(bool solid);
  Task Glint(float delay);

  Ref<Collider> _mainCollider;
  Ref<Collider> _secondaryCollider;
  Ref<CoinBag> _bag;
  Ref<SpriteRendererFX> _spriteFX;
  bool _isNew = false;
  bool _playedSound = false;
};
