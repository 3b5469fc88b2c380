/*
 * Moves one player's camera and owns the textures its view is drawn into. Each update finds
 * _targetX from a pan or from the targets, adds a seek offset that shrinks to zero and a lead
 * offset that looks ahead, rounds the sum to the art's pixels, clamps it and adds the shake.
 * _rawPosition keeps the unrounded place, so rounding errors do not pile up. When two shared
 * targets are too far apart for one screen, the camera asks the marshaller to split instead of
 * moving.
 */
#include "presentation/camera/main_camera.h"

#include "common/scene/managers.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/per_camera_render_settings.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/scenery/parallax_2d.h"
#include "presentation/water/water.h"
#include "world/level/level.h"

REFLECT(MainCamera, Component) {
  FIELD(cameraId);
  FIELD(lead);
  FIELD(seekSpeedByDistance);
  FIELD(leadOverTime);
  FIELD(maxLeadSpeed);
  FIELD(shakeNow);
  FIELD(shakeDuration);
  FIELD(shakeStrength);
  FIELD(shakeVibrato);
  FIELD(shakeRandomness);
  FIELD(screenMaterial);
  FIELD(_activeBoundsSize);
}

namespace {

constexpr float ShakeReach = 6.f;
// A single target further out than this has been flung off the island, and the camera stays behind.
constexpr float FarthestTargetX = 3000.f;

}  // namespace

Event<Bounds> MainCamera::OnActiveBoundsChanged;

void MainCamera::OnCreate() {
  if (cameraId == 0) _listener = GetComponentInChildren<AudioListener>();
  _camera = GetComponent<Camera>();
  for (const Ref<Water>& water : Scenes::FindComponents<Water>()) {
    if (Parallax2D::CameraIdOf(*water) == cameraId) _water = water;
  }
  // A separate object takes the shake, so the tween and Place do not fight over the camera's own
  // position. Place reads its offset.
  _shakeOffset = SceneObject::Create("Shake Offset", object());
  ScreenManager::OnScreenSizeChanged.Subscribe(this, &MainCamera::FitToScreen);
  _renderOverrideRef = GetComponent<PerCameraRenderSettings>();
  EnableColourOverride();
  _rawPosition = position();
}

void MainCamera::OnStart() {
  // Without a target TrackTargetArray hands back _rawPosition.x, which OnCreate has filled, so the
  // camera stays where the scene put it.
  _rawPosition = {TrackTargetArray(), y(), z()};
  setPosition(Dejiggler::RoundToPixels(_rawPosition));
  OnActiveBoundsChanged(GetWorldBounds());
  if (_listener) _listener->setEnabled(true);
  FitToScreen();

  _currentState = cameraId == 1 ? MultiplayerCameraState::Inactive : MultiplayerCameraState::Shared;
  // Comes after FitToScreen, so camera 1 has its textures before it is first switched on for a
  // split.
  if (cameraId == 1) object()->SetActive(false);
}

void MainCamera::OnDestroy() {
  Destroy(_screenTexture);
  Destroy(_reflectionBuffer);
}

void MainCamera::OnUpdate() {
  if (std::exchange(shakeNow, false)) Shake(position());

  if (_panning) {
    UpdatePan();
  } else if (!cameraTargets.empty()) {
    _targetX = TrackTargetArray();
    // _isSplitting keeps the request from being made again each frame while the state is still
    // Shared. The early return leaves the camera in place for this frame.
    if (ShouldSplit()) {
      CameraMarshaller::Inst()->StartSplitCameras(false);
      _isSplitting = true;
      return;
    }
    if (lead && cameraTargets.size() == 1 && cameraTargets.front()) UpdateLead();
  }
  UpdateSeek();
  Place();
}

void MainCamera::SetTarget(Ref<SceneObject> target, bool snap, bool useLead, bool overwrite) {
  if (overwrite) cameraTargets.clear();
  // A null target is stored as well: the list is then not empty, but TrackTargetArray holds the
  // camera where it is.
  cameraTargets.push_back(target);
  ResetMotion(useLead);
  // Makes the move start from where the camera is. At x = 10 with a target at 25 the offset is
  // -15, and 25 - 15 is 10 again; UpdateSeek then shrinks it to 0. A snap has no offset and jumps.
  _seekOffset = target && !snap ? x() - TrackTargetArray() : 0.f;
}

void MainCamera::SetTarget(float targetX, bool snap) {
  // With no targets OnUpdate leaves _targetX alone, so the camera rests at the given point until
  // it is told otherwise.
  cameraTargets.clear();
  ResetMotion(false);
  _targetX = targetX;
  _seekOffset = snap ? 0.f : x() - targetX;
  if (!snap) return;
  _rawPosition = {targetX, y(), z()};
  setPosition(Dejiggler::RoundToPixels(_rawPosition));
}

