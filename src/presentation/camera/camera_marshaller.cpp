/*
 * Switches between one shared view and a view for each of two players, and decides what each
 * camera follows. `StartSplitCameras` and `StartMergeCameras` start routines that change the
 * cameras' states first, then refresh the targets, then tell the shaders, listeners, divider and
 * interface. `OnStart` creates these routines, so it has to run before either is started.
 * `_camerasCurrentlySplit` records the current mode; camera 0 serves in both, and a merge switches
 * camera 1 off.
 */
#include "presentation/camera/camera_marshaller.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "economy/teleporters/teleporter_exit.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/camera/divider_interface.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/camera/splitscreen_listener.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/global_save_data.h"
#include "services/input/touch_controls.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_camera.h"
#include "ui/menu/menu.h"

REFLECT(CameraMarshaller, Component) {
  FIELD(cameraRefs);
  FIELD(_screenMaterial);
  FIELD(_neverMerge);
}

namespace {

constexpr float CurtainFadeSeconds = 0.25f;
const PropertyId HorizontalSplit("_HorizontalSplit");

Wait FadeCurtain(float from, float to) { return CurtainHandler::Inst()->CallCurtainFade(from, to, CurtainFadeSeconds); }

// The angle wraps at 360, so both ends of the circle count as level: with a limit of 20, tilts of
// 5 and 355 are flat and 90 is not. A reading of exactly 0 or 360 does not count.
bool IsLyingFlat() {
  const float tilt = std::abs(Input::gyroscope().attitude.y);
  return (tilt > 0.f && tilt < Util::GYRO_MIN_DELTA_ANGLE_Y) ||
         (tilt > 360.f - Util::GYRO_MIN_DELTA_ANGLE_Y && tilt < 360.f);
}

// The monarch that an online client plays is player two.
bool DrivesPlayerTwoOnline(const Dominion& realm) {
  return NetworkBigBoss::IsOnline() && !Managers::COOP_ENABLED && realm.playerTwo &&
         realm.playerTwo->isActiveAndEnabled() && realm.playerTwo->hasLocalAuthority;
}

}  // namespace

void CameraMarshaller::OnStart() {
  Shader::SetGlobalInt("_DrawSecond", 0);
  Shader::SetGlobalInt("_SkytoSkyCoop", 0);
  _screenManRef = Scenes::FindComponent<ScreenManager>();
  _interfaceCam = Scenes::FindComponent<InterfaceCamera>();
  // Without a stored setting the default of 1 gives a horizontal split.
  const bool horizontal = PrefsSaveData::loaded()->GetInt(SplitOrientation, 1) == 1;
  Shader::SetGlobalInt(HorizontalSplit, horizontal);
  if (_interfaceCam) _interfaceCam->SetOrientationStyle(horizontal);
  if (const auto divider = DividerInterface::Inst()) divider->SetDividerRotation(horizontal);
  splitCameras = Skein::Create<&CameraMarshaller::SplitCameras>(this, {.initWaitCap = 1});
  mergeCameras = Skein::Create<&CameraMarshaller::MergeCameras>(this, {.initWaitCap = 1});
}

// Views that have come close again are marked, so that the shared view does not split by itself after a merge.
void CameraMarshaller::OnUpdate() {
  // Camera 0 speaks for both, as this class sets and clears the flag on all cameras together.
  if (!_camerasCurrentlySplit || GetCamera(0)->_isSplitting) return;
  const auto firstTarget = [this](int id) {
    const auto& targets = GetCamera(id)->cameraTargets;
    return targets.empty() ? nullptr : targets.front();
  };
  const Ref<SceneObject> one = firstTarget(0), two = firstTarget(1);
  // Half the width of the view is the limit: with 40 units shown, targets 19 apart mark the
  // cameras and targets 20 apart do not.
  if (!one || !two || std::abs(one->x() - two->x()) >= _screenManRef->horizontalUnitsShown / 2.f) return;
  for (const Ref<MainCamera>& camera : cameraRefs) camera->_isSplitting = true;
}

// Methods here use the results for 0 and 1 without a null test, so `cameraRefs` must list both
// views.
Ref<MainCamera> CameraMarshaller::GetCamera(int id) const {
  if (id >= 0 && id < int(cameraRefs.size())) return cameraRefs[id];
  Log::Error("Attempting to access a camera with an out of bounds ID");
  return nullptr;
}

Ref<MainCamera> CameraMarshaller::GetCameraForPlayerID(int playerId) const {
  // Player two has camera 1 in local co-op and on the peer with world authority. Otherwise camera
  // 0 serves, which is also the one that `RefreshCamTarget` points at an online client's own
  // monarch.
  return GetCamera(playerId == 1 && (Managers::COOP_ENABLED || NetworkBigBoss::HasWorldAuth()) ? 1 : 0);
}

