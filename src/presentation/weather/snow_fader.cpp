/*
 * Fades scenery through its snowy pictures when snow starts, and back to bare when winter ends.
 * The background holds the current picture while the foreground brings in the next or lets the old
 * one fade out. _isSnowy remembers which way the last change went, and starting one direction
 * stops the task of the other.
 */
#include "presentation/weather/snow_fader.h"

#include "common/scene/managers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/weather/snow_controller.h"
#include "realm/director.h"
#include "world/world.h"

ENUM_NAMES(SnowFader::SnowLayerProtocol, Overlay, Replace);

REFLECT(SnowFader, Component) {
  FIELD(_snowLayerProtocol);
  FIELD(_foregroundSprite);
  FIELD(_backgroundSprite);
  FIELD(_snowfallStages);
  FIELD(_fadeSpeed);
  FIELD(_snowDelay);
}

void SnowFader::OnCreate() {
  if (_foregroundSprite && _backgroundSprite) {
    // Kept before any snow falls, because the stages overwrite the background's sprite.
    _originalSprite = _backgroundSprite->sprite;
    return;
  }
  Log::Error("{0} is missing a Snow Fader link, plaese fix this", name());
  // The tasks use both renderers without testing them, so a fader that lacks one must not run.
  setEnabled(false);
}

void SnowFader::OnEnable() {
  World::Current()->OnStartedSnowing.Subscribe(this, &SnowFader::StartSnowFall);
  Managers::Inst()->director->OnWinterEnd.Subscribe(this, &SnowFader::StartSnowMelt);
  if (const auto controller = SnowController::Current()) controller->AddSnowOverlayFader(this);
}

void SnowFader::OnDisable() {
  if (!World::Current()) return;
  World::Current()->OnStartedSnowing.UnsubscribeAll(this);
  Managers::Inst()->director->OnWinterEnd.UnsubscribeAll(this);
  if (const auto controller = SnowController::Current()) controller->RemoveSnowOverlayFader(this);
}

void SnowFader::StartSnowFall() {
  // A snowfall that is running or already done is not started again; the exchange marks the
  // scenery snowy in the same step.
  if (_applying || std::exchange(_isSnowy, true)) return;
  StopTask(_melting);
  _applying = StartTask(ApplySnow());
}

Task SnowFader::ApplySnow() {
  co_yield Task::Seconds(_snowDelay);
  _foregroundSprite->object()->SetActive(true);
  _foregroundSprite->setEnabled(true);
  _foregroundSprite->setAlpha(0.f);
  _backgroundSprite->setAlpha(1.f);
  for (const Ref<Sprite>& stage : _snowfallStages) {
    // An empty stage keeps the picture before it, but still takes the time of a fade.
    if (stage) _foregroundSprite->sprite = stage;
    co_yield CrossFade();
    // The background takes over the new picture at full alpha before the foreground is hidden, so
    // the swap cannot be seen and the foreground is free for the next stage.
    _backgroundSprite->sprite = _foregroundSprite->sprite;
    _backgroundSprite->setAlpha(1.f);
    _foregroundSprite->setAlpha(0.f);
  }
}

// The old picture holds until the new one mostly covers it, so the scenery never turns see-through.
Task SnowFader::CrossFade() {
  constexpr float mostlyCovered = 0.75f;
  // Needs a positive fade speed to end. At 0.25 the foreground reaches 0.75 in three frames, then
  // the background takes four more to go from 1 to 0, seven in all.
  while (_foregroundSprite->alpha() < 1.f || _backgroundSprite->alpha() > 0.f) {
    if (_foregroundSprite->alpha() >= mostlyCovered) _backgroundSprite->color.a -= _fadeSpeed;
    _foregroundSprite->setAlpha(std::min(_foregroundSprite->alpha() + _fadeSpeed, 1.f));
    co_yield Task::NextFrame();
  }
}

void SnowFader::StartSnowMelt() {
  // Without an earlier snowfall there is nothing to melt, and the call ends here.
  if (_melting || !std::exchange(_isSnowy, false)) return;
  StopTask(_applying);
  _melting = StartTask(Melt());
}

Task SnowFader::Melt() {
  // The foreground must take the snowy picture first, as ShowBare replaces it in the background;
  // the snow then fades off the bare scenery.
  _foregroundSprite->sprite = _backgroundSprite->sprite;
  _foregroundSprite->setAlpha(1.f);
  ShowBare();
  while (_foregroundSprite->alpha() > 0.f) {
    _foregroundSprite->color.a -= _fadeSpeed;
    co_yield Task::NextFrame();
  }
  _foregroundSprite->object()->SetActive(false);
}

void SnowFader::RevertToOriginal() {
  // A fade left running would go on changing the sprites after the reset.
  StopAllTasks();
  _isSnowy = false;
  ShowBare();
  _foregroundSprite->object()->SetActive(false);
}

void SnowFader::ShowBare() {
  // In overlay mode the bare state is no sprite at all; in replace mode it is the picture kept at
  // creation.
  _backgroundSprite->sprite = _snowLayerProtocol == SnowLayerProtocol::Replace ? _originalSprite : nullptr;
  _backgroundSprite->setAlpha(1.f);
}
