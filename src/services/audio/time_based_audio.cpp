/*
 * Runs a background sound by hour and season. OnUpdate compares the window with _playing and
 * starts or stops the sound on a change, in both cases through a fade from the present volume.
 * Rain changes the volume that a fade in aims for, and the source directly while it plays. Looping
 * ambience also runs a routine that changes the clip while nobody can hear it.
 */
#include "services/audio/time_based_audio.h"

#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "realm/director.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"

REFLECT(TimeBasedAudio, Component) {
  FIELD(startTime);
  FIELD(endTime);
  FIELD(season);
  FIELD(clips);
  FIELD(fadeDuration);
  FIELD(ignorePause);
  FIELD(randomOffset);
  FIELD(isRain);
  FIELD(isLoopingAmbient);
  FIELD(ambientSnapshot);
}

ROUTINE(TimeBasedAudio::AmbientSwapCheck);

namespace {

constexpr float SwapCheckInterval = 2.f;
constexpr float SilentWeight = 0.01f;

Ref<AmbientManager> Ambience() { return Managers::InstExists() ? Managers::Inst()->ambient : nullptr; }

}  // namespace

void TimeBasedAudio::OnCreate() {
  if (GetComponent<AudioEmitter>()) {
    Log::Warning("{0} has both TimeBasedAudio and AudioEmitter, these components dont work well with each other",
                 name());
  }
  _audioSource = GetComponent<AudioSource>();
  _playing = _audioSource->playOnStart;
  // Taken before the source may be silenced below, since later fades and the rain volume build on
  // it.
  _maxVolume = _actualVolume = _audioSource->volume;
  if (_playing && !InTimeInterval()) {
    _playing = false;
    // Leaves the first fade in to rise from silence.
    _audioSource->volume = 0.f;
    _audioSource->Stop();
  }
  if (isLoopingAmbient) _ambientSwapCheck = Skein::Create<&TimeBasedAudio::AmbientSwapCheck>(this, {.startNow = true});
}

bool TimeBasedAudio::ShouldPlayInSeason() const {
  return HasAnyFlag(season, Managers::Inst()->director->CurrentSeason());
}

bool TimeBasedAudio::InTimeInterval() const {
  if (!ShouldPlayInSeason()) return false;
  const float hour = Managers::Inst()->director->currentTime();
  // From 22 to 5, hour 23 passes the first test, hour 3 the second, and hour 12 neither. With
  // equal hours, one of the two tests always holds.
  return startTime < endTime ? hour >= startTime && hour < endTime : hour >= startTime || hour < endTime;
}

void TimeBasedAudio::OnUpdate() {
  if (!InTimeInterval()) {
    if (_playing) StopPlaying();
    return;
  }
  // Before the start only the target is updated, so that the fade in does not begin at full
  // volume.
  UpdateRainVolume(_playing);
  if (!_playing) StartPlaying();
}

void TimeBasedAudio::UpdateRainVolume(bool updateSource) {
  if (!isRain || !Ambience()) return;
  const float volume = Ambience()->RainVolume * _maxVolume;
  // A maximum of 0.8 with rain at 0.5 gives 0.4. The source is written only when that result
  // changes.
  if (std::exchange(_actualVolume, volume) != volume && updateSource) _audioSource->volume = volume;
}

void TimeBasedAudio::StartPlaying() {
  _playing = true;
  PlayAnotherClip();
  Fade(_actualVolume, false);
}

void TimeBasedAudio::StopPlaying() {
  // Cleared at once, although the fade is still audible, so that a return to the window starts the
  // sound again.
  _playing = false;
  Fade(0.f, true);
}

// The last of two or more clips is never chosen.
void TimeBasedAudio::RandomiseClip() {
  if (clips.empty()) return;
  // A single clip draws too, so that the shared random source runs as it always did.
  const int count = static_cast<int>(clips.size());
  _audioSource->clip = clips[Random::Range(0, std::max(count - 1, 1))];
}

void TimeBasedAudio::PlayAnotherClip() {
  RandomiseClip();
  _audioSource->ignoreListenerPause = ignorePause;
  // Follows the choice of clip, because the offset must lie within the new clip's length.
  if (randomOffset && _audioSource->clip) _audioSource->setTime(Random::Range(0.f, _audioSource->clip->length()));
  _audioSource->Play();
}

// A new fade ends the one before it: left running, a fade out that began first would stop the source under a fade in.
void TimeBasedAudio::Fade(float to, bool stopAfterFade) {
  StopTask(_fade);
  _fade = StartTask(FadeRoutine(_audioSource->volume, to, fadeDuration, stopAfterFade));
}

Task TimeBasedAudio::FadeRoutine(float from, float to, float duration, bool stopAfterFade) {
  // A duration of 0 skips the loop, and with it the division, and goes straight to the final
  // volume. The loop also ends early if the source stops playing.
  for (float elapsed = 0.f; elapsed < duration && _audioSource->isPlaying(); elapsed += Time::deltaTime()) {
    _audioSource->volume = Mathf::Lerp(from, to, elapsed / duration);
    co_yield Task::NextFrame();
  }
  _audioSource->volume = to;
  if (stopAfterFade) _audioSource->Stop();
}

bool TimeBasedAudio::CanBeHeard() const {
  using Snapshot = AmbientManager::AudioSnapshots;
  float weight = Ambience()->GetAcualSnapshotWeight(ambientSnapshot);
  // The default ambience counts as heard in the castle too: weights of 0 and 0.3 add up to 0.3,
  // above the limit.
  if (ambientSnapshot == Snapshot::Default) weight += Ambience()->GetAcualSnapshotWeight(Snapshot::Castle);
  return weight > SilentWeight;
}

Routine::Steps TimeBasedAudio::AmbientSwapCheck() {
  while (!Ambience()) co_yield Wait::ForUpdate;
  while (true) {
    co_yield Wait::Until().True([this] { return _playing; });
    for (bool waitingForRandomise = true; _playing;) {
      const bool heard = CanBeHeard();
      // Swaps once per silence. For heard, silent, silent, heard, only the first silent check
      // changes the clip. The flag starts true, so a sound that begins unheard is swapped at the
      // first check.
      if (std::exchange(waitingForRandomise, heard) && !heard) PlayAnotherClip();
      co_yield Wait::For().Seconds(SwapCheckInterval);
    }
  }
}
