/*
 * Fades one scaffolding bay in while it rises to its place, and swaps its sprite when the bay is
 * filled. The two are independent: filling changes the sprite and leaves opacity and position
 * alone.
 */
#include "buildings/construction/scaffold_module.h"

#include "engine/animation/tween.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/biome/biome_data.h"

REFLECT(ScaffoldModule, Component) { FIELD(fillSprite); }

namespace {

constexpr float kRiseSeconds = 0.3f;
constexpr float kRiseDepth = 0.75f;
constexpr float kLeastDelay = 0.1f;
constexpr float kDelayPerHeight = 0.25f;  ///< Seconds for each unit of height, so that the top appears last.

}  // namespace

void ScaffoldModule::Fill() {
  if (const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>())
    renderer->sprite = BiomeData::GetAssetSwap(fillSprite);
}

Task ScaffoldModule::FadeIn() {
  const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
  if (!renderer) co_return;
  renderer->setAlpha(0.f);
  // The bay is already transparent during this wait. At height 2 it lasts 0.5 seconds; at height
  // 0.2 the product is 0.05, so the least delay of 0.1 applies.
  co_yield Task::Seconds(std::max(kLeastDelay, kDelayPerHeight * y()));

  // Read before the bay is lowered, because the move must end here: a bay resting at 2 starts from
  // 1.25.
  const float restY = localPosition().y;
  setLocalPosition(localPosition() - Vector3(0.f, kRiseDepth, 0.f));
  Tween::To(this, 0.f, 1.f, kRiseSeconds, [renderer](float alpha) {
    if (renderer) renderer->setAlpha(alpha);
  });
  Tween::LocalMoveY(object(), restY, kRiseSeconds);
}
