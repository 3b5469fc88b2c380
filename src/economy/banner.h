#pragma once

#include "engine/engine.h"

class SpriteRenderer;
class SpriteRendererFX;

/// A cloth in the campaign's coat of arms, which follows that when it changes.
class Banner : public Component {
 public:
  void AssignColorAndPattern();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  Ref<SpriteRendererFX> cloth;  ///< Left empty, the one on this object.
  Ref<SpriteRenderer> emblem;
  bool solid = false;     ///< One colour for the whole cloth.
  bool inverted = false;  ///< The primary and secondary colours swap roles.
  bool usePattern = true;
  bool setEmblem = true;
  bool castleBanner = false;
};
