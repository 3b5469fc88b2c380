/*
 * Ties a shrine's animated figure to the SteedSpawn above it in the hierarchy. Enabling looks up
 * the components and may give the figure a steed's colours. From then on clip events pass straight
 * to the shrine, while the update loop varies the idle and lets the animator rest once the sprite
 * is hidden.
 */
#include "monarch/steeds/steed_anim_helper.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "world/biome/biome_data.h"

REFLECT(FakeAnimationEvent, Component) {
  for (const char* event : {"PlayHeadShake", "OnAnimStandStart", "OnAnimWalkStart", "OnAnimGallopStart", "OnAnimIdle",
                            "OnAnimBackFootImpact", "OnAnimFrontFootImpact", "OnThrowTrapEnds", "OnSpitEnd",
                            "OnAnimTriggerAbility", "OnCarrowmireAttack"}) {
    METHOD_AS(event, (void)self);
  }
}

REFLECT(SteedAnimHelper, FakeAnimationEvent) {
  FIELD(recolorFromParent);
  FIELD(stopAnimOnHide);
  FIELD(varyIdle);
  FIELD(idleVaryMinTime);
  FIELD(idleVaryMaxTime);
  METHOD(SpawnSteeds);
  METHOD(Hide);
}

void SteedAnimHelper::OnEnable() {
  _animator = GetComponent<Animator>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _shrine = GetComponentInParent<SteedSpawn>();
  // Without a shrine or a listed steed the figure keeps its own colours.
  if (!recolorFromParent || !_shrine || _shrine->steeds.empty()) return;

  const Ref<Steed> steed = BiomeData::GetPrefabSwap(_shrine->steeds.front());
  const Ref<SpriteRendererFX> look = GetComponent<SpriteRendererFX>();
  look->setRecolorA(steed->maneColor);
  look->setRecolorB(steed->coatColor);
}

void SteedAnimHelper::OnUpdate() {
  if (!_spriteRenderer->enabled()) _animator->setEnabled(false);
  // The next time starts at 0, so the first variation comes almost at once. Later gaps are random,
  // by default between 3 and 10 seconds.
  if (!varyIdle || Time::time() <= nextIdleVaryTime) return;
  _animator->SetTrigger("IdleVary");
  nextIdleVaryTime = Time::time() + Random::Range(idleVaryMinTime, idleVaryMaxTime);
}

void SteedAnimHelper::SpawnSteeds() { _shrine->SpawnSteeds(); }

void SteedAnimHelper::Hide() {
  _shrine->Hide();
  if (stopAnimOnHide) _animator->setEnabled(false);
}
