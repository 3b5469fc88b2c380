/*
 * Keeps a list of the sources that are playing and moves each one's position on by real time, with
 * a device or without. AdvanceAll drives it: Advance handles the delay, the position and the end,
 * and Sound works out gain and pan for the voice. A voice can be dropped at any moment, since
 * Sound asks for a new one at the current position whenever it is missing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_device.h"

REFLECT(AudioSource, Component) {
  FIELD(clip);
  FIELD(mixer);
  FIELD(group);
  FIELD(volume);
  FIELD(pitch);
  FIELD(loop);
  FIELD(playOnStart);
  FIELD(ignoreListenerPause);
  FIELD(spatialBlend);
  FIELD(minDistance);
  FIELD(maxDistance);
}

namespace {

/// A sound this far to the side is panned as far as any.
constexpr float FullPanDistance = 8.f;
constexpr float MaxPan = 0.8f;

std::vector<Ref<AudioSource>> playingSources;

}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
  if (playOnStart) Play();
}

void AudioSource::PlayDelayed(float seconds) {
  if (!clip || !isActiveAndEnabled()) return;
  // A time given by setTime serves one start; without one the clip begins again, even if it is
  // already playing.
  if (!std::exchange(_timeWasSet, false)) _time = 0.f;
  if (!std::exchange(_isPlaying, true)) playingSources.push_back(this);
  _playingClip = clip;
  _delay = seconds;
  _voice.reset();
}

void AudioSource::Stop() {
  // Returns ahead of the resets, so stopping an idle source keeps a time that was set for the next
  // Play.
  if (!std::exchange(_isPlaying, false)) return;
  std::erase(playingSources, this);
  _voice.reset();
  _time = 0.f;
  _timeWasSet = false;
}

void AudioSource::setTime(float seconds) {
  _time = std::max(seconds, 0.f);
  _timeWasSet = true;
  _voice.reset();
}

void AudioSource::AdvanceAll(SoundDevice* device) {
  // Walks a copy, because Stop erases from the list during the loop.
  for (const Ref<AudioSource>& source : std::vector(playingSources)) {
    if (!Guarded(source.get(), [&] { source->Advance(device); })) source->Stop();
  }
}

void AudioSource::ReleaseVoices() {
  for (const Ref<AudioSource>& source : playingSources) source->_voice.reset();
}

void AudioSource::Advance(SoundDevice* device) {
  const bool paused = AudioListener::pause && !ignoreListenerPause;
  const float elapsed = paused ? 0.f : Time::realDeltaTime();
  if (_delay > 0.f) {
    _delay -= elapsed;
    return;
  }
  // Comes before the position moves, so that a new voice starts where this frame begins.
  if (device) Sound(*device, paused);

  _timeWasSet = false;
  _time += elapsed * pitch;
  if (_time < _playingClip->length()) return;
  if (loop) {
    _time = std::fmod(_time, _playingClip->length());
  } else {
    // Handed over ahead of Stop, which would cut off the last samples that the device has yet to
    // play.
    if (_voice) device->RingOut(std::move(_voice));
    Stop();
  }
}

void AudioSource::Sound(SoundDevice& device, bool paused) {
  float gain = volume * (mixer ? mixer->GainOf(group) : 1.f);
  float pan = 0.f;
  if (const Ref<AudioListener> listener = AudioListener::active()) {
    const Vector2 offset = position() - listener->position();
    // With distances of 4 and 14, a source 9 away has a nearness of 0.5 and, at full blend, a
    // quarter of its gain.
    const float nearness = Mathf::InverseLerp(maxDistance, minDistance, glm::length(offset));
    gain *= Mathf::Lerp(1.f, nearness * nearness, spatialBlend);
    pan = Mathf::Clamp(offset.x / FullPanDistance, -MaxPan, MaxPan) * spatialBlend;
  }

  // What cannot be heard needs none of the device's few voices.
  if (gain <= 0.f) return _voice.reset();
  if (!_voice) _voice = device.Play(_playingClip->file(), _playingClip->length(), loop, _time);
  if (_voice) _voice->Update(gain, pitch, pan, paused);
}
