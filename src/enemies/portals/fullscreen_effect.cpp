/*
 * Writes the side and the strength into one material and hands it to both players' fullscreen
 * slots, so a new effect replaces the last one and a null material clears both views.
 */
#include "enemies/portals/fullscreen_effect.h"

#include "engine/render/material.h"
#include "presentation/camera/rendering.h"

namespace {

void SetForBothPlayers(Ref<Material> material) {
  Rendering::Inst()->fullscreenEffectsMaterialPlayerOne = material;
  Rendering::Inst()->fullscreenEffectsMaterialPlayerTwo = material;
}

}  // namespace

void ShowFullscreenEffect(Ref<Material> material, bool fromLeft, float strength) {
  material->SetFloat("_Side", fromLeft ? 1.f : 0.f);
  material->SetFloat("_Strength", Mathf::Clamp01(strength));
  SetForBothPlayers(material);
}

void ClearFullscreenEffect() { SetForBothPlayers(nullptr); }
