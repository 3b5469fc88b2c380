#pragma once

#include "presentation/camera/rendering.h"

class Camera;
class MeshRenderer;

/// Turns the screen's size into a whole-number zoom, so that art pixels stay square, and tells the cameras.
class ScreenManager : public Component, public Rendering::IPipelineInterface {
  REFLECTED

 public:
  static constexpr float PixelsPerUnit = 32.f;
  // Keys of the player's settings.
  static constexpr std::string_view WindowWidth = "WidthInWindowMode";
  static constexpr std::string_view WindowHeight = "HeightInWindowMode";
  static constexpr std::string_view PreferredZoom = "PreferredZoom";

  /// Screen pixels to an art pixel.
  int Zoom() const { return _zoom; }
  /// Clamps the zoom and stores it as the player's preference.
  void SetZoom(int zoom);
  int MinZoom() const { return _minZoom; }
  int MaxZoom() const { return _maxZoom; }
  void SetMinZoom(int zoom);
  void SetMaxZoom(int zoom);
  void ReturnToPreferredZoom();

  void RecomputeScreen();
  void SetFullScreen(bool fullScreenEnabled);
  static bool IsMobile();
  static float CeilToValidTextureSize(float size) { return 2.f * std::ceil(size / 2.f); }
  Vector2 ScreenToCameraPosition(Vector2 screenPos) const;
  Ref<Camera> camera() const { return _camera; }

  void OnPipelineToggle(bool) override {}
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  static Event<> OnScreenSizeChanged;

  // How much of the world a view may show.
  float horizontalUnitsMax = 16.f;
  float horizontalUnitsMin = 12.f;
  float verticalUnitsMax = 7.5f;
  float verticalUnitsMin = 6.f;
  float verticalUnitsVisible = 6.75f;  ///< What the water's buffers cover.
  int LOWEST_MIN_ZOOM = 1;
  int HIGHEST_MAX_ZOOM = 96;
  int fallBackZoomLevel = 5;
  float mobileRenderPercent = 0.5f;

  // What RecomputeScreen works out.
  int renderWidth = 512;
  int renderHeight = 256;
  int scaledWidth = 0;  ///< In art pixels.
  int scaledHeight = 0;
  float horizontalUnitsShown = 0.f;
  float verticalUnitsShown = 0.f;
  float orthographicSize = 0.f;

 private:
  void MeasureScreen();
  void FitScreenQuad();

  int _zoom = 0;
  int _minZoom = 1;
  int _maxZoom = 1;
  int _width = 0;
  int _height = 0;
  Ref<Camera> _camera;
  Ref<MeshRenderer> _screenQuad;
  Vector2 _screenQuadBottomLeft;
};
