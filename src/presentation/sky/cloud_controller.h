#pragma once

#include "presentation/blend/blender_reference.h"

class Cloud;
class Material;
class Parallax2DParentRelative;

/// Keeps as many clouds drifting across one view as the blended density asks for. A cloud that leaves on one side
/// comes back on the other.
class CloudController : public Component {
  REFLECTED

 public:
  static constexpr float AppearCooldown = 0.5f;
  static constexpr int minCloudUpdates = 10;

  void ClearClouds();
  void ResizeCloudArea(int newWidth, int newHeight);
  /// Lets one cloud come or go in each of the iterations, without waiting.
  void FastPopulateClouds(int iterations);
  void CloudDeactivated(Ref<Cloud> cloud);
  int cloudCount() const { return int(_activeClouds.size()); }

  void OnCreate() override;
  void OnUpdate() override { UpdateClouds(); }
  void OnDestroy() override;

  static inline bool DebugDisableClouds = false;

  BlenderFloatReference density;
  int maxClouds = 0;
  int preWarmIterations = 100;
  float width = 0.f;  ///< Half the width of the cloudy area around a camera.
  float depth = 0.f;
  float windMultiplier = 1.f;
  bool canBeDisabledByDebugSwitch = false;

  // One random number from 0 to 1 gives a cloud its height, size, depth and sub layer.
  Curve yCurve, scaleCurve, parallaxRatioCurve;
  int numParallaxSubLayers = 1;

  bool useBlenderBaseColor = true;
  bool useHighlight = false;
  Color fixedBaseColor;
  BlenderColorReference baseColor, highlightColor;
  Ref<Material> cloudParallaxMaterial;

 private:
  int BlendIndex() const;
  void CreateSubLayers();
  void UpdateClouds();
  void UpdateSomeClouds();
  void WrapAround(Cloud& cloud) const;
  void CreateCloud();
  void PlaceAtRandom(Cloud& cloud);

  Ref<Cloud> _cloudPrefab;

  std::vector<Ref<Cloud>> _activeClouds;
  std::deque<Ref<Cloud>> _cloudPool;
  std::vector<Ref<Parallax2DParentRelative>> parallaxSubLayers;
  Ref<Material> material;
  float originalWidth = 0.f;
  float _appearTimeout = 0.f;
  int _surplus = 0;  // clouds beyond those wanted
  int lastUpdatedIndex = 0;
  int cachedCameraId = -1;
};
