#pragma once

#include "debug/debug_component.h"

class MainCamera;

/// The overlay's camera panel, and the keys O (let go of the monarch) and 1 to 5 (jump to a saved place).
class DebugCamera : public DebugComponent {
  REFLECTED

 public:
  /// Until this has been called, the keys do nothing.
  void InitSceneLinks();

  void OnUpdate() override;

 private:
  void Follow(Ref<SceneObject> target, bool withLead);
  void OnButtonLockToLastSpawn();
  void OnButtonCameraMove(float amt);
  void OnButtonChangePanSpeed(float amt);
  void OnButtonSaveCamPos(int slot);
  void OnButtonLoadCamPos(int slot);
  void OnButtonZoomCam(int dir);
  void OnButtonMergeCameras();
  void OnButtonEnableSplitscreen();

  Ref<MainCamera> _camera;
  std::array<float, 5> _camPos{};
  float _panPin = 0.f;
  bool _unlockCameraAtPin = false;
};
