/*
 * Holds the one current set of render materials and installs the pipeline that draws with them.
 * Creation publishes the instance, copies the water material and gives the shader globals their
 * starting values, and only then sets the pipeline.
 */
#include "presentation/camera/rendering.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "presentation/camera/dominion_render_pipeline.h"
#include "presentation/light/light_faker.h"

REFLECT(Rendering, Component) {
  FIELD(reflectionMask);
  FIELD(withRenderMainMask);
  FIELD(withoutRenderMainMask);
  FIELD(fullscreenEffectsMaterialPlayerOne);
  FIELD(fullscreenEffectsMaterialPlayerTwo);
  FIELD(blitMaterial);
  FIELD(oneViewBlitMaterial);
  FIELD(lightMapMaterial);
  FIELD(waterMaterial);
  FIELD(renderReflections);
  FIELD(onlyRenderMenu);
}

void Rendering::OnCreate() {
  _inst = this;
  // The two copies belong to this component, which destroys them in OnDestroy; the material they
  // come from is left alone.
  waterMaterialInstance = Material::Copy(waterMaterial);
  waterMaterialInstance2 = Material::Copy(waterMaterial);
  InitShaderValues();
  RenderLoop::SetPipeline(std::make_unique<DominionRenderPipeline>());
}

void Rendering::OnDestroy() {
  Destroy(waterMaterialInstance);
  Destroy(waterMaterialInstance2);
  // If a newer instance has already taken over, the pipeline is now its own and must stay.
  if (_inst == this) RenderLoop::SetPipeline(nullptr);
}

void Rendering::InitShaderValues() {
  for (const char* name : {"_DrawSecond", "_HorizontalSplit", "_SkytoSkyCoop", "_ScreenFade", "_Wind"}) {
    Shader::SetGlobalFloat(name, 0.f);
  }
  Shader::SetGlobalInt("_CurrentZoom", 3);
  Shader::SetGlobalVectorArray("_Light_PositionArray", std::vector<Vector4>(LightFaker::MAX_LIGHTS));
  Shader::SetGlobalColor("_CustomAmbientColour", Color::white);
}
