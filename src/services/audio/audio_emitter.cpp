/*
 * Starts, places, fades and stops sounds. The Play methods run on a template and hand over to
 * AudioPool; ResetAndPlay prepares an instance and starts its clip. A loop limited to its range is
 * driven by the LoopingUpdate task, which starts and stops the source as the listener comes and
 * goes, so such an instance counts as playing even while it is silent. The two fades both write
 * the source's volume, so starting one stops the other.
 */
#include "services/audio/audio_emitter.h"

#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_pool.h"

REFLECT(AudioEmitter, Component) {
  FIELD(clips);
  FIELD(random);
  FIELD(ignorePause);
  FIELD(maxSimultaneous);
  FIELD(minRetriggerTime);
  FIELD(playInRangeOnly);
  FIELD(isAnimEventOnly);
  FIELD(delay);
  FIELD(musicWeight);
  FIELD(isAutoNetSynced);
  FIELD(networkSyncId);
  FIELD(netPlayerSpatialSound);
}

ROUTINE(AudioEmitter::FadeInInternal).Defaults(0.8f).Slots("duration");
ROUTINE(AudioEmitter::FadeOutInternal).Defaults(0.8f).Slots("duration");

namespace {

/// How often a loop tests its range while it is heard, and while it is not.
constexpr float LoopingHighFreqUpdateTime = 0.2f;
constexpr float LoopingLowFreqUpdateTime = 1.f;
constexpr float FlatBelowBlend = 0.01f;

}  // namespace

void AudioEmitter::OnCreate() {
  fadeIn = Skein::Create<&AudioEmitter::FadeInInternal>(this, {.initWaitCap = 1});
  fadeOut = Skein::Create<&AudioEmitter::FadeOutInternal>(this, {.initWaitCap = 1});
}

void AudioEmitter::OnDestroy() {
  // A running fade-out ends in Stop and so takes care of the loop; only a loop that nothing is
  // ending gets logged.
  if (!loopingUpdate || fadeOut->running()) return;
  Log::Error(
      "Looping audio {0} is playing on destroy, did you forget to clean up? If this is on client it could be that "
      "OnDisable isnt called because the script is disabled",
      name());
}

Ref<AudioSource> AudioEmitter::source() const { return GetComponent<AudioSource>(); }

Ref<AudioEmitter> AudioEmitter::Play(Vector3 position, bool forceSpatial, bool fromEvent, bool forceNoneSpatial) {
  if (isAnimEventOnly && !fromEvent) {
    Log::Error("Tried to play anim event only AudioEmitter {0} from non anim event source", name());
    return nullptr;
  }
  // DefaultClip is an int, so this picks the overload with a clip index and not the one with
  // setNotSpatial.
  const Ref<AudioEmitter> instance = Play(position, DefaultClip);
  // If both flags are set, flat wins. With neither, the blend is not touched.
  if (instance && (forceSpatial || forceNoneSpatial)) instance->SetSpatialBlend(forceNoneSpatial);
  return instance;
}

Ref<AudioEmitter> AudioEmitter::Play(Vector3 position, bool forceUnsynced, int clipIndex,
                                     Ref<SceneObject> followTarget) {
  // Both places are passed on: the moved one, and the true one, because LoopingUpdate moves its
  // position anew each round and must start from where the sound really is.
  return AudioPool::Play(this, TransposeAudioPosition(position), forceUnsynced, clipIndex, false, position,
                         followTarget);
}

Ref<AudioEmitter> AudioEmitter::Play(int clipIndex) { return AudioPool::PlayOnListener(this, clipIndex); }

Ref<AudioEmitter> AudioEmitter::PlayWithFade(float fadeTime, int clipIndex) {
  const Ref<AudioEmitter> instance = Play(clipIndex);
  if (instance) instance->FadeIn(fadeTime);
  return instance;
}

Ref<AudioEmitter> AudioEmitter::PlayLooped(Ref<SceneObject> followTarget) {
  const Ref<AudioEmitter> instance = Play(followTarget->position(), false, DefaultClip, followTarget);
  // Both checks only log, and the instance is still returned. ResetAndPlay uses the follow target
  // only for a source that loops and a template with playInRangeOnly.
  if (instance && !instance->source()->loop) {
    Log::Error("{0} is calling AudioEmitter.PlayLooped but AudioSource isnt looped!", name());
  }
  if (instance && !instance->playInRangeOnly) {
    Log::Error("{0} is calling AudioEmitter.PlayLooped but AudioEmitter doesnt have playInRangeOnly enabled!", name());
  }
  return instance;
}

Vector3 AudioEmitter::TransposeAudioPosition(Vector3 position) {
  const Ref<Dominion> dominion =
      Managers::COOP_ENABLED && Managers::InstExists() ? Managers::Inst()->dominion : nullptr;
  if (!dominion || !dominion->playerOne || !dominion->playerTwo) return position;
  const float one = dominion->playerOne->x();
  const float two = dominion->playerTwo->x();
  // Only x changes, and the distance to the nearer player is kept: with the players at 10 and 100,
  // a sound at 105 ends up 5 away from player one. A tie stays with player one.
  if (std::abs(two - position.x) < std::abs(one - position.x)) position.x = one + (two - position.x);
  return position;
}

