/*
 * Derives a whole-number zoom from the screen's size and everything else from that zoom: texture
 * sizes, camera size and the quad. Measuring comes first, as it sets the bounds that SetZoom
 * clamps to. A changed zoom is stored, the sizes are worked out again and the cameras are told.
 * Each frame compares the screen with the size last measured, so a resized window goes through the
 * same steps.
 */
#include "presentation/camera/screen_manager.h"

#include "engine/os/device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/window.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dominion_render_pipeline.h"
#include "saves/global_save_data.h"

REFLECT(ScreenManager, Component) {
  FIELD(horizontalUnitsMax);
  FIELD(horizontalUnitsMin);
  FIELD(verticalUnitsMax);
  FIELD(verticalUnitsMin);
  FIELD(verticalUnitsVisible);
  FIELD(LOWEST_MIN_ZOOM);
  FIELD(HIGHEST_MAX_ZOOM);
  FIELD(fallBackZoomLevel);
  FIELD(mobileRenderPercent);
}

Event<> ScreenManager::OnScreenSizeChanged;

bool ScreenManager::IsMobile() { return Device::IsMobile(); }

void ScreenManager::OnCreate() {
  _camera = GetComponent<Camera>();
  for (const Ref<SceneObject>& child : object()->children()) {
    if (child->CompareTag("ScreenQuad")) _screenQuad = child->GetComponent<MeshRenderer>();
  }
  if (_screenQuad) _screenQuad->setEnabled(false);
  GlobalSaveData::OnCurrentCampaignSwitch.Subscribe(this, &ScreenManager::ReturnToPreferredZoom);

  // SetZoom clamps to the bounds found here, and the smallest zoom is also the default when no
  // preference is stored.
  MeasureScreen();
  // Each island makes the screen anew: the player's zoom of the last one stays, within this screen's bounds.
  SetZoom(PrefsSaveData::loaded()->GetInt(PreferredZoom, _minZoom));
  if (IsMobile()) {
    Screen::SetResolution(int(mobileRenderPercent * float(_width)), int(mobileRenderPercent * float(_height)), true);
  }
}

void ScreenManager::OnStart() {
  DominionRenderPipeline::SetScreenQuad(_camera);
  // The cameras are made after the screen, so the zoom of its creation reaches the shaders only now.
  if (const auto marshaller = CameraMarshaller::Inst()) marshaller->OnZoomChanged(_zoom);
}

void ScreenManager::OnUpdate() {
  if (Screen::width() == _width && Screen::height() == _height) return;
  // Needed even though SetZoom can do it too: SetZoom returns early when the zoom stays the same,
  // which would leave the sizes of the old screen in place.
  RecomputeScreen();
  SetZoom(_minZoom);
}

void ScreenManager::SetZoom(int zoom) {
  zoom = Mathf::Clamp(zoom, _minZoom, _maxZoom);
  // _zoom starts at 0, below the default lowest zoom of 1, so the first call gets through and
  // RecomputeScreen has a zoom to divide by.
  if (zoom == std::exchange(_zoom, zoom)) return;
  PrefsSaveData::loaded()->SetInt(PreferredZoom, zoom);
  RecomputeScreen();
  if (CameraMarshaller::InstExists()) CameraMarshaller::Inst()->OnZoomChanged(zoom);
}

void ScreenManager::ReturnToPreferredZoom() {
  SetZoom(PrefsSaveData::loaded()->GetInt(PreferredZoom, fallBackZoomLevel));
}

void ScreenManager::SetMinZoom(int zoom) {
  if (zoom == 0) {
    Log::Error("{0}{1}", Format("{0} is not allowed to be 0 and should be at least {1}. ", _minZoom, LOWEST_MIN_ZOOM),
               Format("Clamping to range between {0} and {1}.", LOWEST_MIN_ZOOM, HIGHEST_MAX_ZOOM));
  }
  _minZoom = Mathf::Clamp(zoom, LOWEST_MIN_ZOOM, HIGHEST_MAX_ZOOM);
}

void ScreenManager::SetMaxZoom(int zoom) {
  // A very small window gets here: 300 pixels across give 300 / 12 / 32 = 0.78, which is rounded
  // down to 0, logged and then raised to the lowest zoom.
  if (zoom == 0) {
    Log::Error("{0}{1}", Format("{0} is not allowed to be 0 and should be at least {1}.", _maxZoom, LOWEST_MIN_ZOOM),
               Format("Clamping to range between {0} and {1}", LOWEST_MIN_ZOOM, HIGHEST_MAX_ZOOM));
  }
  _maxZoom = Mathf::Clamp(zoom, LOWEST_MIN_ZOOM, HIGHEST_MAX_ZOOM);
}

