/*
 * Changes a steed's colours or its gallop speed with the time of day and the red moon. The base
 * class subscribes to both events on start and at once reports the situation it finds, so a steed
 * that appears at noon need not wait for evening. The two subclasses turn each report into a
 * colour fade or a new speed.
 */
#include "monarch/steeds/abilities/day_phase_abilities.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "services/audio/audio_emitter.h"

REFLECT(DayPhaseAbility, SteedAbility) {}

REFLECT(DayPhaseRecolor, DayPhaseAbility) {
  FIELD(_dawnManeColor);
  FIELD(_dawnCoatColor);
  FIELD(_dayManeColor);
  FIELD(_dayCoatColor);
  FIELD(_eveningManeColor);
  FIELD(_eveningCoatColor);
  FIELD(_nightManeColor);
  FIELD(_nightCoatColor);
  FIELD(_redMoonManeColor);
  FIELD(_redMoonCoatColor);
  FIELD(_dawnToDayDuration);
  FIELD(_dayToEveningDuration);
  FIELD(_eveningToNightDuration);
  FIELD(_nightToDawnDuration);
  FIELD(_anyToRedMoonDuration);
  FIELD(_colorChangeAudio);
  METHOD(PlayColorChangeSound);
}

REFLECT(DayPhaseSpeedChanger, DayPhaseAbility) {
  FIELD(_dawnSpeed);
  FIELD(_daySpeed);
  FIELD(_eveningSpeed);
  FIELD(_nightSpeed);
  FIELD(_redMoonSpeed);
}

void DayPhaseAbility::OnStart() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers) return;
  managers->director->OnDayPhaseChange.Subscribe(this, &DayPhaseAbility::OnDayPhaseChange);
  managers->enemies->OnRedMoonStart.Subscribe(this, &DayPhaseAbility::OnRedMoonStart);
  // A red moon already under way sends no start event any more, so it is looked up here and comes
  // before the phase of the day.
  if (managers->enemies->isRedMoon) {
    OnRedMoonStart();
  } else {
    OnDayPhaseChange(managers->director->CurrentTimesOfDay()->GetDayPhase(managers->director->currentTime()));
  }
}

void DayPhaseRecolor::OnStart() {
  // Gives the first fade a defined colour to start from. This has to precede the base call, which
  // may begin that fade at once.
  steed->spriteFX()->setRecolorA(_nightManeColor);
  steed->spriteFX()->setRecolorB(_nightCoatColor);
  DayPhaseAbility::OnStart();
}

void DayPhaseRecolor::OnDayPhaseChange(DayPhase phase) {
  // During a red moon the day, evening and night are ignored and its colours stay. Dawn passes the
  // test and ends them.
  if (phase != DayPhase::Dawn && Managers::Inst()->enemies->isRedMoon) return;
  if (phase == DayPhase::Dawn) FadeTo(_dawnManeColor, _dawnCoatColor, _dawnToDayDuration);
  if (phase == DayPhase::Day) FadeTo(_dayManeColor, _dayCoatColor, _dayToEveningDuration);
  if (phase == DayPhase::Evening) FadeTo(_eveningManeColor, _eveningCoatColor, _eveningToNightDuration);
  if (phase == DayPhase::Night) FadeTo(_nightManeColor, _nightCoatColor, _nightToDawnDuration);
}

void DayPhaseRecolor::FadeTo(Color mane, Color coat, float duration) {
  // An inactive steed starts no fade and keeps the colours it has.
  if (!activeInHierarchy()) return;
  steed->spriteFX()->LerpColorATo(mane, duration);
  steed->spriteFX()->LerpColorBTo(coat, duration);
}

namespace {
constexpr float SoundFollowInterval = 0.2f;
}

void DayPhaseRecolor::PlayColorChangeSound() {
  if (!_colorChangeAudio) return;
  const Ref<AudioEmitter> playing = _colorChangeAudio->Play(steed->position());
  if (playing && activeInHierarchy()) StartTask(FollowSteed(playing));
}

/// A one-shot stays where it began, so it is carried along with the steed for as long as it lasts.
Task DayPhaseRecolor::FollowSteed(Ref<AudioEmitter> playing) {
  const Ref<AudioClip> clip = playing->source()->clip;
  // Without a clip the length is 0 and the loop below does not run.
  const float length = clip ? clip->length() : 0.f;
  // A clip of 0.5 seconds is moved three times, at 0, 0.2 and 0.4. The emitter is tested on every
  // round because it may be gone before the clip's length is up.
  for (float elapsed = 0.f; elapsed < length && playing; elapsed += SoundFollowInterval) {
    playing->setPosition(steed->position());
    co_yield Task::Seconds(SoundFollowInterval);
  }
}

// There is no test for a red moon here, unlike in the recolouring: a phase that begins during one
// replaces its speed.
void DayPhaseSpeedChanger::OnDayPhaseChange(DayPhase phase) {
  if (phase == DayPhase::Dawn) SetSpeed(_dawnSpeed);
  if (phase == DayPhase::Day) SetSpeed(_daySpeed);
  if (phase == DayPhase::Evening) SetSpeed(_eveningSpeed);
  if (phase == DayPhase::Night) SetSpeed(_nightSpeed);
}

// Any mode other than Player clears the rider, so SetSpeed does not reach someone who has got off.
void DayPhaseSpeedChanger::OnSetSteedMode(SteedMode newMode) {
  _rider = newMode == SteedMode::Player ? steed->rider : nullptr;
}

void DayPhaseSpeedChanger::SetSpeed(float speed) {
  steed->runSpeed = speed;
  // The mover of a rider in full gallop is updated at once, or he would keep the old speed. One
  // who is not running is left alone.
  if (_rider && _rider->isRunning()) _rider->mover->SetSpeed(speed);
}