void MainCamera::ResetMotion(bool useLead) {
  _panning = false;
  _leadTime = _leadOffset = 0.f;
  lead = useLead;
}

bool MainCamera::IsTarget(Ref<SceneObject> target) const {
  return std::ranges::find(cameraTargets, target) != cameraTargets.end();
}

float MainCamera::TrackTargetArray() {
  if (cameraTargets.empty() || !cameraTargets.front()) return _rawPosition.x;
  if (!cameraTargets.front()->activeInHierarchy()) {
    SetTarget(Ref<SceneObject>());
    return _rawPosition.x;
  }

  if (cameraTargets.size() == 1) {
    const float alone = cameraTargets.front()->x();
    return std::abs(alone) <= FarthestTargetX ? alone : _rawPosition.x;
  }
  // Targets at 10 and 30 give 20. Null ones are not counted, and as the first is known not to be
  // null here, the count is at least 1.
  float sum = 0.f, count = 0.f;
  for (const Ref<SceneObject>& target : cameraTargets) {
    if (!target) continue;
    sum += target->x();
    ++count;
  }
  // Several targets are followed wherever they are; only a position that is no number is passed over.
  return std::isnan(sum / count) ? _rawPosition.x : sum / count;
}

float MainCamera::GetFurthestDistanceBetweenTargets() const {
  // Stays -1 with fewer than two live targets, which cannot exceed a screen width and so does not
  // cause a split.
  float furthest = -1.f;
  for (size_t i = 0; i < cameraTargets.size(); ++i) {
    for (size_t j = 0; j < cameraTargets.size(); ++j) {
      const Ref<SceneObject>& one = cameraTargets[i];
      const Ref<SceneObject>& other = cameraTargets[j];
      if (i != j && one && other) furthest = std::max(furthest, std::abs(one->x() - other->x()));
    }
  }
  return furthest;
}

bool MainCamera::ShouldSplit() const {
  // With 40 units shown, targets 41 apart cause a split and targets exactly 40 apart do not.
  return cameraTargets.size() == 2 && _currentState == MultiplayerCameraState::Shared && !_isSplitting &&
         GetFurthestDistanceBetweenTargets() > Managers::Inst()->screen->horizontalUnitsShown;
}

void MainCamera::UpdateLead() {
  const float facing = cameraTargets.front()->localScale().x;
  // Any change of the target's x scale, such as turning round, starts the lead curve again from 0.
  _leadTime = facing == std::exchange(_previousTargetDirection, facing) ? _leadTime + Time::deltaTime() : 0.f;
  const float reach = Time::deltaTime() * maxLeadSpeed;
  // The step is capped, so a turn swings the view over instead of jumping. With maxLeadSpeed 4 and
  // a frame of 0.02 seconds the offset moves by at most 0.08.
  _leadOffset += Mathf::Clamp(leadOverTime.Evaluate(_leadTime) * facing - _leadOffset, -reach, reach);
}

void MainCamera::UpdateSeek() {
  if (_seekOffset == 0.f) return;
  const float speed = seekSpeedByDistance.Evaluate(std::abs(_seekOffset));
  _seekOffset = Mathf::MoveTowards(_seekOffset, 0.f, speed * Time::deltaTime());
  // Holds the lead curve at its start until the camera has caught up with its target.
  _leadTime = 0.f;
}

void MainCamera::Place() {
  _rawPosition.x = _targetX + _seekOffset + _leadOffset;
  Vector3 place = Dejiggler::RoundToPixels(_rawPosition);
  if (place.x != x()) OnActiveBoundsChanged(GetWorldBounds());
  CameraMarshaller::Inst()->ClampCamera(place);
  // Added after the clamp, so a shake can carry the view past the island's limits. Both parts are
  // rounded, which keeps their sum on the grid.
  setPosition(place + Dejiggler::RoundToPixels(_shakeOffset->localPosition()));
}

void MainCamera::PanWithDuration(float fromPos, float toPos, float duration) {
  _targetX = _rawPosition.x = fromPos;
  _panning = true;
  _panTo = toPos;
  // From 10 to 40 in 5 seconds is 6 units a second, and panning left gives a negative speed. The
  // duration must not be 0.
  _panSpeed = (toPos - fromPos) / duration;
}

void MainCamera::PanWithSpeed(float toPos, float absSpeed) {
  _panning = true;
  _panTo = toPos;
  // The sign supplies the direction, so absSpeed has to be positive: a negative one would lead
  // away from toPos.
  _panSpeed = Mathf::Sign(toPos - _targetX) * absSpeed;
}

void MainCamera::ModifyPanSpeed(float amt) {
  // The first call starts a pan with its goal at the far end of the float range. Later calls add
  // to the speed, so 3 and then -1 leaves 2.
  if (std::exchange(_panning, true)) {
    _panSpeed += amt;
    return;
  }
  _panSpeed = amt;
  _panTo = amt > 0.f ? Mathf::MaxValue : -Mathf::MaxValue;
}

