#pragma once

#include "common/scene/manager.h"

class AudioAnimationEvents;
class AudioEmitter;
class AudioMixer;
class SyncedEmittersData;

/// The island's volumes, mixer and music, and the receiver of the sounds that the co-op partner makes.
class AudioManager : public Manager {
 public:
  /// What the day scheduler needs to vary the music.
  struct MusicPlayStats {
    int numPlayed = 0;
    int numQueued = 0;
    float randomWeight = 0.f;
  };

  Ref<AudioAnimationEvents> animEvents;
  Ref<AudioEmitter> devExlusiveEmitter;
  Ref<SyncedEmittersData> syncedEmittersData;
  Ref<AudioMixer> mainMixer;
  std::string defaultSnapshot = "Default";
  std::string musicOnlySnapshot = "MusicOnly";
  float musicVolumeMultiplier = 0.4f;

  /// Holds queued tracks back.
  bool inCave = false;
  OrderedMap<Ref<AudioEmitter>, MusicPlayStats> musicTracksPlayStats;

  // 0 to 1. Setting one also stores it among the player's settings.
  float soundVolume() const { return _soundVolume; }
  float musicVolume() const { return _musicVolume; }
  void setSoundVolume(float volume);
  void setMusicVolume(float volume);

  // Music. One track plays at a time.
  /// Plays it as soon as the sound is not paused.
  void QueueTrack(Ref<AudioEmitter> track) { _queuedTrack = track; }
  void PlayTrack(Ref<AudioEmitter> track, float fadeIn = 0.f);
  void FadeCurrentTrack();
  MusicPlayStats GetMusicPlayStats(Ref<AudioEmitter> track) { return StatsOf(track); }
  void SetMusicPlayStats(Ref<AudioEmitter> track, MusicPlayStats stats) { StatsOf(track) = stats; }
  void AddedDirectorEventForTrack(Ref<AudioEmitter> track) { ++StatsOf(track).numQueued; }
  void ShuffleMusicRandomValues();
  int GetPlayCount(Ref<AudioEmitter> track, bool includeQueue);

  void MuteNone();
  /// Leaves only the music and the menu's own sounds.
  void MuteGameSound();
  void Pause();
  void Resume();

  void Init() override;
  void OnLevelLoaded() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  MusicPlayStats& StatsOf(Ref<AudioEmitter> track);
  void LoadVolumes(float defaultMusicVolume);
  void ReloadVolumes();
  void RecvAudioPlay(int emitterId, Vector3 position, int clipIndex);

  Ref<AudioEmitter> _queuedTrack;
  Ref<AudioEmitter> _currentEmitter;
  float _soundVolume = 1.f;
  float _musicVolume = 1.f;
};
