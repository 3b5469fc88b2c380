#pragma once

#include "presentation/blend/blender_reference.h"

class AuroraBorealis;

/// Keeps an aurora across the view for as long as the blend has any.
class AuroraBorealisController : public Component {
 public:
  void ResizeAurora(int width, int height);
  void DebugRegeneratAuroraBorealis();

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;

  Ref<AuroraBorealis> prefab;
  int sectors = 1;
  Vector2 size;
  BlenderFloatReference blenderIntensity;

 private:
  void Generate();
  void Remove();

  Ref<AuroraBorealis> aurora;
};
