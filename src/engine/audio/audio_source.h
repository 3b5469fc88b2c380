#pragma once

#include "engine/engine.h"

class AudioClip;
class AudioMixer;
class SoundDevice;
class Voice;

/// Plays one clip from its object's place. The play position runs on the game's real-time clock and the device only
/// follows it, so that a run is the same with a sound card and without.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  Ref<AudioClip> clip;
  Ref<AudioMixer> mixer;
  std::string group;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  /// Plays whenever it is enabled.
  bool playOnStart = false;
  bool ignoreListenerPause = false;

  /// 0 is heard alike everywhere, 1 from where it is.
  float spatialBlend = 0.f;
  /// It fades from full volume at the one distance to silence at the other. Depth does not count.
  float minDistance = 4.f;
  float maxDistance = 14.f;

  /// Starts from the time last set, or else from the beginning.
  void Play() { PlayDelayed(0.f); }
  void PlayDelayed(float seconds);
  void Stop();
  /// Also while it waits for its delay or for the end of a pause.
  bool isPlaying() const { return _isPlaying; }

  float time() const { return _time; }
  void setTime(float seconds);

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override { Stop(); }

  /// Moves every playing source on by a frame. `device` may be null.
  static void AdvanceAll(SoundDevice* device);
  /// Takes every sound off the device, ahead of its closing.
  static void ReleaseVoices();

 private:
  void Advance(SoundDevice* device);
  void Sound(SoundDevice& device, bool paused);

  std::unique_ptr<Voice> _voice;
  Ref<AudioClip> _playingClip;
  float _time = 0.f;
  float _delay = 0.f;
  bool _isPlaying = false;
  bool _timeWasSet = false;
};
