#pragma once

#include "presentation/camera/dominion_render_pipeline.h"

/// Gives one camera an ambient light of its own for as long as it is being drawn.
class PerCameraRenderSettings : public Component, public DominionRenderPipeline::ICameraEvents {
 public:
  void SetState(bool state) { shouldOverrideSettings = state; }
  void OnPreRender();
  void OnPostRender();

  void OnPreCullSubmit(Ref<Camera>) override { OnPreRender(); }
  void OnPreRenderSubmit(Ref<Camera>) override { OnPreRender(); }
  void OnPostRenderSubmit(Ref<Camera>) override { OnPostRender(); }

  bool shouldOverrideSettings = false;
  Color targetAmbientSkyColourOverride = Color::white;

 private:
  bool needsReset = false;
  Vector4 cachedGlobalAmbientSkyColour{1.f};
};