Ref<MainCamera> CameraMarshaller::GetClosestCamera(float worldXPos) const {
  // The test leaves out views that are switched off, as camera 1 is after a merge.
  return Util::FindClosest(worldXPos, cameraRefs, [](const Ref<MainCamera>& camera) { return camera->activeSelf(); });
}

Ref<MainCamera> CameraMarshaller::GetMainCameraForCam(Ref<Camera> cam) const {
  const auto found =
      std::ranges::find_if(cameraRefs, [&](const Ref<MainCamera>& view) { return view->camera() == cam; });
  return found == cameraRefs.end() ? nullptr : *found;
}

void CameraMarshaller::StartSplitCameras(bool bypassFadeOut) {
  // A split is refused outside co-op; a merge has no such condition.
  if (Managers::COOP_ENABLED) splitCameras->Start(bypassFadeOut, {.resetIfStarted = true});
}

// Passing true skips both curtain fades, so the merge shows at once.
void CameraMarshaller::StartMergeCameras() { mergeCameras->Start(true, {.resetIfStarted = true}); }

ROUTINE(CameraMarshaller::SplitCameras).Defaults(false).Slots("bypassFadeOut");
Routine::Steps CameraMarshaller::SplitCameras(bool bypassFadeOut) {
  if (!bypassFadeOut) co_yield FadeCurtain(0.f, 1.f);

  const Ref<MainCamera> second = GetCamera(1);
  // The second view starts where the first one is, so it moves off from the picture that the
  // players already share.
  second->setPosition(GetCamera(0)->position());
  for (const Ref<MainCamera>& camera : cameraRefs) camera->_currentState = MultiplayerCameraState::Independent;
  second->object()->SetActive(true);
  second->setEnabled(true);
  // `OnUpdate` compares the two targets once this is set, and the refresh below supplies them.
  _camerasCurrentlySplit = true;
  RefreshCamTargets();
  AnnounceSplit(true);
  _screenManRef->RecomputeScreen();

  if (!bypassFadeOut) co_yield FadeCurtain(1.f, 0.f);
  for (const Ref<MainCamera>& camera : cameraRefs) camera->_isSplitting = false;

  if (!Managers::TABLET_COOP_ENABLED) co_return;
  co_yield Wait::For().Updates(2);
  // The mode may be on already, so its picture is applied first; the check after it then changes
  // the mode only if the device's position disagrees.
  if (Managers::IS_COOP_SKY_2_SKY) SetSkyToSky(true);
  TabletCoopUpdateCameraOrientation();
  Managers::Inst()->touchControls->SetCoopActive(true);
}

ROUTINE(CameraMarshaller::MergeCameras).Defaults(false).Slots("bypassFadeOut");
Routine::Steps CameraMarshaller::MergeCameras(bool bypassFadeOut) {
  if (!bypassFadeOut) co_yield FadeCurtain(0.f, 1.f);

  const Ref<MainCamera> second = GetCamera(1);
  GetCamera(0)->_currentState = MultiplayerCameraState::Shared;
  second->_currentState = MultiplayerCameraState::Inactive;
  second->object()->SetActive(false);
  // The inactive camera lets go of its target, so that it does not hold on to an object of the
  // split view.
  second->SetTarget(Ref<SceneObject>());
  _camerasCurrentlySplit = false;
  RefreshCamTargets();

  if (Managers::TABLET_COOP_ENABLED) {
    co_yield Wait::For().Updates(2);
    // This has to come before the flags are cleared: `SetSkyToSky` returns at once when
    // `TABLET_COOP_ENABLED` is false, and the camera would keep its negative size.
    if (Managers::IS_COOP_SKY_2_SKY) SetSkyToSky(false);
    Managers::TABLET_COOP_ENABLED = Managers::IS_COOP_SKY_2_SKY = false;
    Managers::Inst()->touchControls->SetCoopActive(false);
  }

  AnnounceSplit(false);
  _screenManRef->ReturnToPreferredZoom();
  if (!bypassFadeOut) co_yield FadeCurtain(1.f, 0.f);
}

void CameraMarshaller::AnnounceSplit(bool isSplit) {
  Shader::SetGlobalInt("_DrawSecond", isSplit);
  // The loop runs over a copy, because a listener may register or unregister while it is being
  // told, which would invalidate iterators into the member. Entries that have become null are
  // passed over.
  for (const Ref<ISPlitscreenListener>& listener : std::vector(_splitscreenListeners)) {
    if (listener) listener->OnSplitscreenChange(isSplit);
  }
  if (const auto divider = DividerInterface::Inst()) isSplit ? divider->ShowDivider() : divider->HideDivider();
  if (_interfaceCam) isSplit ? _interfaceCam->OnCamerasSplit() : _interfaceCam->OnCamerasMerged();
}

