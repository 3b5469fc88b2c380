/*
 * Steers the first camera from debug buttons and held keys. The buttons are bound by name, some
 * straight to the camera and others through handlers, while OnUpdate polls the keys and lets go of
 * a pan at the pin. InitSceneLinks has to set the camera before the buttons that use it are
 * pressed. The pin and the five slots hold x positions and start at 0.
 */
#include "debug/debug_camera.h"

#include "common/scene/managers.h"
#include "debug/debug_spawner.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"

namespace {

// A moving camera may step over the exact pin, so coming this near counts as arriving.
constexpr float PinReach = 0.1875f;
constexpr float PanSpeed = 1.f;

}  // namespace

REFLECT(DebugCamera, Component) {
  // A null target lets the camera go.
  METHOD_AS("OnButtonUnlockCamera", self.Follow(nullptr, false));
  METHOD_AS("OnButtonLockToPlayer", self.Follow(self.LocalMonarch()->object(), true));
  METHOD_AS("OnButtonLockOnPlayerWithoutLead", self.Follow(self.LocalMonarch()->object(), false));
  METHOD_AS("OnButtonSetPin", self._panPin = self._camera->x());
  METHOD_AS("OnButtonPanToPin", self._camera->PanWithSpeed(self._panPin, PanSpeed));
  // This only arms the release; OnUpdate carries it out.
  METHOD_AS("OnButtonUnlockAtPin", self._unlockCameraAtPin = true);
  METHOD_AS("OnButtonStopPan", self._camera->StopPan());
  METHOD(OnButtonLockToLastSpawn);
  METHOD(OnButtonCameraMove);
  METHOD(OnButtonChangePanSpeed);
  METHOD(OnButtonSaveCamPos);
  METHOD(OnButtonLoadCamPos);
  METHOD(OnButtonZoomCam);
  METHOD(OnButtonMergeCameras);
  METHOD(OnButtonEnableSplitscreen);
}

void DebugCamera::InitSceneLinks() { _camera = CameraMarshaller::Inst()->GetCamera(0); }

void DebugCamera::OnUpdate() {
  // Letters and digits typed into a text field must not move the camera.
  if (!_camera || Input::isTyping()) return;
  if (Input::GetKey(KeyCode::O)) Follow(nullptr, false);
  for (int slot = 0; slot < std::ssize(_camPos); ++slot) {
    // Relies on the digit keys having consecutive codes: slot 0 is key 1.
    if (Input::GetKey(static_cast<KeyCode>(ToBits(KeyCode::Alpha1) + slot))) OnButtonLoadCamPos(slot);
  }
  if (_unlockCameraAtPin && std::abs(_camera->x() - _panPin) < PinReach) {
    // Its own position as the target holds the camera where it is.
    _camera->SetTarget(_camera->x());
    _unlockCameraAtPin = false;
  }
}

void DebugCamera::Follow(Ref<SceneObject> target, bool withLead) { _camera->SetTarget(target, false, withLead); }

void DebugCamera::OnButtonLockToLastSpawn() {
  if (const Ref<SceneObject> spawned = GetComponent<DebugSpawner>()->lastSpawned()) Follow(spawned, false);
}

void DebugCamera::OnButtonCameraMove(float amt) { _camera->MoveTargetBy(amt, false); }

void DebugCamera::OnButtonChangePanSpeed(float amt) { _camera->ModifyPanSpeed(amt); }

// A slot outside 0 to 4 throws.
void DebugCamera::OnButtonSaveCamPos(int slot) { _camPos.at(slot) = _camera->x(); }

void DebugCamera::OnButtonLoadCamPos(int slot) { _camera->SetTarget(_camPos.at(slot), true); }

void DebugCamera::OnButtonZoomCam(int dir) {
  if (!Managers::InstExists()) return;
  Managers::Inst()->screen->SetZoom(Managers::Inst()->screen->Zoom() + dir);
}

void DebugCamera::OnButtonMergeCameras() {
  const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst();
  // An active second camera means the screen is split. Merging needs no co-op, but splitting does.
  if (cameras->GetCamera(1)->isActiveAndEnabled()) return cameras->StartMergeCameras();
  if (Managers::COOP_ENABLED) cameras->StartSplitCameras();
}

void DebugCamera::OnButtonEnableSplitscreen() {
  const Ref<Game> game = Managers::Inst()->game;
  Managers::COOP_ENABLED ? game->TriggerCoopEndPrompt() : game->TriggerCoopPrompt();
}
