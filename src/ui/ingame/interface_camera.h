#pragma once

#include "presentation/camera/rendering.h"

class Camera;
class CoinBag;
class RenderTexture;

/// Films the monarchs' coin bags, far from the island, into a texture that is laid over the world.
class InterfaceCamera : public Component, public Rendering::IPipelineInterface {
 public:
  enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight, TopSky2SkyLeft };

  Ref<CoinBag> p1CoinBag;
  Ref<CoinBag> p2CoinBag;
  Ref<RenderTexture> interfaceTarget;
  Ref<Camera> interfaceCam;

  /// In art pixels.
  void InitialiseRT(int width, int height);
  /// The place in the world, a unit in from that corner of the view.
  Vector3 GetCameraBound(Corner corner) const;

  void OnCamerasMerged();
  void OnCamerasSplit();
  void SetOrientationStyle(bool horizontal);
  void OnPlayerOrientationChanged() { PlaceBags(); }
  void OnPipelineToggle(bool pipelineOn) override;

  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetBagHeights(float playerOne, float playerTwo);
  void PlaceBags();

  /// Limited, so that the bags stay near the middle of a very wide screen.
  int cachedWidth = 0;
  int cachedHeight = 0;
  bool _splitIsHorizontal = true;
};