void ScreenManager::MeasureScreen() {
  renderWidth = _width = Screen::width();
  renderHeight = _height = Screen::height();
  const auto w = float(_width), h = float(_height);
  // The smallest zoom is rounded up and the largest down, so that neither passes the unit limits.
  // At 3840 by 2160 the height asks for 2160 / 7.5 / 32 = 9 at least, and the width allows 3840 /
  // 12 / 32 = 10 at most.
  SetMinZoom(Mathf::CeilToInt(std::max(h / verticalUnitsMax, w / horizontalUnitsMax) / PixelsPerUnit));
  SetMaxZoom(Mathf::FloorToInt(std::min(h / verticalUnitsMin, w / horizontalUnitsMin) / PixelsPerUnit));
}

void ScreenManager::RecomputeScreen() {
  MeasureScreen();
  // The zoom is in whole pixels. NOLINTBEGIN(bugprone-integer-division)
  scaledWidth = int(CeilToValidTextureSize(float(_width / _zoom)));
  // At 3840 by 2160 and zoom 9 the screen is 240 art pixels high, but the height stops at 6.75 *
  // 32 = 216. Both sizes are rounded up to even numbers.
  scaledHeight = int(CeilToValidTextureSize(std::min(float(_height / _zoom), verticalUnitsVisible * PixelsPerUnit)));
  // NOLINTEND(bugprone-integer-division)
  orthographicSize = float(_height) / PixelsPerUnit / 2.f / float(_zoom);
  // Listeners find the scaled sizes and orthographicSize already new; the units shown, the camera
  // and the quad follow after.
  OnScreenSizeChanged();
  if (IsMobile() && scaledWidth > Screen::currentResolution().width) {
    Screen::SetResolution(scaledWidth, scaledHeight, true);
  }

  horizontalUnitsShown = float(_width) / (float(_zoom) * PixelsPerUnit);
  verticalUnitsShown = float(_height) / (float(_zoom) * PixelsPerUnit);
  _camera->orthographicSize = orthographicSize;
  FitScreenQuad();
}

void ScreenManager::FitScreenQuad() {
  _screenQuadBottomLeft = {_width / 2 - renderWidth * _zoom / 2, _height / 2 - renderHeight * _zoom / 2};
  if (!_screenQuad) return;
  _screenQuad->setLocalScale({float(renderWidth) / PixelsPerUnit, verticalUnitsVisible, 1.f});
  // The quad shows a band around the middle of its texture: with a renderHeight of 1080, half is
  // 3.375 / 33.75 = 0.1, so v runs from 0.4 to 0.6.
  const float half = verticalUnitsVisible * 0.5f / (float(renderHeight) / PixelsPerUnit);
  _screenQuad->mesh.uv = {{0.f, 0.5f - half}, {1.f, 0.5f - half}, {0.f, 0.5f + half}, {1.f, 0.5f + half}};
}

Vector2 ScreenManager::ScreenToCameraPosition(Vector2 screenPos) const {
  return (screenPos - _screenQuadBottomLeft) / float(_zoom);
}

void ScreenManager::SetFullScreen(bool fullScreenEnabled) {
  if (Screen::fullScreen() == fullScreenEnabled) return;
  if (fullScreenEnabled) {
    // The window's size must be stored before the switch, as it is what leaving full screen
    // returns to.
    PrefsSaveData::loaded()->SetInt(WindowWidth, Screen::width());
    PrefsSaveData::loaded()->SetInt(WindowHeight, Screen::height());
    const Resolution largest = Screen::resolutions().back();
    Screen::SetResolution(largest.width, largest.height, true);
  } else {
    const Resolution display = Screen::currentResolution();
    // With no stored size the window takes half the display each way, such as 960 by 540 on 1920
    // by 1080.
    Screen::SetResolution(PrefsSaveData::loaded()->GetInt(WindowWidth, display.width / 2),
                          PrefsSaveData::loaded()->GetInt(WindowHeight, display.height / 2), false);
  }
  RecomputeScreen();
  // A screen that takes its new size at once is not found changed by the look of each frame: the switch comes to the
  // smallest zoom here, as every other change of the screen's size does there.
  SetZoom(_minZoom);
}
