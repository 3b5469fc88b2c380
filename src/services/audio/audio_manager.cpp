/*
 * Applies the player's volumes to the mixer, runs the music and plays the sounds that arrive from
 * the partner. Volumes go from the stored settings through the setters, which write them back, so
 * a default used while loading becomes a stored value. A track waits in a single slot until
 * OnUpdate hands it to PlayTrack, which fades the old track and keeps the new emitter for the next
 * change. The statistics of a track are created when it is first asked about.
 */
#include "services/audio/audio_manager.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "flow/program_director.h"
#include "net/static_calls.h"
#include "realm/director.h"
#include "saves/global_save_data.h"
#include "saves/prefs_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_pool.h"
#include "services/audio/audio_tables.h"
#include "world/biome/biome_holder.h"

REFLECT(AudioManager, Manager) {
  FIELD(animEvents);
  FIELD(devExlusiveEmitter);
  FIELD(syncedEmittersData);
  FIELD(mainMixer);
  FIELD(defaultSnapshot);
  FIELD(musicOnlySnapshot);
  FIELD(musicVolumeMultiplier);
}

namespace {

// The keys of the player's settings, and the mixer's parameters.
constexpr const char* PPSoundVolume = "SoundVolume";
constexpr const char* PPMusicVolume = "MusicVolume";
constexpr const char* AMSFXVol = "SFXVol";
constexpr const char* AMMusicVol = "MusicVol";

constexpr float SnapshotTransitionDuration = 0.5f;
constexpr float IslandFadeInDuration = 3.f;
constexpr float TrackFadeOutDuration = 1.f;

/// The listener that hears the screens between islands.
void EnableBiomeListener(bool enabled) {
  if (BiomeHolder::Inst() && BiomeHolder::Inst()->biomeListener)
    BiomeHolder::Inst()->biomeListener->setEnabled(enabled);
}

}  // namespace

void AudioManager::Init() { StaticCalls::AudioPlay.Register(this, &AudioManager::RecvAudioPlay); }

void AudioManager::OnLevelLoaded() {
  GlobalSaveData::OnCurrentCampaignSwitch.Subscribe(this, &AudioManager::ReloadVolumes);
  if (GlobalSaveData::loaded()) LoadVolumes(1.f);
  Resume();
  mainMixer->TransitionTo(defaultSnapshot, IslandFadeInDuration);
}

// The biome's listener is off from here until OnDestroy turns it back on.
void AudioManager::OnEnable() { EnableBiomeListener(false); }

void AudioManager::OnDestroy() { EnableBiomeListener(true); }

void AudioManager::LoadVolumes(float defaultMusicVolume) {
  const PrefsSaveData* prefs = PrefsSaveData::loaded();
  setSoundVolume(prefs->GetFloat(PPSoundVolume, 1.f));
  setMusicVolume(prefs->GetFloat(PPMusicVolume, defaultMusicVolume));
}

// The 0.5 counts only where no music volume is stored yet; a stored one wins.
void AudioManager::ReloadVolumes() { LoadVolumes(0.5f); }

void AudioManager::setSoundVolume(float volume) {
  _soundVolume = Mathf::Clamp01(volume);
  mainMixer->SetFloat(AMSFXVol, Util::LinearToDecibel(_soundVolume));
  PrefsSaveData::loaded()->SetFloat(PPSoundVolume, _soundVolume);
}

void AudioManager::setMusicVolume(float volume) {
  _musicVolume = Mathf::Clamp01(volume);
  // The multiplier affects the mixer alone. With the default of 0.4, a setting of 0.5 reaches the
  // mixer as 0.2 before conversion to decibels, while 0.5 is what gets stored. Storing the product
  // would shrink the volume at every load.
  mainMixer->SetFloat(AMMusicVol, Util::LinearToDecibel(_musicVolume * musicVolumeMultiplier));
  PrefsSaveData::loaded()->SetFloat(PPMusicVolume, _musicVolume);
}

void AudioManager::OnUpdate() {
  // The slot is emptied as the track is taken, so it starts once. Queuing another track before
  // then replaces the waiting one.
  if (_queuedTrack && !AudioListener::pause && !inCave) PlayTrack(std::exchange(_queuedTrack, nullptr));
}

void AudioManager::PlayTrack(Ref<AudioEmitter> track, float fadeIn) {
  if (_currentEmitter && _currentEmitter->activeInHierarchy() && _currentEmitter->isPlaying()) {
    _currentEmitter->FadeOut(TrackFadeOutDuration);
  }
  // A null track therefore still fades out the current one, and starts nothing.
  if (!track) return;
  if (Managers::InstExists() && Managers::Inst()->director) {
    ++StatsOf(track).numPlayed;
    Log::Info("Playing track {0} at time {1}", track->name(), Managers::Inst()->director->currentTime());
  }
  _currentEmitter = fadeIn > 0.f ? track->PlayWithFade(fadeIn) : track->Play();
}

void AudioManager::FadeCurrentTrack() {
  if (_currentEmitter) std::exchange(_currentEmitter, nullptr)->FadeOut(TrackFadeOutDuration);
}

AudioManager::MusicPlayStats& AudioManager::StatsOf(Ref<AudioEmitter> track) {
  // Looking first means that a random weight is drawn once per track and then stays the same until
  // it is shuffled or set.
  if (MusicPlayStats* stats = musicTracksPlayStats.Find(track)) return *stats;
  return musicTracksPlayStats[track] = {.randomWeight =
                                            track->musicWeight > 0.f ? track->musicWeight : Random::Value()};
}

void AudioManager::ShuffleMusicRandomValues() {
  // This also replaces weights that came from a track's own musicWeight.
  for (auto& [track, stats] : musicTracksPlayStats) stats.randomWeight = Random::Value();
}

int AudioManager::GetPlayCount(Ref<AudioEmitter> track, bool includeQueue) {
  if (!track) return 0;
  const MusicPlayStats& stats = StatsOf(track);
  // With two plays and one queued, the result is 3 with the queue and 2 without.
  return stats.numPlayed + (includeQueue ? stats.numQueued : 0);
}

void AudioManager::MuteNone() { mainMixer->TransitionTo(defaultSnapshot, SnapshotTransitionDuration); }

void AudioManager::MuteGameSound() { mainMixer->TransitionTo(musicOnlySnapshot, SnapshotTransitionDuration); }

void AudioManager::Pause() { AudioListener::pause = true; }

void AudioManager::Resume() { AudioListener::pause = false; }

void AudioManager::RecvAudioPlay(int emitterId, Vector3 position, int clipIndex) {
  const Ref<AudioEmitter> sound = syncedEmittersData->GetEmitter(emitterId);
  if (!sound || !ProgramDirector::IsMainSceneActive()) return;
  // The first true forces the sound to stay unsynced; without it, a received sound would be sent
  // back to the partner.
  AudioPool::Play(sound, position, true, clipIndex, true, Vector3(0.f), nullptr);
}
