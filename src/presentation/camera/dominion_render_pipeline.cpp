/*
 * Draws a frame from the cameras it is handed, in their order. A player's view goes into its own
 * texture and, if there is an effect material, through that; the result is published to the
 * shaders and copied on into the water's reflection. Finalise then puts the composite on the
 * screen, before the screen camera draws over it, or last if that camera is not in the list. Both
 * views share one light map, one water texture and one list of culled renderers, so a camera must
 * be finished before the next begins.
 */
#include "presentation/camera/dominion_render_pipeline.h"

#include "common/scene/managers.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "ui/ingame/interface_camera.h"
#include "ui/menu/menu.h"

namespace {

const std::array<PropertyId, 2> GameTextureNames{"_GameTexture", "_GameTexture2"};
const PropertyId InterfaceTexture("_InterfaceTex"), LightMap("_LightMap"), LitView("_LitView"), HazeColor("_HazeColor"),
    MistColor("_MistColor"), DrawSecond("_DrawSecond"), LightPositions("_Light_PositionArray"),
    LightColors("_Light_ColorArray"), LightCount("_Lights_numLights");

// Which half of the screen a camera fills; the players may trade places.
int SlotOf(const MainCamera& view) {
  // While split with the swap on, camera 0 takes slot 1 and camera 1 slot 0. Unsplit, the slot is
  // the camera's id whatever the menu says.
  const bool swapped = CameraMarshaller::Inst()->camerasCurrentlySplit() && Managers::COOP_ENABLED &&
                       Menu::InstExists() && Menu::Inst()->coopSwapPlayers;
  return swapped ? 1 - view.cameraId : view.cameraId;
}

// Returns a copy, because the caller overwrites these globals and needs the old values to put
// back.
std::vector<Vector4> GlobalArray(PropertyId id) {
  const std::span<const Vector4> values = Shader::GetGlobalVectorArray(id);
  return {values.begin(), values.end()};
}

// Each light costs every pixel of the light map a turn of its loop, and one that does not reach the view adds nothing
// to it, by the shader's own test: the map is drawn with only the lights that reach, and the others are given back.
void BlitWithLightsInView(const Vector4& litView, Ref<RenderTexture> target, Ref<Material> material) {
  const int count = Shader::GetGlobalInt(LightCount);
  const std::vector<Vector4> allPositions = GlobalArray(LightPositions), allColors = GlobalArray(LightColors);
  // The smallest of the three bounds the loop, so no index runs past either array. A negative
  // count becomes 0 before the cast, which would otherwise turn it into a huge one.
  const size_t lights = std::min({size_t(std::max(count, 0)), allPositions.size(), allColors.size()});
  std::vector<Vector4> positions, colors;
  for (size_t i = 0; i < lights; ++i) {
    const Vector4& light = allPositions[i];
    // Here litView.x is the view's centre and litView.z its width. In a view 20 wide around x =
    // 100, a light whose z is 5 is dropped when it is more than 5 + 10 = 15 away, so below 85 or
    // above 115.
    if (std::abs(light.x - litView.x) > light.z + std::abs(litView.z) * 0.5f) continue;
    positions.push_back(light);
    colors.push_back(allColors[i]);
  }
  Shader::SetGlobalVectorArray(LightPositions, positions);
  Shader::SetGlobalVectorArray(LightColors, colors);
  Shader::SetGlobalInt(LightCount, int(positions.size()));
  Graphics::Blit(nullptr, target, material);
  // The next view has to choose from the full set again, since other lights may reach it.
  Shader::SetGlobalVectorArray(LightPositions, allPositions);
  Shader::SetGlobalVectorArray(LightColors, allColors);
  Shader::SetGlobalInt(LightCount, count);
}

void SetAir(Color haze, Color mist) {
  Shader::SetGlobalColor(HazeColor, haze);
  Shader::SetGlobalColor(MistColor, mist);
}

}  // namespace

DominionRenderPipeline::DominionRenderPipeline() {
  // Without a screen manager the static _screenCam keeps whatever SetScreenQuad gave it.
  const auto screen = Scenes::FindComponent<ScreenManager>();
  if (screen) _screenCam = screen->GetComponent<Camera>();
  Log::Info("USING RENDER PIPELINE: {0}", screen ? "screen manager not null" : "screen manager null");
}

