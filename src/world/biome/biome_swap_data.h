#pragma once

#include "engine/engine.h"

class AnimatorController;
class Sprite;

/// What one biome or challenge shows in place of the base biome's sprites, animations and templates.
class BiomeSwapData : public Asset {
 public:
  template <class T>
  struct SwapData {
    Ref<T> original, swap;

    REFLECT_INLINE(SwapData) {
      FIELD(original);
      FIELD(swap);
    }
  };
  using PrefabSwapData = SwapData<SceneObject>;
  using SpriteSwapData = SwapData<Sprite>;
  using AnimatorSwapData = SwapData<AnimatorController>;

  // What is not listed comes back as it is.
  Ref<Sprite> GetSpriteSwap(Ref<Sprite> sprite);
  Ref<AnimatorController> GetAnimSwap(Ref<AnimatorController> controller);
  Ref<SceneObject> GetPrefabSwap(Ref<SceneObject> prefab);
  bool HasSpriteSwap(Ref<Sprite> sprite) { return Has(sprite); }
  bool HasAnimSwap(Ref<AnimatorController> controller) { return Has(controller); }
  bool HasPrefabSwap(Ref<SceneObject> prefab) { return Has(prefab); }

  /// For any of the three kinds.
  Ref<Sprite> GetSwap(Ref<Sprite> sprite) { return GetSpriteSwap(sprite); }
  Ref<AnimatorController> GetSwap(Ref<AnimatorController> controller) { return GetAnimSwap(controller); }
  Ref<SceneObject> GetSwap(Ref<SceneObject> prefab) { return GetPrefabSwap(prefab); }
  template <class T>
  bool HasSwap(Ref<T> asset) {
    return Has(asset);
  }

  /// Changes the list, not a table that has been built from it.
  void SetSpriteSwap(Ref<Sprite> sprite, Ref<Sprite> newSprite);
  void InitDictionaries();

  std::string assetName;
  std::vector<PrefabSwapData> prefabSwapPool;
  std::vector<SpriteSwapData> spriteSwapPool;
  std::vector<AnimatorSwapData> animatorSwapPool;
  /// Whole folders of sprite sheets that the biome draws from another folder, wherever that has a sheet of the name.
  OrderedMap<std::string, std::string> sheetFolderSwaps;

 private:
  bool Has(const Handle& original);
  template <class T>
  Ref<T> Swapped(Ref<T> original);

  std::optional<std::unordered_map<uint64_t, Handle>> _swaps;  // by the original's identity
};
