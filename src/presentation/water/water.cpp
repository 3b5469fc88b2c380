/*
 * Keeps one view's water quad in step with its camera, the wind and the weather. ResizeWater fits
 * the quad to the view, and SetReflectionBuffer then maps the mirrored picture onto it from the
 * quad's current size. After that, each late update advances two sets of ripples, one for the
 * surface material and one for the pipeline's water material. Both materials share the reflection
 * settings, which are recomputed from the blended rain and snow.
 */
#include "presentation/water/water.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/main_camera.h"
#include "presentation/light/reflected_light.h"
#include "presentation/scenery/parallax_2d.h"
#include "ui/menu/menu.h"
#include "world/world.h"

REFLECT(Water::WaterProperites) {
  FIELD(scrollSpeedFast);
  FIELD(scrollSpeedSlow);
  FIELD(cameraMovementMultiplier);
  FIELD(displacementMultiplier);
}

REFLECT(Water, Component) {
  FIELD(maxDisplacement);
  FIELD(reflectionScale);
  FIELD(waterTopOffset);
  FIELD(mainWaterProperties);
  FIELD(shineyWterProperties);
  FIELD(isLeadPlayer);
  FIELD(originalMaxDisplacement);
}

namespace {

const PropertyId MaxDisplacement("_MaxDisplacement"), ReflectionProperties("_ReflectionProperties"), Tint("_Color"),
    CamMovement("_CamMovement"), PlayerId("_PlayerId"), Displacement1Tex("_Displacement1Tex"),
    Displacement2Tex("_Displacement2Tex");

constexpr float FairWeatherGlitter = 0.4f;
constexpr float ClarityLostToRain = 0.8f;

// The ripples scroll in fractions of the quad, so a wider quad scrolls by less.
void Rescale(Water::WaterProperites& properties, const Water::WaterProperites& original, float factor) {
  properties.scrollSpeedFast = factor * original.scrollSpeedFast;
  properties.scrollSpeedSlow = factor * original.scrollSpeedSlow;
  properties.cameraMovementMultiplier = factor * original.cameraMovementMultiplier;
}

}  // namespace

void Water::OnCreate() {
  _renderer = GetComponent<MeshRenderer>();
  // A static value, so of several waters the last one created sets it.
  ReflectedLight::waterFlipAxis = _renderer->bounds().yMax();
  _material = _renderer->material();
  _targetCameraId = Parallax2D::CameraIdOf(*this);
  // The scale and both property sets must be kept before the first resize, since ResizeWater works
  // from them.
  originalScale = worldScale().x;
  originalMainWaterProperties = mainWaterProperties;
  originalShineyWaterProperties = shineyWterProperties;
}

// Without this the first late update would count the camera's whole x position as movement.
void Water::OnStart() { _cameraLastPos = TargetCamera()->x(); }

Ref<MainCamera> Water::TargetCamera() const { return CameraMarshaller::Inst()->GetCamera(_targetCameraId); }

void Water::ResizeWater(int width, int) {
  const float units = float(width) / Dejiggler::pixelsPerUnit;
  setLocalScaleX(units);
  // Scaled from the originals, so repeated resizes do not add up: from 20 units to 40 the factor
  // is 0.5, and a speed of 0.1 becomes 0.05. The scroll offsets reached so far are kept.
  Rescale(mainWaterProperties, originalMainWaterProperties, originalScale / units);
  Rescale(shineyWterProperties, originalShineyWaterProperties, originalScale / units);
}

void Water::SetReflectionBuffer(Ref<RenderTexture> reflectionBuffer) {
  _material->SetTexture(Material::MainTex, reflectionBuffer);
  _material->SetVector(MaxDisplacement, originalMaxDisplacement);
  // Each frame rewrites only z and w but sends the whole vector, so x and y have to be taken from
  // the material first.
  _reflectionProperties = _material->GetVector(ReflectionProperties);
  MapReflection(*reflectionBuffer);
}

