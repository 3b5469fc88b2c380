/*
 * Trades an object's base look for the biome's. The sprite, image and animator components ask
 * BiomeData for a swap each time they are enabled, while the placeholder asks once, at its start.
 * The result is written back into the renderer, image or animator, so the next enabling looks up
 * the asset that is already swapped.
 */
#include "world/biome/biome_swappers.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/canvas/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/biome/biome_data.h"

REFLECT(BiomeSpriteSwapper, Component) {}
REFLECT(BiomeImageSwapper, Component) {}
REFLECT(BiomeAnimationSwapper, Component) {}
REFLECT(BiomePrefabPlaceholder, Component) { FIELD(originalPrefab); }

void BiomeSpriteSwapper::OnEnable() {
  Ref<Sprite>& sprite = GetComponent<SpriteRenderer>()->sprite;
  sprite = BiomeData::GetAssetSwap(sprite);
}

// Looks the sprite up in the given data instead of asking BiomeData.
void BiomeSpriteSwapper::SpecificSwap(BiomeSwapData& swaps) {
  Ref<Sprite>& sprite = GetComponent<SpriteRenderer>()->sprite;
  sprite = swaps.GetSpriteSwap(sprite);
}

void BiomeImageSwapper::OnEnable() {
  Ref<Sprite>& sprite = GetComponent<Image>()->sprite;
  sprite = BiomeData::GetAssetSwap(sprite);
}

void BiomeImageSwapper::SpecificSwap(BiomeSwapData& swaps) {
  Ref<Sprite>& sprite = GetComponent<Image>()->sprite;
  sprite = swaps.GetSpriteSwap(sprite);
}

void BiomeAnimationSwapper::OnEnable() {
  const Ref<Animator> animator = GetComponent<Animator>();
  const Ref<AnimatorController> swapped = BiomeData::GetAssetSwap(animator->controller());
  // An animator whose controller has no swap is left untouched.
  if (swapped != animator->controller()) animator->SetController(swapped);
}

void BiomePrefabPlaceholder::OnStart() {
  Instantiate(BiomeData::GetAssetSwap(originalPrefab), position(), rotation(), parent());
  Destroy(object());
}
