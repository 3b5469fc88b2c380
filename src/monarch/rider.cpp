/*
 * Dresses a ruler's figure in the saddle and keeps its animation in step with the steed. The crown
 * choice is stored in activeCrown, which later calls fall back on.
 */
#include "monarch/rider.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "presentation/sprites/sprite_renderer_fx.h"

REFLECT(RiderCrown, Component) { FIELD(type); }

REFLECT(Rider, Component) {
  FIELD(riderModel);
  FIELD(allCrowns);
  FIELD(activeCrown);
  FIELD(torch);
  FIELD(useReins);
  FIELD(ghostController);
}

void Rider::OnCreate() { animator = GetComponent<Animator>(); }

// Looks the animator up itself, so it also works before OnCreate has filled the field.
void Rider::SetAPSpeed(float speed) { GetComponent<Animator>()->SetFloat("Speed", speed); }

void Rider::SetCrown(CrownType type, Ref<Material> newCrownMaterial, Ref<Sprite> newCrownSprite, bool isEnabled) {
  // A figure without the type keeps the crown it had, shown again below.
  for (const Ref<RiderCrown>& crown : allCrowns) {
    if (crown->type == type) {
      activeCrown = crown;
    } else {
      crown->object()->SetActive(false);
    }
  }
  // Reached when no crown matches and none was active before.
  if (!activeCrown) {
    Log::Error("{0} Does not support the {1} crown, defaulting to Regular Crown", riderModel, type);
    // The retry asks for the regular crown and cannot repeat itself: if that is missing too, the
    // type is already Regular and the call ends.
    if (type != CrownType::Regular) SetCrown(CrownType::Regular, nullptr, nullptr, isEnabled);
    return;
  }

  activeCrown->object()->SetActive(true);
  const Ref<SpriteRenderer> renderer = activeCrown->GetComponent<SpriteRenderer>();
  if (renderer->enabled() != isEnabled) renderer->setEnabled(isEnabled);
  if (newCrownMaterial) renderer->sharedMaterial = newCrownMaterial;
  if (newCrownSprite) renderer->sprite = newCrownSprite;
  // The effects component has to be told that the renderer's shared material may have changed.
  if (const Ref<SpriteRendererFX> look = activeCrown->GetComponent<SpriteRendererFX>()) look->RefreshSharedMaterial();
}

void Rider::FollowSteed(int state, float normalizedTime) {
  // A state this figure lacks is ignored, and its "Special" state is left to finish.
  if (!animator->HasState(state) || animator->GetCurrentStateInfo().IsName("Special")) return;
  // A transformed monarch's figure plays its own shape, and its way back.
  if (const Ref<Player> monarch = GetComponentInParent<Player>(true); monarch && monarch->IsTransformed()) return;
  animator->Play(state, normalizedTime);
  // Advancing by zero applies the new pose now, without a frame of the old one.
  animator->Advance(0.f);
}
