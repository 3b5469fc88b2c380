#pragma once

#include "presentation/blend/blender_reference.h"

class MeshRenderer;

/// A band as wide as the view that runs from one blended colour up to another: the sky, or the gloom of a forest.
class HorizontalGradient : public Component {
 public:
  void ResizeGradient(int width, int height);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

  bool topIsTransparent = true;
  BlenderColorReference topColor;
  BlenderColorReference bottomColor;

 private:
  Ref<MeshRenderer> _meshRenderer;
  int cachedCameraId = -1;
};