// The screen material takes the new orientation; the global value follows the stored setting at the next start.
void CameraMarshaller::ToggleSplitOrientation() {
  if (!Managers::COOP_ENABLED) return;
  const bool horizontal = ShownSplit() == 0;
  _screenMaterial->SetInt(HorizontalSplit, horizontal);
  if (const auto divider = DividerInterface::Inst()) divider->SetDividerRotation(horizontal);
  if (_interfaceCam) _interfaceCam->SetOrientationStyle(horizontal);
  PrefsSaveData::loaded()->SetInt(SplitOrientation, horizontal);
}

int CameraMarshaller::ShownSplit() const {
  // The material's own value goes before the global one, since `ToggleSplitOrientation` changes
  // the material and leaves the global as it was.
  return _screenMaterial && _screenMaterial->HasProperty(HorizontalSplit) ? _screenMaterial->GetInt(HorizontalSplit)
                                                                          : Shader::GetGlobalInt(HorizontalSplit);
}

// The options and the coin bags show the orientation that is on the screen.
bool CameraMarshaller::IsSplitOrientationHorizontal() const { return ShownSplit() != 0; }

void CameraMarshaller::RegisterSplitscreenListener(Ref<ISPlitscreenListener> listener) {
  _splitscreenListeners.push_back(listener);
}

void CameraMarshaller::UnregisterSplitscreenListener(Ref<ISPlitscreenListener> listener) {
  std::erase(_splitscreenListeners, listener);
}

void CameraMarshaller::RefreshCamTargets() {
  RefreshCamTarget(0);
  if (Managers::COOP_ENABLED) RefreshCamTarget(1);
}

void CameraMarshaller::RefreshCamTarget(int camIndex) {
  Dominion& realm = *Managers::Inst()->dominion;
  const int playerId = camIndex == 1 || DrivesPlayerTwoOnline(realm) ? 1 : 0;
  const Ref<Player> player = playerId == 1 ? realm.playerTwo : realm.playerOne;
  // Without that player the camera keeps the target it had.
  if (!player) return;

  // Later choices override earlier ones: the monarch, then their dropped crown unless a foe holds
  // it, then a teleporter exit. With a crown on the ground and an exit set, the camera follows the
  // exit.
  Ref<SceneObject> target = player->object();
  const Ref<Crown> crown = realm.GetDroppedCrown(playerId);
  if (!player->hasCrown && crown && !crown->heldByFoe()) target = crown->object();
  if (const auto exit = playerId == 1 ? realm.teleExitP2 : realm.teleExitP1) target = exit->object();
  GetCamera(camIndex)->SetTarget(target, true);
}

void CameraMarshaller::ClampCamera(Vector3& newPosition) const {
  const Ref<Dominion> realm = Managers::Inst()->dominion;
  // Until both borders exist, the position passes through unchanged.
  if (!realm || !realm->cameraMinX || !realm->cameraMaxX) return;
  const float halfView = Managers::Inst()->screen->horizontalUnitsShown / 2.f;
  // The centre stays half a view inside each border: borders at 0 and 100 with 40 units shown keep
  // x between 20 and 80.
  newPosition.x = Mathf::Clamp(newPosition.x, realm->cameraMinX->x() + halfView, realm->cameraMaxX->x() - halfView);
}

void CameraMarshaller::OnZoomChanged(int zoom) { Shader::SetGlobalInt("_CurrentZoom", zoom); }

void CameraMarshaller::SetSkyToSky(bool isActive) {
  if (!Managers::TABLET_COOP_ENABLED) return;
  float& size = GetCamera(Menu::Inst()->coopSwapPlayers ? 1 : 0)->camera()->orthographicSize;
  // The sign of the size carries the mode. Taking the absolute value first makes a repeated call
  // change nothing: 5 becomes -5 and stays there until a call with false restores 5.
  size = isActive ? -std::abs(size) : std::abs(size);
  Shader::SetGlobalInt("_SkytoSkyCoop", isActive);
}

void CameraMarshaller::TabletCoopUpdateCameraOrientation() {
  if (!Managers::TABLET_COOP_ENABLED || !Device::IsMobile() || !Util::HasGyroscope()) return;
  // Lying flat goes with sky-to-sky and being tilted goes without it, so equal values need no
  // change. Otherwise the flag is flipped first, and the camera, the interface and the touch areas
  // follow it.
  if (IsLyingFlat() == Managers::IS_COOP_SKY_2_SKY) return;
  Managers::IS_COOP_SKY_2_SKY = !Managers::IS_COOP_SKY_2_SKY;
  SetSkyToSky(Managers::IS_COOP_SKY_2_SKY);
  if (_interfaceCam) _interfaceCam->OnPlayerOrientationChanged();
  Managers::Inst()->touchControls->UpdateCoopTouchHandlers();
}
