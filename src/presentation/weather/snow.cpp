/*
 * Builds up one tile's snow, a layer for each call of Grow, and takes the layers away again from
 * the top. Each layer is a sprite renderer whose alpha is moved by a task, and the end of the melt
 * gives the object back.
 */
#include "presentation/weather/snow.h"

#include "common/scene/pool.h"
#include "common/units/random_x.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

REFLECT(Snow, Component) {
  FIELD(_spriteLowRenderer);
  FIELD(_snowMidOverlay);
  FIELD(_snowHighOverlay);
  FIELD(_snowLowSprites);
  FIELD(_snowMidSprites);
  FIELD(_snowHighSprites);
  FIELD(_snowFadeSpeed);
}

void Snow::OnEnable() {
  constexpr float inFrontOfTile = -0.08f;
  // A pooled object still has the stage and alphas of its last use.
  _curSnowStage = 0;
  for (const Ref<SpriteRenderer>& stage : {_spriteLowRenderer, _snowMidOverlay, _snowHighOverlay}) stage->setAlpha(0.f);
  // Relative to the present position, so the spawner has to place the object anew each time.
  Translate({0.f, 0.f, inFrontOfTile});
}

void Snow::Grow() {
  switch (++_curSnowStage) {
    case Low: return ShowStage(_spriteLowRenderer, _snowLowSprites);
    case Mid: return ShowStage(_snowMidOverlay, _snowMidSprites);
    case High: return ShowStage(_snowHighOverlay, _snowHighSprites);
    // Further calls still raise the count but show nothing more.
    default: return;
  }
}

void Snow::ShowStage(Ref<SpriteRenderer> renderer, const std::vector<Ref<Sprite>>& sprites) {
  renderer->sprite = RandomX::RandomElement(sprites);
  StartTask(Fade(renderer, 1.f));
}

Task Snow::Fade(Ref<SpriteRenderer> renderer, float target) {
  // The exact comparison can end because MoveTowards stops on the target itself; at 0.01 a frame a
  // full fade takes about 100 frames.
  while (renderer->alpha() != target) {
    renderer->setAlpha(Mathf::MoveTowards(renderer->alpha(), target, _snowFadeSpeed));
    co_yield Task::NextFrame();
  }
}

void Snow::StartGroundSnowMelt() {
  StopAllTasks();  // a stage that is still settling would undo the thaw for ever
  StartTask(Melt());
}

Task Snow::Melt() {
  co_yield Fade(_snowHighOverlay, 0.f);
  co_yield Fade(_snowMidOverlay, 0.f);
  co_yield Fade(_spriteLowRenderer, 0.f);
  DespawnSnow();
}

void Snow::DespawnSnow() { Pool::DespawnOrDestroy(object()); }
