#pragma once

#include "engine/engine.h"

class MainCamera;
class Material;
class MeshRenderer;
class RenderTexture;

/// The river in front of the land, for one view. It mirrors its camera's picture, with ripples that follow the camera
/// and the wind.
class Water : public Component {
 public:
  struct WaterProperites {
    float scrollSpeedFast = 0.1f;
    float scrollSpeedSlow = 0.01f;
    float cameraMovementMultiplier = 0.2f;
    float displacementMultiplier = 1.f;
    float scrollFast = 0.f;
    float scrollSlow = 0.f;
  };

  /// The view's size in art pixels.
  void ResizeWater(int width, int height);
  void SetReflectionBuffer(Ref<RenderTexture> reflectionBuffer);
  void SetPropertiesOnMaterial(Material& material, WaterProperites& properties, float cameraMovement);

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

  Vector2 maxDisplacement;  ///< In art pixels.
  float reflectionScale = 0.8f;
  float waterTopOffset = -0.11f;
  WaterProperites mainWaterProperties;   ///< Of the pipeline's ripple pass.
  WaterProperites shineyWterProperties;  ///< Of the surface.
  bool isLeadPlayer = false;
  Vector4 originalMaxDisplacement{0.1f, 0.2f, 0.2f, 0.2f};

 private:
  Ref<MainCamera> TargetCamera() const;
  void MapReflection(const RenderTexture& buffer);

  Ref<MeshRenderer> _renderer;
  Ref<Material> _material;
  Vector4 _reflectionProperties;
  WaterProperites originalMainWaterProperties, originalShineyWaterProperties;
  float originalScale = 1.f;
  float _cameraLastPos = 0.f;
  int _targetCameraId = 0;
};
