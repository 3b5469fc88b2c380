/*
 * Keeps a fixed table of lights and uploads those that shine as global shader arrays. Lights enter
 * and leave through RegisterNewLight and DeregisterLight, which leave gaps in the table.
 * UpdateShaderLights then packs the table without gaps and sends the count with both arrays.
 */
#include "presentation/light/light_faker.h"

#include "common/scene/managers.h"
#include "engine/render/light.h"
#include "engine/render/shader.h"

REFLECT(LightFaker, Component) {}

namespace {

const PropertyId LIGHT_POS_ARRAY("_Light_PositionArray"), LIGHT_COLOR_ARRAY("_Light_ColorArray"),
    LIGHT_NUM_NAME("_Lights_numLights");

}  // namespace

Ref<LightFaker> LightFaker::Current() { return Managers::InstExists() ? Managers::Inst()->lightFaker : nullptr; }

void LightFaker::RegisterNewLight(Ref<Light> light) {
  // An emptied slot is used again; with no slot free the light is not added.
  const auto slot = std::ranges::find_if(_sceneLights, [](const Ref<Light>& held) { return !held; });
  if (slot != _sceneLights.end()) *slot = light;
}

void LightFaker::DeregisterLight(Ref<Light> light) {
  const auto slot = std::ranges::find(_sceneLights, light);
  // A light that holds no slot is ignored.
  if (slot != _sceneLights.end()) *slot = nullptr;
}

void LightFaker::UpdateShaderLights() {
  CondenseLightsToPositions();
  Shader::SetGlobalInt(LIGHT_NUM_NAME, _numLights);
  Shader::SetGlobalVectorArray(LIGHT_POS_ARRAY, _sceneLightPositions);
  Shader::SetGlobalVectorArray(LIGHT_COLOR_ARRAY, _sceneLightColors);
}

void LightFaker::CondenseLightsToPositions() {
  _numLights = 0;
  // With lights in slots 0, 3 and 7 and the one in 3 switched off, entries 0 and 1 are filled and
  // the count is 2. Entries past the count keep old values, so readers must stop at the count.
  for (const Ref<Light>& light : _sceneLights) {
    if (!light || !light->enabled() || !(light->intensity > 0.f)) continue;
    _sceneLightPositions[_numLights] = {light->x(), light->y(), light->range, light->intensity};
    _sceneLightColors[_numLights] = {light->color.r, light->color.g, light->color.b, light->z()};
    ++_numLights;
  }
}