// The quad hangs upside down, so its "lower" edge is the shore, which mirrors the view from that height upwards.
void Water::MapReflection(const RenderTexture& buffer) {
  const Camera& camera = *TargetCamera()->camera();
  const Vector3 scale = localScale();
  // The part of the quad beyond either side of the buffer, in buffer widths. A quad 1.5 times as
  // wide gives 0.25, so u runs from -0.25 to 1.25 and the picture stays centred.
  const float overhang = (scale.x * Dejiggler::pixelsPerUnit / float(buffer.width()) - 1.f) / 2.f;
  const float viewHeight = float(buffer.height()) / Dejiggler::pixelsPerUnit;
  // Heights here are fractions of the view. For a quad at y 0 with a scale.y of -4, and a view 20
  // high whose bottom is at -6, shore is (0 + 2 + 6) / 20 = 0.4. With the default settings lower
  // is then 0.29 and upper 0.4 + 0.2 / 0.8 = 0.65.
  const float shore = (y() - scale.y / 2.f - (camera.y() - camera.orthographicSize)) / viewHeight;
  const float lower = shore + waterTopOffset;
  const float upper = shore - scale.y / viewHeight / reflectionScale;
  _renderer->mesh = {.vertices = {{-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}},
                     .uv = {{0.f, 0.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 1.f}},
                     .uv2 = {{-overhang, lower}, {1.f + overhang, upper}, {1.f + overhang, lower}, {-overhang, upper}},
                     .colors = {},
                     .triangles = {0, 1, 2, 1, 0, 3}};
}

void Water::OnLateUpdate() {
  const float cameraX = TargetCamera()->x();
  // The exchange hands back the last x while storing the new one, so a frame's movement is counted
  // once, for both property sets.
  const float movement = cameraX - std::exchange(_cameraLastPos, cameraX);
  const Rendering& rendering = *Rendering::Inst();
  SetPropertiesOnMaterial(*_material, shineyWterProperties, movement);
  SetPropertiesOnMaterial(isLeadPlayer ? *rendering.waterMaterialInstance : *rendering.waterMaterialInstance2,
                          mainWaterProperties, movement);
}

void Water::SetPropertiesOnMaterial(Material& material, WaterProperites& properties, float cameraMovement) {
  const float withCamera = properties.cameraMovementMultiplier * cameraMovement;
  // Only the fast layer depends on the wind; the slow one keeps drifting in a calm.
  properties.scrollFast += withCamera + Time::deltaTime() * World::Current()->Wind() * properties.scrollSpeedFast;
  properties.scrollSlow += withCamera + Time::deltaTime() * properties.scrollSpeedSlow;
  material.SetFloat(CamMovement, withCamera);
  material.SetTextureOffset(Displacement1Tex, {properties.scrollSlow, 0.f});
  material.SetTextureOffset(Displacement2Tex, {properties.scrollFast, 0.f});
  const bool swapped = Menu::InstExists() && Menu::Inst()->coopSwapPlayers;
  // Gives 0 to the lead player and 1 to the other, and the reverse while the menu has them
  // swapped.
  material.SetInt(PlayerId, isLeadPlayer == swapped);

  const BlenderState& look = Blender::StateFor(0);
  const float downpour = look.rain.value + look.snow.value;
  // A downpour of 0.5 leaves a glitter of 0.2 and a clarity of 0.6.
  _reflectionProperties.z = (1.f - downpour) * FairWeatherGlitter;
  _reflectionProperties.w = 1.f - ClarityLostToRain * downpour;
  material.SetVector(ReflectionProperties, _reflectionProperties);
  material.SetColor(Tint, look.waterColor.value);

  // Read from the surface material even when the pipeline's is being filled, because that is where
  // SetReflectionBuffer puts the buffer. Until there is one, the displacement is left as it was.
  const Ref<Texture> buffer = _material->GetTexture(Material::MainTex);
  if (!buffer) return;
  // Turns art pixels into fractions of the buffer: 4 pixels of a 400 wide buffer are 0.01.
  const Vector4 displacement(maxDisplacement / Vector2(buffer->width(), buffer->height()), originalMaxDisplacement.z,
                             originalMaxDisplacement.w);
  material.SetVector(MaxDisplacement, displacement * properties.displacementMultiplier);
}