DominionRenderPipeline::~DominionRenderPipeline() {
  for (const Ref<RenderTexture>& texture : {_gameTextures[0], _gameTextures[1], _tempWater, _lightMap})
    Destroy(texture);
}

DominionRenderPipeline::CamType DominionRenderPipeline::GetCamType(Ref<Camera> currentCamera) {
  // Tested first, so that the screen camera is recognised even when no marshaller exists.
  if (currentCamera == _screenCam) return CamType::ScreenCam;
  if (!CameraMarshaller::InstExists()) return CamType::Unknown;
  if (const auto view = CameraMarshaller::Inst()->GetMainCameraForCam(currentCamera)) {
    return view->cameraId == 0 ? CamType::PlayerOneCam : CamType::PlayerTwoCam;
  }
  const auto interfaceCamera = CameraMarshaller::Inst()->GetInterfaceCam();
  return interfaceCamera && interfaceCamera->interfaceCam == currentCamera ? CamType::InterfaceCam : CamType::Unknown;
}

bool DominionRenderPipeline::ShouldRenderCamType(CamType camType) {
  return !Rendering::Inst()->onlyRenderMenu || (camType != CamType::PlayerOneCam && camType != CamType::InterfaceCam);
}

Ref<DominionRenderPipeline::ICameraEvents> DominionRenderPipeline::GetCamEvents(CamType camType) {
  // Other cameras get null, which turns every raise in DrawCamera into nothing.
  if (camType != CamType::PlayerOneCam && camType != CamType::PlayerTwoCam) return nullptr;
  return CameraMarshaller::Inst()->GetCamera(camType == CamType::PlayerOneCam ? 0 : 1);
}

void DominionRenderPipeline::Render(std::span<const Ref<Camera>> cameras) {
  // A lone camera other than the screen camera is drawn without a composite. The size is tested
  // first, so front() is not called on an empty list, which still gets its composite.
  bool needsComposite = cameras.size() != 1 || cameras.front() == _screenCam;
  for (const Ref<Camera>& camera : cameras) {
    const CamType camType = GetCamType(camera);
    // The exchange clears the flag, so the composite is drawn once, beneath the menus.
    if (camType == CamType::ScreenCam && std::exchange(needsComposite, false)) Finalise();
    if (ShouldRenderCamType(camType)) DrawCamera(camera, camType);
  }
  if (needsComposite) Finalise();
}

void DominionRenderPipeline::DrawCamera(Ref<Camera> camera, CamType camType) {
  const Ref<ICameraEvents> events = GetCamEvents(camType);
  const auto raise = [&](void (ICameraEvents::*event)(Ref<Camera>)) {
    if (events) Guarded(camera.get(), [&] { (*events.*event)(camera); });
  };

  // MainCamera calls the parallax layers from this event, so whatever they change is in place
  // before Cull fills _culled.
  raise(&ICameraEvents::OnPreCullSubmit);
  Graphics::Cull(*camera, _culled);
  raise(&ICameraEvents::OnPostCullSubmit);
  raise(&ICameraEvents::OnPreRenderSubmit);
  if (!Graphics::isDrawing()) {
    // Without a picture to make, only what the camera sees matters.
  } else if (events) {
    DrawMainCamera(*events.As<MainCamera>());
  } else if (camType == CamType::InterfaceCam) {
    DrawInterface(*camera);
  } else {
    Graphics::SetRenderTarget(nullptr);
    DrawSprites(*camera, camera->cullingMask);
  }
  raise(&ICameraEvents::OnPostRenderSubmit);
}

void DominionRenderPipeline::DrawSprites(const Camera& camera, LayerMask layers) {
  Graphics::SetView(camera);
  Graphics::DrawRenderers(_culled, layers);
}

