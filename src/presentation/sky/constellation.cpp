/*
 * Shows one sprite out of a row, chosen by how far the current day has come towards the first day
 * with a stealer spawn, and fades it towards an alpha given by the caller. It is subscribed to the
 * director while enabled, and Init clears the old state before it chooses. The sprite index and
 * the current alpha are shared state: a newly chosen sprite takes over the alpha, and a running
 * fade writes to whichever sprite is visible at that step.
 */
#include "presentation/sky/constellation.h"

#include "common/scene/managers.h"
#include "enemies/enemy_type.h"
#include "engine/render/sprite_renderer.h"
#include "realm/director.h"

REFLECT(Constellation, Component) {
  FIELD(_constellationSprites);
  FIELD(_maxConstellationAlpha);
}

namespace {

Ref<Director> Clock() { return Managers::InstExists() ? Managers::Inst()->director : nullptr; }

// Gives the earliest day that spawns either type, or -1 if no day from 0 to 499 does; -1 keeps all
// the sprites hidden.
int FirstCrownStealerDay() {
  for (int day = 0; day < Constellation::maxDaysBetweenCrownstealers; ++day) {
    if (Clock()->HasEnemySpawn(day, EnemyType::Stealer) || Clock()->HasEnemySpawn(day, EnemyType::BossWithStealer))
      return day;
  }
  return -1;
}

void Hide(Ref<SpriteRenderer> sprite) {
  if (!sprite) return;
  sprite->setAlpha(0.f);
  sprite->setEnabled(false);
}

}  // namespace

void Constellation::OnEnable() {
  if (Clock()) Clock()->SubscribeConstellation(this);
}

void Constellation::OnDisable() {
  if (Clock()) Clock()->UnsubscribeConstellation(this);
}

void Constellation::Init() {
  // A fade left running would write over the alpha that is reset below.
  StopTask(_activeAlphaRoutine);
  for (const Ref<SpriteRenderer>& sprite : _constellationSprites) Hide(sprite);
  _visibleSpriteIndex = -1;
  _currentAlpha = 0.f;
  _firstCrownStealerDay = FirstCrownStealerDay();
  UpdateOnMidDay();
}

void Constellation::UpdateOnMidDay() { UpdateVisibleSprite(Clock()->CurrentIslandDays()); }

Ref<SpriteRenderer> Constellation::VisibleSprite() const {
  return _visibleSpriteIndex < 0 ? nullptr : _constellationSprites.at(_visibleSpriteIndex);
}

void Constellation::UpdateVisibleSprite(int currentDay) {
  int index = -1;
  if (_firstCrownStealerDay >= 0 && !_constellationSprites.empty()) {
    // With 5 sprites and a first day of 10, day 5 gives 0.5 * 4 = index 2, and the last sprite
    // waits for day 10. Day 0 is handled apart, so a first day of 0 never leads to 0 / 0.
    const float progress = currentDay <= 0 ? 0.f : Mathf::Clamp01(float(currentDay) / float(_firstCrownStealerDay));
    index = int(progress * float(_constellationSprites.size() - 1));
  }
  if (index == _visibleSpriteIndex) return;
  Hide(VisibleSprite());
  _visibleSpriteIndex = index;
  if (const Ref<SpriteRenderer> sprite = VisibleSprite()) {
    sprite->setEnabled(true);
    sprite->setAlpha(_currentAlpha);
  }
}

void Constellation::UpdateAlpha(float alpha) {
  if (alpha == _currentAlpha) return;
  const float target = Mathf::Clamp(alpha, 0.f, _maxConstellationAlpha);
  const float timeScale = Time::timeScale() > 0.f ? Time::timeScale() : 1.f;
  StopTask(_activeAlphaRoutine);
  // A change of 0.4 gives a duration of 4 at time scale 1 and of 2 at time scale 2; a stopped
  // clock counts as 1, which avoids a division by zero.
  _activeAlphaRoutine = StartTask(FadeTo(target, std::abs(target - _currentAlpha) * maxChangeDuration / timeScale));
}

// The fade ends with the last step inside its length, so it may stop a little short of the target.
Task Constellation::FadeTo(float target, float duration) {
  const float start = _currentAlpha;
  for (float elapsed = 0.f; elapsed <= duration; elapsed += Time::fixedDeltaTime()) {
    // With nothing to show, the alpha jumps to the target, so a sprite chosen later appears with
    // it.
    if (!VisibleSprite()) {
      _currentAlpha = target;
      co_return;
    }
    _currentAlpha = duration > 0.f ? Mathf::Lerp(start, target, elapsed / duration) : target;
    VisibleSprite()->setAlpha(_currentAlpha);
    co_yield Task::FixedStep();
  }
}
