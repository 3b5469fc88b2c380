/*
 * Spreads snow over the tiles and the animated scenery one item at a time, and clears it the same
 * way. The start of snowfall and the end of winter launch the tasks, which wait between items so
 * that the change creeps over the land. Apart from that, each update passes the blended snow
 * colour to the registered sprites.
 */
#include "presentation/weather/snow_controller.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/weather/snow.h"
#include "presentation/weather/snow_animate.h"
#include "presentation/weather/snow_fader.h"
#include "realm/director.h"
#include "realm/holder.h"
#include "services/audio/ambient_manager.h"
#include "world/cave/cave_helper.h"
#include "world/nature/tile.h"
#include "world/world.h"

REFLECT(SnowController, Component) {
  FIELD(_parameter);
  FIELD(_ignoreColor);
  FIELD(_snowUpdateSpeed);
  FIELD(_groundSnowLayers);
}

namespace {

// Alpha is kept because snow layers fade through it; only the hue is to change.
void Tint(SpriteRenderer& sprite, Color color) { sprite.color = color.WithAlpha(sprite.alpha()); }

// A tile keeps its link to snow that has gone back to the pool, and may since be lying on another tile.
Ref<Snow> SnowOn(const Ref<Tile>& tile) {
  if (!tile || !tile->snow || !tile->snow->activeSelf()) return nullptr;
  // A tile does not move its snow sideways, so a differing x means the object now serves another
  // tile.
  return Mathf::Approximately(tile->snow->x(), tile->x()) ? tile->snow : nullptr;
}

}  // namespace

Ref<SnowController> SnowController::Current() {
  const Ref<AmbientManager> ambient = Managers::InstExists() ? Managers::Inst()->ambient : nullptr;
  return ambient ? ambient->snowController : nullptr;
}

void SnowController::OnEnable() {
  const Managers& managers = *Managers::Inst();
  managers.world->OnStartedSnowing.Subscribe(this, &SnowController::StartAnimatedFadeIn);
  managers.world->OnStartedSnowing.Subscribe(this, &SnowController::StartGroundSnowFadeIn);
  managers.director->OnWinterEnd.Subscribe(this, &SnowController::StartAnimatedFadeOut);
  managers.director->OnWinterEnd.Subscribe(this, &SnowController::StartGroundSnowMelt);
  // Scenery may still have its winter look when the controller is enabled in another season.
  if (managers.world->currentSeason != Season::Winter) StartAnimatedFadeOut();
}

void SnowController::OnDisable() {
  // On shutdown the world can be gone before this component.
  if (!World::Current()) return;
  World::Current()->OnStartedSnowing.UnsubscribeAll(this);
  Managers::Inst()->director->OnWinterEnd.UnsubscribeAll(this);
}

void SnowController::OnUpdate() {
  const Color color = _parameter.GetValue(0);
  // The ignored colour leaves the last tint standing, and an unchanged one saves the walk through
  // the sprites.
  if (IsSameColor(color, _lastColor) || IsSameColor(color, _ignoreColor)) return;
  _lastColor = color;
  for (const Ref<SpriteRenderer>& sprite : _snowRenderers) Tint(*sprite, color);
}

void SnowController::AddSnow(Ref<SpriteRenderer> rend) {
  // Updates skip an unchanged colour, so a newcomer would stay untinted until the next change.
  Tint(*rend, _lastColor);
  _snowRenderers.push_back(rend);
}

void SnowController::RemoveSnow(Ref<SpriteRenderer> rend) {
  Tint(*rend, Color::white);
  std::erase(_snowRenderers, rend);
}

void SnowController::StartAnimatedFadeIn() { StartTask(NotifyAnimatedSnow(true)); }

void SnowController::StartAnimatedFadeOut() { StartTask(NotifyAnimatedSnow(false)); }

Task SnowController::NotifyAnimatedSnow(bool winter) {
  // Counted by index, since sprites may register or leave during the waits, which would break an
  // iterator.
  for (size_t i = 0; i < _animatedSnow.size(); ++i) {
    _animatedSnow[i]->SetWinterTransition(winter);
    co_yield Task::Seconds(_snowUpdateSpeed);
  }
}

void SnowController::StartGroundSnowFadeIn() { StartTask(SettleOnGround(), "Snowfall"); }

Task SnowController::SettleOnGround() {
  // Each pass visits all the tiles and raises each by at most one stage. With 100 tiles and 0.1
  // seconds a step, a pass takes about 10 seconds.
  for (int pass = 0; pass < _groundSnowLayers; ++pass) {
    // The tiles as they lie at each step: a snowfall that runs beside this one shuffles them after each of its passes.
    for (size_t i = 0; i < Tiles.size(); ++i) {
      if (const Ref<Tile> tile = Tiles[i]) GrowSnowOn(*tile);
      co_yield Task::Seconds(_snowUpdateSpeed);
    }
    Util::RandomizeArray(Tiles);
  }
}

void SnowController::GrowSnowOn(Tile& tile) {
  const Managers& managers = *Managers::Inst();
  if (tile.noSnow || managers.caveHelper->IsPositionInCave(tile.x())) return;
  // Snow still lying here is deepened; a stale link is replaced by a fresh object, which starts at
  // stage 0 and is grown right away.
  if (!SnowOn(&tile)) {
    tile.snow = Pool::SpawnOrInstantiate(managers.holder->snowPrefab, tile.position(), 0.f, managers.world->gameLayer);
  }
  tile.snow->Grow();
}

void SnowController::StartGroundSnowMelt() {
  // A snowfall still under way would lay new snow on tiles that the melt has already passed.
  StopTask("Snowfall");
  StartTask(MeltGround());
}

Task SnowController::MeltGround() {
  for (size_t i = 0; i < Tiles.size(); ++i) {
    // Only starts the thaw; the snow then fades and despawns by itself while the walk goes on.
    if (const Ref<Snow> snow = SnowOn(Tiles[i])) snow->StartGroundSnowMelt();
    co_yield Task::Seconds(_snowUpdateSpeed);
  }
}

void SnowController::MeltAllSnow() {
  for (const Ref<SnowAnimate>& animated : _animatedSnow) animated->SetWinterTransition(false);
  for (const Ref<Tile>& tile : Tiles) {
    // Skips the fade. SnowOn keeps a stale link from despawning snow that belongs to another tile.
    if (const Ref<Snow> snow = SnowOn(tile)) snow->DespawnSnow();
  }
  for (const Ref<SnowFader>& fader : _snowOverlayFaders) fader->RevertToOriginal();
}
