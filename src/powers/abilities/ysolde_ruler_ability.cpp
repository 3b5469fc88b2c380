/*
 * Raises a row of ice pillars from the whip's end, one after another, and freezes enemies near
 * each. OnStart finds the whip end and the pillar template and works out how many pillars fit the
 * range; SpwanIceEffect relies on all of these. OnEnable chooses between the ruler's two looks.
 * FreezeEnemiesAt is run once per pillar.
 */
#include "powers/abilities/ysolde_ruler_ability.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/enemy.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "services/audio/audio_emitter.h"

REFLECT(YsoldeRulerAbility, RulerAbility) {
  FIELD(rangeOfAbility);
  FIELD(iceEffectDelay);
  FIELD(freezeDuration);
  FIELD(freezeColor);
  FIELD(iceSpawnSound);
  FIELD(altAnimator);
  FIELD(altTorchAnimator);
  METHOD_AS("SpwanIceEffect", self.StartTask(self.SpwanIceEffect(), "SpwanIceEffect"));
}

void YsoldeRulerAbility::OnStart() {
  for (const Ref<SceneObject>& child : object()->children()) {
    if (child->name() == "IceWhipEnd") iceWhipEnd = child;
  }
  icePillar = Content::Load<SceneObject>("Prefabs/Objects/IcePillar");
  const Ref<SpriteRenderer> sprite = icePillar ? icePillar->GetComponent<SpriteRenderer>() : nullptr;
  if (!iceWhipEnd || !sprite) {
    throw std::runtime_error("Ysolde needs a child \"IceWhipEnd\" and an ice pillar with a sprite");
  }
  // This is the step between pillars as well as the divisor for their number. With an xMax of 1
  // the step is 0.5, and a range of 4.2 gives 8.4, rounded down to 8 pillars, the last one 3.5
  // from the first.
  iceEffectWidth = 0.5f * sprite->bounds().xMax();
  // A pillar without width would lay no row at all, rather than an endless one.
  numberOfIcePillars = iceEffectWidth > 0.f ? Mathf::FloorToInt(rangeOfAbility / iceEffectWidth) : 0;
}

void YsoldeRulerAbility::OnEnable() {
  RulerAbility::OnEnable();
  // Stored before the first SetController below, because afterwards the animator may already carry
  // the other look.
  if (!originalAnimation || !originalTorchAnimation) {
    originalAnimation = animator ? animator->controller() : nullptr;
    originalTorchAnimation = torchAnimator ? torchAnimator->controller() : nullptr;
  }
  const bool secondLook = Managers::InstExists() && Managers::IsP2Active() && player && player->playerId == 1;
  // A look that the template leaves out keeps the one there is.
  const Ref<AnimatorController> look = secondLook ? altAnimator : originalAnimation;
  const Ref<AnimatorController> torchLook = secondLook ? altTorchAnimator : originalTorchAnimation;
  if (animator && look) animator->SetController(look);
  if (torchAnimator && torchLook) torchAnimator->SetController(torchLook);
}

Task YsoldeRulerAbility::SpwanIceEffect() {
  const Ref<Steed> steed = GetComponentInParent<Steed>(true);
  const float monarchZ = player ? player->z() : z();
  // Origin and direction are fixed before the first wait, so the row stays in line even if the
  // ruler moves on. Height comes from the steed, so the pillars do not follow the whip's height.
  const Vector3 origin(iceWhipEnd->x(), steed ? steed->y() : y(), monarchZ - 0.1f);
  if (iceSpawnSound) iceSpawnSound->Play(iceWhipEnd->position());
  const float direction = origin.x < x() ? -1.f : 1.f;
  Vector3 scale = icePillar->localScale();
  scale.x *= direction;
  for (int i = 0; i < numberOfIcePillars; ++i) {
    // From x 10 towards the left with a step of 0.5, the places are 10, 9.5, 9 and so on.
    const Vector3 place(origin.x + iceEffectWidth * static_cast<float>(i) * direction, origin.y, origin.z);
    if (const Ref<SceneObject> pillar = Pool::SpawnGO(icePillar, place)) pillar->setLocalScale(scale);
    // Freezing comes after the delay, so it meets enemies where they stand then. Eight pillars
    // with a delay of 0.1 take 0.8 seconds.
    co_yield Task::Seconds(iceEffectDelay);
    FreezeEnemiesAt(place);
  }
}

void YsoldeRulerAbility::FreezeEnemiesAt(Vector3 pillar) const {
  if (!Managers::InstExists() || !Managers::Inst()->enemies) return;
  const auto& all = Managers::Inst()->enemies->AllEnemies();
  // A copy, so the loop stays valid should OnFreeze change the list.
  for (const Ref<Enemy> enemy : std::vector(all.begin(), all.end())) {
    if (!enemy) continue;
    // A square and not a circle, edge excluded: 0.4 off on both axes is frozen, 0.5 on either is
    // not. Neighbouring pillars can overlap, so one enemy may be frozen more than once.
    if (std::abs(enemy->x() - pillar.x) < IcePillarFreezeDistance &&
        std::abs(enemy->y() - pillar.y) < IcePillarFreezeDistance) {
      enemy->OnFreeze(freezeDuration, freezeColor);
    }
  }
}
