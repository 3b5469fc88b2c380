#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

class Camera;
class ISPlitscreenListener;
class InterfaceCamera;
class MainCamera;
class ScreenManager;

/// The one way to reach the two player cameras. It splits the screen for local co-op and merges it again.
class CameraMarshaller : public SingletonComponent<CameraMarshaller> {
  REFLECTED

 public:
  static constexpr std::string_view SplitOrientation = "SplitOrientation";

  // Finding a camera
  Ref<MainCamera> GetCamera(int id) const;
  Ref<MainCamera> GetCameraForPlayerID(int playerId) const;
  const std::vector<Ref<MainCamera>>& GetAllCameras() const { return cameraRefs; }
  Ref<MainCamera> GetClosestCamera(float worldXPos) const;
  Ref<MainCamera> GetClosestCamera(Ref<SceneObject> obj) const { return GetClosestCamera(obj->x()); }
  Ref<MainCamera> GetMainCameraForCam(Ref<Camera> cam) const;
  Ref<InterfaceCamera> GetInterfaceCam() const { return _interfaceCam; }

  // Splitting
  /// Only in local co-op.
  void StartSplitCameras(bool bypassFadeOut = false);
  void StartMergeCameras();
  bool camerasCurrentlySplit() const { return _camerasCurrentlySplit; }
  bool neverMerge() const { return _neverMerge; }
  /// One view above the other; otherwise side by side. The options show it, and the coin bags follow it.
  bool IsSplitOrientationHorizontal() const { return _horizontalSplit; }
  void ToggleSplitOrientation();
  void RegisterSplitscreenListener(Ref<ISPlitscreenListener> listener);
  void UnregisterSplitscreenListener(Ref<ISPlitscreenListener> listener);

  // Aiming
  /// Points the cameras at their monarchs, or at a dropped crown or a teleporter's exit.
  void RefreshCamTargets();
  void RefreshCamTarget(int camIndex);
  /// Keeps the view between the island's camera limits.
  void ClampCamera(Vector3& newPosition) const;
  void OnZoomChanged(int zoom);

  // Two players facing each other across a tablet
  void TabletCoopUpdateCameraOrientation();
  void SetSkyToSky(bool isActive);

  void OnStart() override;
  void OnUpdate() override;

 private:
  Routine::Steps SplitCameras(bool bypassFadeOut);
  Routine::Steps MergeCameras(bool bypassFadeOut);
  void ApplyOrientation(bool horizontal);
  void AnnounceSplit(bool isSplit);

  std::vector<Ref<MainCamera>> cameraRefs;
  bool _neverMerge = false;

  Ref<InterfaceCamera> _interfaceCam;
  Ref<ScreenManager> _screenManRef;
  ISkein<bool> splitCameras;
  ISkein<bool> mergeCameras;
  std::vector<Ref<ISPlitscreenListener>> _splitscreenListeners;
  bool _camerasCurrentlySplit = false;
  bool _horizontalSplit = true;
};
