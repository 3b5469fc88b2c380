#pragma once

#include "engine/engine.h"

class Parallax2D;

/// A sub layer of a parallax layer, with a ratio and an offset of its own.
class Parallax2DParentRelative : public Component {
 public:
  void OnCameraPreCull(const SceneMember& camTrans);
  /// Where it stands for that camera, seen from where its layer does.
  Vector3 GetCameraRealtiveLocalPosition(const SceneMember& camTrans) const;

  void OnCreate() override { _base = position(); }
  void OnEnable() override;
  void OnDisable() override;

  Vector2 ratio{1.f};
  Vector3 offset;

 private:
  Vector3 PositionFor(const SceneMember& camTrans) const;

  Ref<Parallax2D> parallaxParent;
  Vector3 _base;  // what the offset's y and z are added to
};