bool AudioEmitter::IsInRange(Vector3 position) const {
  const Ref<SceneObject> listener = AudioPool::ListenerTransform();
  // Without a listener nothing is in range.
  return listener && glm::distance(position, listener->position()) <= source()->maxDistance;
}

void AudioEmitter::ResetAndPlay(const AudioEmitter& original, int clipIndex, Vector3 originalPosition,
                                Ref<SceneObject> followTarget) {
  if (clips.empty()) {
    if (!std::exchange(_hasWarned, true)) Log::Error("No clips to play in audio emitter: {0}", name());
    return;
  }
  // A fade that has not yet noticed the end of the last sound must not take this one over.
  fadeIn->Stop();
  fadeOut->Stop();

  const int count = static_cast<int>(clips.size());
  // A negative index asks for the default clip. An index past the end wraps around below: with 3
  // clips, 4 plays clip 1.
  if (clipIndex < 0) clipIndex = random ? Random::Range(0, count) : 0;
  const Ref<AudioSource> player = source();
  player->clip = clips[clipIndex % count];
  // The last fade may have left this instance at any volume, even 0, so the template's is
  // restored.
  player->volume = original.source()->volume;
  player->ignoreListenerPause = ignorePause;
  // Such a loop is not started here: LoopingUpdate starts it once it is in range, and the delay
  // does not apply to it.
  if (player->loop && original.playInRangeOnly) {
    loopingUpdate = StartTask(LoopingUpdate(originalPosition, followTarget));
  } else {
    player->PlayDelayed(delay);
  }
}

Task AudioEmitter::LoopingUpdate(Vector3 worldPosition, Ref<SceneObject> followTarget) {
  const Ref<AudioSource> player = source();
  for (float resumeAt = 0.f;;) {
    // If the target is gone, the loop stays at the last place it had.
    if (followTarget) worldPosition = followTarget->position();
    const Vector3 heardAt = TransposeAudioPosition(worldPosition);
    const bool inRange = IsInRange(heardAt);
    if (inRange && !player->isPlaying()) {
      player->setTime(resumeAt);
      player->Play();
    } else if (!inRange && player->isPlaying()) {
      // Remembers the place in the clip, so that a loop left at 3.2 s goes on from there and not
      // from the beginning.
      resumeAt = player->time();
      player->Stop();
    }
    if (inRange) setPosition(heardAt);
    // A loop may thus start up to 1 s after it comes into range, and stop up to 0.2 s after it
    // leaves.
    co_yield Task::Seconds(inRange ? LoopingHighFreqUpdateTime : LoopingLowFreqUpdateTime);
  }
}

bool AudioEmitter::isPlaying() const { return loopingUpdate || source()->isPlaying(); }

void AudioEmitter::Stop() {
  source()->Stop();
  // Stopping the source alone would not do, as the task would start it again at its next check in
  // range.
  StopTask(loopingUpdate);
}

bool AudioEmitter::Is2D() const { return source()->spatialBlend <= FlatBelowBlend; }

void AudioEmitter::SetSpatialBlend(bool make2D) { source()->spatialBlend = make2D ? 0.f : 1.f; }

bool AudioEmitter::FadeIsFrozen() const { return !ignorePause && Time::timeScale() == 0.f; }

float AudioEmitter::fadeDeltaTime() const { return ignorePause ? Time::realDeltaTime() : Time::deltaTime(); }

void AudioEmitter::FadeIn(float duration) {
  if (FadeIsFrozen()) Log::Warning("Time is paused so 'ignorePause' must be set to 'true' for fade in to work.");
  if (!isPlaying()) {
    Log::Error("Tried to fade in non playing AudioEmitter {0}, to fade in emitter must first be playing!", name());
  }
  // The warnings above do not end the call: the fade starts in any case.
  fadeOut->Stop();
  fadeIn->Start(duration, {.resetIfStarted = true});
}

void AudioEmitter::FadeOut(float duration) {
  if (FadeIsFrozen()) Log::Warning("Time is paused so 'ignorePause' must be set to 'true' for fade out to work.");
  // Otherwise both fades would write the volume in turn.
  fadeIn->Stop();
  // A loop that is out of earshot has nothing to fade, and would otherwise come back.
  if (!ProgramDirector::IsMainSceneActive() || !source()->isPlaying()) return Stop();
  fadeOut->Start(duration);
}

Routine::Steps AudioEmitter::FadeInInternal(float duration) {
  // The volume at the start is the target, so it has to be set before the fade. At 0.5, after 0.2
  // s of 0.8 s, it is 0.5 * 0.25 = 0.125.
  const float neededVolume = source()->volume;
  for (float elapsed = 0.f; elapsed < duration && source()->isPlaying();) {
    elapsed += fadeDeltaTime();
    source()->volume = neededVolume * std::min(elapsed / duration, 1.f);
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps AudioEmitter::FadeOutInternal(float duration) {
  const float initialVolume = source()->volume;
  for (float elapsed = 0.f; elapsed < duration && source()->isPlaying();) {
    // Fading in sets the volume before its first wait, to begin quietly; here the sound is already
    // at its starting volume, so the wait comes first.
    co_yield Wait::ForUpdate;
    elapsed += fadeDeltaTime();
    source()->volume = initialVolume * (1.f - std::min(elapsed / duration, 1.f));
  }
  // Reached as well when the source falls silent early or the duration is 0, so a loop's task ends
  // with the fade in each case.
  Stop();
}
