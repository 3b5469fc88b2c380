#pragma once

#include "presentation/blend/blender_reference.h"

class Material;
struct Mesh;

/// The band of the northern lights.
class AuroraBorealis : public Component {
 public:
  /// A strip of `numSectors` columns whose far end is scaled in height and lowered.
  static Mesh GenerateBandMesh(int numSectors, Vector2 size, float endHeightRatio, float endVerticalOffset);
  void GenerateMesh(int numSectors, Vector2 size, float endHeightRatio, float endVerticalOffset);
  void SetRenderParams(float seed, Color topColor, Color bottomColor);

  void OnCreate() override;
  void OnUpdate() override;

  BlenderFloatReference blenderIntensity;
  BlenderColorReference blenderTopColor, blenderBottomColor;

 private:
  Ref<Material> material;
};