void DominionRenderPipeline::DrawMainCamera(const MainCamera& view) {
  const Ref<RenderTexture> picture = view.screenTexture();
  if (!picture) return;
  const Rendering& rendering = *Rendering::Inst();
  const Camera& camera = *view.camera();
  const BlenderState& look = Blender::StateFor(view.cameraId);

  // Haze, mist and the light map are shader globals: they must be set before the sprites are
  // drawn, and are cleared at the end so that they do not carry over to the next camera.
  SetAir(look.hazeColor.value, look.mistColor.value);
  DrawLightMap(view);
  Graphics::SetRenderTarget(picture);
  Graphics::Clear(camera.backgroundColor);
  // The reflection layers are left out of the player's picture; DrawReflection draws them after
  // copying it.
  DrawSprites(camera, camera.cullingMask & ~rendering.reflectionMask);
  DebugLines::DrawAll();

  const int slot = SlotOf(view);
  const Ref<Material> effect =
      slot == 0 ? rendering.fullscreenEffectsMaterialPlayerOne : rendering.fullscreenEffectsMaterialPlayerTwo;
  if (effect) {
    RenderTexture::EnsureSize(_gameTextures[slot], picture->width(), picture->height());
    Graphics::Blit(picture, _gameTextures[slot], effect);
  }
  // Published by slot and not by camera id, so a swap changes which view stands under which name.
  // Without an effect material the plain picture is used.
  Shader::SetGlobalTexture(GameTextureNames[slot], effect ? _gameTextures[slot] : picture);

  DrawReflection(view, slot);
  SetAir(Color::clear, Color::clear);
  Shader::SetGlobalTexture(LightMap, nullptr);
}

void DominionRenderPipeline::DrawLightMap(const MainCamera& view) {
  const Vector2 viewSize = view.camera()->halfSize() * 2.f;
  // One texel for each art pixel. Rounding comes before the cast, which would otherwise cut 359.99
  // down to 359.
  const Vector2 artPixels = glm::round(glm::abs(viewSize) * ScreenManager::PixelsPerUnit);
  RenderTexture::EnsureSize(_lightMap, int(artPixels.x), int(artPixels.y));
  // Centre x and y, then full width and height, the order the light test relies on.
  const Vector4 litView(Vector2(view.position()), viewSize);
  Shader::SetGlobalVector(LitView, litView);
  BlitWithLightsInView(litView, _lightMap, Rendering::Inst()->lightMapMaterial);
  Shader::SetGlobalTexture(LightMap, _lightMap);
}

void DominionRenderPipeline::DrawReflection(const MainCamera& view, int slot) {
  const Rendering& rendering = *Rendering::Inst();
  const Ref<RenderTexture> buffer = view.ReflectionRendTexture();
  RenderTexture::EnsureSize(_tempWater, buffer->width(), buffer->height());
  Graphics::Blit(view.screenTexture(), _tempWater);
  // DrawSprites sets no render target, so these sprites go where the copy above has left it. They
  // have to come between the two blits to appear in the water.
  if (rendering.renderReflections) DrawSprites(*view.camera(), rendering.reflectionMask);
  Graphics::Blit(_tempWater, buffer, slot == 0 ? rendering.waterMaterialInstance : rendering.waterMaterialInstance2);
}

void DominionRenderPipeline::DrawInterface(const Camera& camera) {
  const Ref<RenderTexture> target = CameraMarshaller::Inst()->GetInterfaceCam()->interfaceTarget;
  if (!target) return;
  Graphics::SetRenderTarget(target);
  Graphics::Clear(Color::clear);
  DrawSprites(camera, camera.cullingMask);
  Shader::SetGlobalTexture(InterfaceTexture, target);
}

void DominionRenderPipeline::Finalise() {
  if (!CameraMarshaller::InstExists()) return;
  const Ref<RenderTexture> source = CameraMarshaller::Inst()->GetCamera(0)->screenTexture();
  const Rendering& rendering = *Rendering::Inst();
  const bool split = Shader::GetGlobalInt(DrawSecond) != 0;
  // The one-view material is optional: it serves only while _DrawSecond is 0, and without it
  // blitMaterial covers both cases.
  const Ref<Material> composite =
      split || !rendering.oneViewBlitMaterial ? rendering.blitMaterial : rendering.oneViewBlitMaterial;
  if (source && composite) Graphics::Blit(source, nullptr, composite);
}
