/*
 * Answers which asset stands in for another by looking up the original's identity in one table
 * shared by sprites, animators and templates. The table is built from the three pools once, by the
 * first lookup or an earlier call of InitDictionaries, and an original that it lacks is handed
 * back unchanged.
 */
#include "world/biome/biome_swap_data.h"

#include "engine/animation/animator_controller.h"
#include "engine/render/sprite.h"

REFLECT(BiomeSwapData, Asset) {
  FIELD(assetName);
  FIELD(prefabSwapPool);
  FIELD(spriteSwapPool);
  FIELD(animatorSwapPool);
  FIELD(sheetFolderSwaps);
}

void BiomeSwapData::InitDictionaries() {
  if (_swaps) return;
  _swaps.emplace();
  // A sprite pair counts only with both sprites; an animator or template listed without its replacement swaps to none.
  const auto enter = [this](const auto& pairs, bool needsSwap) {
    for (const auto& [original, swap] : pairs) {
      // emplace keeps the entry that is already there, so when an original is listed twice the
      // earlier pair that counts wins.
      if (original && (swap || !needsSwap)) _swaps->emplace(original.identity(), swap);
    }
  };
  enter(spriteSwapPool, true);
  enter(animatorSwapPool, false);
  enter(prefabSwapPool, false);
}

bool BiomeSwapData::Has(const Handle& original) {
  InitDictionaries();
  return original && _swaps.value().contains(original.identity());
}

template <class T>
Ref<T> BiomeSwapData::Swapped(Ref<T> original) {
  // Has builds the table and finds the key before at() runs, so at() cannot throw here.
  return Has(original) ? Ref<T>::FromHandle(_swaps.value().at(original.identity())) : original;
}

Ref<Sprite> BiomeSwapData::GetSpriteSwap(Ref<Sprite> sprite) {
  // A null sprite is only logged: Has turns it down, and the caller gets the null back.
  if (!sprite) Log::Info("NULL Original Sprite in spriteSwapDictionary");
  return Swapped(sprite);
}

Ref<AnimatorController> BiomeSwapData::GetAnimSwap(Ref<AnimatorController> controller) { return Swapped(controller); }

Ref<SceneObject> BiomeSwapData::GetPrefabSwap(Ref<SceneObject> prefab) { return Swapped(prefab); }

void BiomeSwapData::SetSpriteSwap(Ref<Sprite> sprite, Ref<Sprite> newSprite) {
  const auto listed = std::ranges::find(spriteSwapPool, sprite, &SpriteSwapData::original);
  if (listed == spriteSwapPool.end()) return spriteSwapPool.push_back({sprite, newSprite});
  listed->swap = newSprite;
}
