#pragma once

#include "engine/engine.h"

class Material;

/// The materials, layers and switches that the render pipeline works with.
class Rendering : public Component {
 public:
  /// For what draws differently without the pipeline.
  class IPipelineInterface {
   public:
    virtual void OnPipelineToggle(bool pipelineOn) = 0;

   protected:
    ~IPipelineInterface() = default;
  };

  static Ref<Rendering> Inst() { return _inst; }
  static void InitShaderValues();

  void OnCreate() override;
  void OnDestroy() override;

  LayerMask reflectionMask;  ///< Drawn only into the water.
  LayerMask withRenderMainMask;
  LayerMask withoutRenderMainMask;

  /// What each player's whole view is drawn through, if anything: the menu's dimming, a cave's swirl.
  Ref<Material> fullscreenEffectsMaterialPlayerOne;
  Ref<Material> fullscreenEffectsMaterialPlayerTwo;
  Ref<Material> blitMaterial;         ///< Puts the views and the interface on the screen.
  Ref<Material> oneViewBlitMaterial;  ///< The same while the screen is not split, which costs less to draw.
  Ref<Material> lightMapMaterial;
  Ref<Material> waterMaterial;
  Ref<Material> waterMaterialInstance;
  Ref<Material> waterMaterialInstance2;

  bool renderReflections = true;
  bool onlyRenderMenu = false;

 private:
  static inline Ref<Rendering> _inst;
};
