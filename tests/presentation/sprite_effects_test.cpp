#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/sprites/fade_out_and_destroy.h"
#include "presentation/sprites/sprite_image_fx.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "support/testing.h"

namespace {

const PropertyId Overlay("_Overlay"), RecolorA("_RecolorA");

Ref<SpriteRendererFX> SpawnSprite() {
  return Spawn("{name: Sprite, components: {SpriteRenderer: {material: Materials/Unlit}, SpriteRendererFX: {}}}")
      ->GetComponent<SpriteRendererFX>();
}

// A flash or a blink that has ended leaves nothing in the sprite's own material: the next outline, which puts that
// material back on, shows no overlay.
TEST(SpriteEffects, AnEndedOverlayDoesNotShowAgainWithTheNextOutline) {
  for (const bool blink : {false, true}) {
    SCOPED_TRACE(blink ? "blink" : "flash");
    const Ref<SpriteRendererFX> fx = SpawnSprite();
    const Ref<Material> shared = fx->Renderer()->sharedMaterial;
    blink ? fx->BlinkOverlay(Color::red) : fx->FlashOverlay(Color::red, 0.2f);
    RunSeconds(2.5f);
    EXPECT_EQ(fx->Renderer()->sharedMaterial, shared) << "back on the shared material once it has ended";
    fx->setOutline(Color::white);
    ASSERT_NE(fx->Renderer()->sharedMaterial, shared);
    EXPECT_EQ(fx->Renderer()->sharedMaterial->GetColor(Overlay).a, 0.f);
  }
}

// The crown swaps its sprite's material and says so: an overlay then shows on a copy of the new material, not on the
// copy of the old one that the sprite made before.
TEST(SpriteEffects, AnOverlayAfterASwappedMaterialShowsOnTheNewOne) {
  const Ref<SpriteRendererFX> fx = SpawnSprite();
  fx->FlashOverlay(Color::red, 0.1f);
  RunSeconds(0.5f);
  const Ref<Material> swapped = Content::Load<Material>("Materials/Additive");
  fx->Renderer()->sharedMaterial = swapped;
  fx->RefreshSharedMaterial();
  fx->FlashOverlay(Color::red, 0.5f);
  EXPECT_EQ(fx->Renderer()->sharedMaterial->shader, swapped->shader);
  EXPECT_EQ(fx->Renderer()->sharedMaterial->name(), swapped->name());
  RunSeconds(1.f);
  EXPECT_EQ(fx->Renderer()->sharedMaterial, swapped);
}

// An image that its template gives no material is recoloured on a copy of its own: the shared material, and the other
// images drawn with it, keep their colours.
TEST(SpriteEffects, AnImageWithoutAMaterialIsRecolouredOnACopyOfItsOwn) {
  const auto spawnImage = [] {
    return Spawn("{name: Cloth, components: {Image: {}, SpriteImageFX: {}}}")->GetComponent<SpriteImageFX>();
  };
  const Ref<SpriteImageFX> red = spawnImage(), blue = spawnImage(), plain = spawnImage();
  const Ref<Material> unlit = Content::Load<Material>("Materials/Unlit");
  const Color before = unlit->GetColor(RecolorA);
  red->setRecolorA(Color::red);
  blue->setRecolorA(Color::blue);
  ASSERT_TRUE(red->Renderer()->material && blue->Renderer()->material);
  EXPECT_NE(red->Renderer()->material, blue->Renderer()->material);
  EXPECT_NE(red->Renderer()->material, unlit);
  EXPECT_EQ(red->Renderer()->material->GetColor(RecolorA), Color::red);
  EXPECT_EQ(blue->Renderer()->material->GetColor(RecolorA), Color::blue);
  EXPECT_EQ(unlit->GetColor(RecolorA), before);
  EXPECT_FALSE(plain->Renderer()->material);
}

// A fading object's sprites set out from the alpha that they have once the wait is over, and the object is gone when
// the fade ends; a fader destroyed sooner leaves its sprites as they stand.
TEST(SpriteEffects, AFadeOutSetsOffFromTheAlphaThatTheSpriteHasAfterTheWait) {
  const auto spawn = [] {
    return Spawn("{name: Corpse, components: {SpriteRenderer: {}, FadeOutAndDestroy: {delay: 1, fadeDuration: 1}}}");
  };
  const Ref<SceneObject> corpse = spawn();
  const Ref<SpriteRenderer> sprite = corpse->GetComponent<SpriteRenderer>();
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(sprite->alpha(), 1.f);
  sprite->setAlpha(0.5f);
  RunSeconds(0.55f);
  EXPECT_LT(sprite->alpha(), 0.5f);
  EXPECT_GT(sprite->alpha(), 0.3f);
  RunSeconds(1.f);
  EXPECT_FALSE(corpse);

  const Ref<SceneObject> early = spawn();
  RunSeconds(1.5f);
  const float reached = early->GetComponent<SpriteRenderer>()->alpha();
  EXPECT_GT(reached, 0.f);
  EXPECT_LT(reached, 1.f);
  DestroyImmediate(early->GetComponent<FadeOutAndDestroy>());
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(early->GetComponent<SpriteRenderer>()->alpha(), reached) << "its fades stopped where they were";
}

}  // namespace
