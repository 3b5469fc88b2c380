/*
 * Swaps the global ambient colour for this camera's own before it draws and puts the old one back
 * afterwards.
 */
#include "presentation/camera/per_camera_render_settings.h"

#include "engine/render/shader.h"

REFLECT(PerCameraRenderSettings, Component) {
  FIELD(shouldOverrideSettings);
  FIELD(targetAmbientSkyColourOverride);
}

namespace {

const PropertyId customAmbientColour("_CustomAmbientColour");

}  // namespace

void PerCameraRenderSettings::OnPreRender() {
  // Both the pre-cull and the pre-render event lead here; a second pass would cache the override
  // as if it were the global colour.
  if (needsReset || !shouldOverrideSettings) return;
  cachedGlobalAmbientSkyColour = Shader::GetGlobalVector(customAmbientColour);
  Shader::SetGlobalColor(customAmbientColour, targetAmbientSkyColourOverride);
  needsReset = true;
}

void PerCameraRenderSettings::OnPostRender() {
  if (!std::exchange(needsReset, false)) return;
  Shader::SetGlobalVector(customAmbientColour, cachedGlobalAmbientSkyColour);
  cachedGlobalAmbientSkyColour = Vector4(1.f);
}
