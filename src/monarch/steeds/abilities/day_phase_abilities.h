#pragma once

#include "monarch/steeds/abilities/steed_ability.h"
#include "realm/season.h"

class AudioEmitter;
class SpriteRendererFX;

/// An ability that is always on and follows the time of day and the red moon.
class DayPhaseAbility : public SteedAbility {
 public:
  void OnStart() override;

 protected:
  virtual void OnDayPhaseChange(DayPhase phase) = 0;
  virtual void OnRedMoonStart() = 0;
};

/// Fades the coat and the mane to a pair of colours for each part of the day. A red moon's hold until dawn.
class DayPhaseRecolor : public DayPhaseAbility {
 public:
  void PlayColorChangeSound();

  void OnStart() override;

 private:
  REFLECTED;

  void OnDayPhaseChange(DayPhase phase) override;
  void OnRedMoonStart() override { FadeTo(_redMoonManeColor, _redMoonCoatColor, _anyToRedMoonDuration); }
  void FadeTo(Color mane, Color coat, float duration);
  Task FollowSteed(Ref<AudioEmitter> playing);

  Color _dawnManeColor, _dawnCoatColor;
  Color _dayManeColor, _dayCoatColor;
  Color _eveningManeColor, _eveningCoatColor;
  Color _nightManeColor, _nightCoatColor;
  Color _redMoonManeColor, _redMoonCoatColor;
  // Each fade starts with the phase that its name starts with; the night's is the last of the four.
  float _dawnToDayDuration = 0.f;
  float _dayToEveningDuration = 0.f;
  float _eveningToNightDuration = 0.f;
  float _nightToDawnDuration = 0.f;
  float _anyToRedMoonDuration = 0.f;
  Ref<AudioEmitter> _colorChangeAudio;
};

/// Gives the steed a gallop speed for each part of the day.
class DayPhaseSpeedChanger : public DayPhaseAbility {
 public:
  void OnSetSteedMode(SteedMode newMode) override;

 private:
  REFLECTED;

  void OnDayPhaseChange(DayPhase phase) override;
  void OnRedMoonStart() override { SetSpeed(_redMoonSpeed); }
  void SetSpeed(float speed);

  float _dawnSpeed = 0.f;
  float _daySpeed = 0.f;
  float _eveningSpeed = 0.f;
  float _nightSpeed = 0.f;
  float _redMoonSpeed = 0.f;
  Ref<Player> _rider;  ///< Whoever rides the steed, here or on the peer.
};
