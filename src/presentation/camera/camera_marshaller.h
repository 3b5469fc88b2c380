#pragma once

#include "common/scene/singleton_component.h"
#include "presentation/camera/i_camera_marshaller.h"
#include "routine/handles.h"

class Material;
class ScreenManager;

/// The one way to reach the two player cameras. It splits the screen for local co-op and merges it again.
class CameraMarshaller : public SingletonComponent<CameraMarshaller, ICameraMarshaller>, public ICameraMarshaller {
  REFLECTED

 public:
  static constexpr std::string_view SplitOrientation = "SplitOrientation";

  // Finding a camera
  Ref<MainCamera> GetCamera(int id) const override;
  Ref<MainCamera> GetCameraForPlayerID(int playerId) const override;
  const std::vector<Ref<MainCamera>>& GetAllCameras() const override { return cameraRefs; }
  Ref<MainCamera> GetClosestCamera(float worldXPos) const override;
  Ref<MainCamera> GetClosestCamera(Ref<SceneObject> obj) const override { return GetClosestCamera(obj->x()); }
  Ref<MainCamera> GetMainCameraForCam(Ref<Camera> cam) const override;
  Ref<InterfaceCamera> GetInterfaceCam() const override { return _interfaceCam; }
  /// None once the marshaller has gone with its scene: for those who leave a camera's events on their way out.
  static Ref<MainCamera> CameraIfAny(int id) { return InstExists() ? Inst()->GetCamera(id) : nullptr; }

  // Splitting
  /// Only in local co-op.
  void StartSplitCameras(bool bypassFadeOut = false) override;
  void StartMergeCameras() override;
  bool camerasCurrentlySplit() const override { return _camerasCurrentlySplit; }
  bool neverMerge() const override { return _neverMerge; }
  /// One view above the other; otherwise side by side. The options show it, and the coin bags follow it.
  bool IsSplitOrientationHorizontal() const override;
  void ToggleSplitOrientation() override;
  void RegisterSplitscreenListener(Ref<ISPlitscreenListener> listener) override;
  void UnregisterSplitscreenListener(Ref<ISPlitscreenListener> listener) override;

  // Aiming
  /// Points the cameras at their monarchs, or at a dropped crown or a teleporter's exit.
  void RefreshCamTargets() override;
  void RefreshCamTarget(int camIndex) override;
  /// Keeps the view between the island's camera limits.
  void ClampCamera(Vector3& newPosition) const override;
  void OnZoomChanged(int zoom) override;

  // Two players facing each other across a tablet
  void TabletCoopUpdateCameraOrientation() override;
  void SetSkyToSky(bool isActive) override;

  void OnStart() override;
  void OnUpdate() override;

 private:
  Routine::Steps SplitCameras(bool bypassFadeOut);
  Routine::Steps MergeCameras(bool bypassFadeOut);
  /// The orientation as the screen's shader reads it: the screen material's own value, else the global one.
  int ShownSplit() const;
  void AnnounceSplit(bool isSplit);

  std::vector<Ref<MainCamera>> cameraRefs;
  Ref<Material> _screenMaterial;  ///< Its "_HorizontalSplit" is what the orientation toggle turns.
  bool _neverMerge = false;

  Ref<InterfaceCamera> _interfaceCam;
  Ref<ScreenManager> _screenManRef;
  ISkein<bool> splitCameras;
  ISkein<bool> mergeCameras;
  std::vector<Ref<ISPlitscreenListener>> _splitscreenListeners;
  bool _camerasCurrentlySplit = false;
};
