#pragma once

#include "routine/handles.h"
#include "services/audio/ambient_manager.h"

class AudioClip;
class AudioSource;

/// A background sound that fades in for certain hours and seasons.
class TimeBasedAudio : public Component {
 public:
  /// Hours of the day. The window may reach across midnight; equal hours mean all day.
  float startTime = 0.f;
  float endTime = 0.f;
  /// A mask of seasons.
  Season season = static_cast<Season>(15);
  std::vector<Ref<AudioClip>> clips;
  float fadeDuration = 2.f;
  bool ignorePause = true;
  bool randomOffset = true;
  /// Its volume follows the rain.
  bool isRain = false;
  /// Changes its clip whenever its snapshot has gone silent.
  bool isLoopingAmbient = false;
  AmbientManager::AudioSnapshots ambientSnapshot = AmbientManager::AudioSnapshots::Default;

  bool InTimeInterval() const;
  bool ShouldPlayInSeason() const;
  void UpdateRainVolume(bool updateSource);
  void StartPlaying();
  void StopPlaying();
  void RandomiseClip();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void PlayAnotherClip();
  void Fade(float to, bool stopAfterFade);
  Task FadeRoutine(float from, float to, float duration, bool stopAfterFade);
  Routine::Steps AmbientSwapCheck();
  bool CanBeHeard() const;

  Ref<AudioSource> _audioSource;
  bool _playing = false;
  float _maxVolume = 1.f;
  float _actualVolume = 1.f;
  TaskHandle _fade;
  ISkein<> _ambientSwapCheck;
};