void MainCamera::StopPan() {
  // Without this the camera would go back to following its targets in the next update.
  cameraTargets.clear();
  _panning = false;
}

void MainCamera::UpdatePan() {
  const float sideBefore = Mathf::Sign(_targetX - _panTo);
  _targetX += Time::deltaTime() * _panSpeed;
  // A change of side means the goal was reached or passed. With the goal at 10, a step from 9.8 to
  // 10.4 turns the sign, and the pan ends at exactly 10.
  if (Mathf::Sign(_targetX - _panTo) == sideBefore) return;
  _panning = false;
  _targetX = _panTo;
}

void MainCamera::Shake(Vector2 origin, float strengthMultiplier, float timeMultiplier) {
  if (glm::distance(Vector2(position()), origin) >= ShakeReach) return;
  // Only x has a strength, so this form shakes sideways.
  StartShake({shakeStrength * strengthMultiplier, 0.f}, shakeDuration * timeMultiplier, true);
}

void MainCamera::Shake(float strength, float duration, bool fadeOut) {
  _shakeOffset->setLocalPosition({});
  StartShake(Vector3(strength), duration, fadeOut);
}

void MainCamera::StartShake(Vector3 strength, float duration, bool fadeOut) {
  // The old tween has to go first, or two would move the same offset.
  _shakeTween.Kill();
  _shakeTween = Tween::ShakePosition(_shakeOffset, duration, strength, shakeVibrato, shakeRandomness, fadeOut)
                    .OnComplete([offset = _shakeOffset] { offset->setLocalPosition({}); });
}

void MainCamera::FitToScreen() {
  const ScreenManager& screen = *Managers::Inst()->screen;
  SetRenderSize(screen.renderWidth, screen.renderHeight, screen.scaledWidth, screen.scaledHeight,
                screen.orthographicSize);
}

void MainCamera::SetRenderSize(int width, int height, int waterWidth, int waterHeight, float orthSize) {
  Log::Info("Setting render size to {0}x{1} (Camera {2})", width, height, cameraId);
  Log::Info("Setting water size to {0}x{1}", waterWidth, waterHeight);
  RenderTexture::EnsureSize(_screenTexture, width, height);
  RenderTexture::EnsureSize(_reflectionBuffer, waterWidth, waterHeight);
  _camera->orthographicSize = orthSize;
  if (_water) {
    _water->ResizeWater(waterWidth, waterHeight);
    _water->SetReflectionBuffer(_reflectionBuffer);
  }
  // EnsureSize may have made new textures, so the water and the material are handed them again on
  // each resize.
  if (screenMaterial) screenMaterial->SetTexture(cameraId == 1 ? "_SecondaryTex" : "_MainTex", _screenTexture);
  Shader::EnableKeyword("CUSTOM_TEXEL_OFFSET_ON");
  // Raised last, when textures, view size and water already match the new screen; DividerInterface
  // rescales its bar on it.
  OnScreenRecalculated(waterWidth, waterHeight);
}

void MainCamera::EnableColourOverride() {
  if (_renderOverrideRef) _renderOverrideRef->SetState(true);
}

void MainCamera::DisableColourOverride() {
  if (_renderOverrideRef) _renderOverrideRef->SetState(false);
}

void MainCamera::UpdateBlendOverride(Color ambientSkyColour) {
  if (_renderOverrideRef) _renderOverrideRef->targetAmbientSkyColourOverride = ambientSkyColour;
}

void MainCamera::OnPreCullSubmit(Ref<Camera> cam) {
  if (const Ref<Level> level = Managers::Inst()->level()) {
    for (const Ref<Parallax2D>& layer : level->GetParallaxingLayers()) layer->OnCameraPreCull(*this, cameraId);
  }
  if (_renderOverrideRef) _renderOverrideRef->OnPreCullSubmit(cam);
}

void MainCamera::OnPreRenderSubmit(Ref<Camera> cam) {
  if (_renderOverrideRef) _renderOverrideRef->OnPreRenderSubmit(cam);
}

void MainCamera::OnPostRenderSubmit(Ref<Camera> cam) {
  if (!_renderOverrideRef) return;
  _renderOverrideRef->OnPostRender();
  _renderOverrideRef->OnPostRenderSubmit(cam);
}

void MainCamera::OnPipelineToggle(bool pipelineOn) {
  const Rendering& rendering = *Rendering::Inst();
  // The pipeline picks its render targets itself. Without it the camera has to draw straight into
  // _screenTexture.
  _camera->targetTexture = pipelineOn ? nullptr : _screenTexture;
  _camera->cullingMask = pipelineOn ? rendering.withRenderMainMask : rendering.withoutRenderMainMask;
}
