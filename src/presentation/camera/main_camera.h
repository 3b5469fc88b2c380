#pragma once

#include "engine/animation/tween.h"
#include "presentation/camera/dominion_render_pipeline.h"
#include "presentation/camera/rendering.h"

class AudioListener;
class Camera;
class Material;
class PerCameraRenderSettings;
class RenderTexture;
class Water;

enum class MultiplayerCameraState { Inactive, Independent, Shared };

/// One player's camera. It follows its targets along the land, eases, looks ahead, pans and shakes, always on the pixel
/// grid, and owns the textures that its view and the water's reflection are drawn into.
class MainCamera : public Component,
                   public DominionRenderPipeline::ICameraEvents,
                   public Rendering::IPipelineInterface {
  REFLECTED

 public:
  // Following
  /// Without `overwrite` the camera centres between this target and those it has.
  void SetTarget(Ref<SceneObject> target, bool snap = false, bool useLead = true, bool overwrite = true);
  void SetTarget(float targetX, bool snap = false);
  void MoveTargetBy(float offset, bool snap) { SetTarget(_targetX + offset, snap); }
  bool IsTarget(Ref<SceneObject> target) const;
  float TargetX() const { return _targetX; }
  /// -1 with fewer than two targets.
  float GetFurthestDistanceBetweenTargets() const;
  /// The box around the camera in which things count as near the view.
  Bounds GetWorldBounds() const { return {position(), _activeBoundsSize / 2.f}; }

  // Panning
  void PanWithDuration(float fromPos, float toPos, float duration);
  void PanWithSpeed(float toPos, float absSpeed);
  /// Starts an endless pan when none is running.
  void ModifyPanSpeed(float amt);
  /// Also forgets the targets, so the camera stays where it is.
  void StopPan();

  // Shaking
  /// Felt only when the camera is near `origin`.
  void Shake(Vector2 origin, float strengthMultiplier = 1.f, float timeMultiplier = 1.f);
  void Shake(float strength, float duration, bool fadeOut);

  // Drawing
  void SetRenderSize(int width, int height, int waterWidth, int waterHeight, float orthSize);
  Ref<Camera> camera() const { return _camera; }
  Ref<RenderTexture> screenTexture() const { return _screenTexture; }
  Ref<RenderTexture> ReflectionRendTexture() const { return _reflectionBuffer; }
  void EnableColourOverride();
  void DisableColourOverride();
  void UpdateBlendOverride(Color ambientSkyColour);

  void OnPreCullSubmit(Ref<Camera> cam) override;
  void OnPreRenderSubmit(Ref<Camera> cam) override;
  void OnPostRenderSubmit(Ref<Camera> cam) override;
  void OnPipelineToggle(bool pipelineOn) override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// The textures were made anew; gives the view's size in art pixels.
  Event<int, int> OnScreenRecalculated;
  /// Some camera has moved.
  static Event<Bounds> OnActiveBoundsChanged;

  int cameraId = 0;  ///< 0 is player one's and the shared view; 1 is active only while the screen is split.
  std::vector<Ref<SceneObject>> cameraTargets;

  bool lead = true;
  Curve seekSpeedByDistance;
  Curve leadOverTime;  ///< How far to look ahead, by the seconds that the target has faced one way.
  float maxLeadSpeed = 1.f;

  bool shakeNow = false;
  float shakeDuration = 0.5f;
  Vector2 shakeStrength{0.1f};
  int shakeVibrato = 20;
  float shakeRandomness = 90.f;

  Ref<Material> screenMaterial;

 private:
  friend class CameraMarshaller;

  float TrackTargetArray();
  void ResetMotion(bool useLead);
  void UpdatePan();
  bool ShouldSplit() const;
  void UpdateLead();
  void UpdateSeek();
  void Place();
  void StartShake(Vector3 strength, float duration, bool fadeOut);
  void FitToScreen();

  Ref<AudioListener> _listener;
  Ref<Camera> _camera;
  Ref<PerCameraRenderSettings> _renderOverrideRef;
  Ref<RenderTexture> _screenTexture;
  Ref<RenderTexture> _reflectionBuffer;
  Ref<Water> _water;

  // The camera shows _targetX + _seekOffset + _leadOffset.
  float _targetX = 0.f;
  float _seekOffset = 0.f;
  float _leadOffset = 0.f;
  float _leadTime = 0.f;
  float _previousTargetDirection = 0.f;
  Vector3 _rawPosition;
  Vector3 _activeBoundsSize{20.f, 8.f, 1000.f};

  bool _panning = false;
  float _panTo = 0.f;
  float _panSpeed = 0.f;

  Tween _shakeTween;
  Ref<SceneObject> _shakeOffset;

  MultiplayerCameraState _currentState = MultiplayerCameraState::Inactive;
  bool _isSplitting = false;
};
