#pragma once

#include <vector>

#include "engine/engine.h"

class Camera;
class ISPlitscreenListener;
class InterfaceCamera;
class MainCamera;

/// How the rest of the game reaches the two player cameras: `CameraMarshaller::Inst()` hands this out.
class ICameraMarshaller {
 public:
  virtual ~ICameraMarshaller() = default;

  // Finding a camera
  virtual Ref<InterfaceCamera> GetInterfaceCam() const = 0;
  virtual Ref<MainCamera> GetCamera(int id) const = 0;
  virtual Ref<MainCamera> GetCameraForPlayerID(int playerId) const = 0;
  /// Camera 0 first.
  virtual const std::vector<Ref<MainCamera>>& GetAllCameras() const = 0;
  /// A scene object is also its own transform here, so one form serves both.
  virtual Ref<MainCamera> GetClosestCamera(Ref<SceneObject> obj) const = 0;
  virtual Ref<MainCamera> GetClosestCamera(float worldXPos) const = 0;
  virtual Ref<MainCamera> GetMainCameraForCam(Ref<Camera> cam) const = 0;

  // Splitting
  virtual bool IsSplitOrientationHorizontal() const = 0;
  virtual void StartSplitCameras(bool bypassFadeOut = false) = 0;
  virtual void StartMergeCameras() = 0;
  virtual void ToggleSplitOrientation() = 0;

  // Aiming
  virtual void RefreshCamTargets() = 0;
  virtual void RefreshCamTarget(int camIndex) = 0;
  virtual void OnZoomChanged(int zoom) = 0;
  virtual void ClampCamera(Vector3& newPosition) const = 0;

  // Listeners and tablets
  virtual void RegisterSplitscreenListener(Ref<ISPlitscreenListener> listener) = 0;
  virtual void UnregisterSplitscreenListener(Ref<ISPlitscreenListener> listener) = 0;
  virtual void TabletCoopUpdateCameraOrientation() = 0;
  virtual void SetSkyToSky(bool isActive) = 0;

  virtual bool neverMerge() const = 0;
  virtual bool camerasCurrentlySplit() const = 0;
};
