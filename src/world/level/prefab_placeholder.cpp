/*
 * Puts a copy of the biome's version of a template where the placeholder stands, then removes the
 * placeholder. With doNotSwap set, starting merely hides the sprite, and the swap waits for a call
 * to Swap.
 */
#include "world/level/prefab_placeholder.h"

#include "common/scene/prefab_id.h"
#include "economy/shops/shop_tag.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_postbox.h"
#include "world/biome/biome_data.h"
#include "world/world.h"

REFLECT(PrefabPlaceholder, Component) {
  FIELD(prefab);
  FIELD(doNotSwap);
  FIELD(spawnInGameLayer);
}

void PrefabPlaceholder::OnStart() {
  if (!doNotSwap) {
    Swap();
  } else if (const auto sprite = GetComponent<SpriteRenderer>()) {
    sprite->setEnabled(false);
  }
}

Ref<SceneObject> PrefabPlaceholder::Swap() {
  if (!prefab) {
    Log::Error("The placeholder {0} has no template", name());
    DestroyImmediate(object());
    return nullptr;
  }
  const Ref<SceneObject> original = BiomeData::GetAssetSwap(prefab);
  const Ref<SceneObject> copy = Instantiate(
      original, {spawnInGameLayer ? World::Current()->gameLayer : parent(), position(), original->rotation(), false});
  // A mirrored placeholder mirrors its copy: a scale of 1.2 becomes -1.2. This precedes
  // activation, so the copy becomes active already facing the right way.
  if (localScale().x < 0.f) copy->setLocalScaleX(-copy->localScale().x);
  copy->SetActive(true);
  if (copy && copy->GetComponent<PrefabID>() && !copy->GetComponent<ShopTag>()) {
    NetworkPostbox::RegisterObject(copy, CRPCType::SemiStatic);
  }
  // Comes last, because the position, parent and scale above are read from this object.
  DestroyImmediate(object());
  return copy;
}
