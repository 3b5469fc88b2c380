#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class AudioClip;
class AudioSource;

/// One sound of the game. Code holds its template and asks that to play, which starts a pooled instance. Every play
/// answers the instance, or none when nothing plays, which is no error.
class AudioEmitter : public Component {
 public:
  static constexpr int DefaultClip = -1;

  std::vector<Ref<AudioClip>> clips;
  /// The default clip is any of them, not the first.
  bool random = false;
  /// Plays on while the game's sound is paused, and fades in real time.
  bool ignorePause = false;
  int maxSimultaneous = 8;
  /// After a play, it refuses others for this long.
  float minRetriggerTime = 0.f;
  /// A single sound out of earshot is dropped; a loop sounds only while in earshot.
  bool playInRangeOnly = false;
  bool isAnimEventOnly = false;
  float delay = 0.f;
  /// For the choice of music; not above 0 leaves it to chance.
  float musicWeight = -1.f;

  /// The co-op partner hears it too, and finds it by its index in the SyncedEmittersData.
  bool isAutoNetSynced = false;
  int networkSyncId = -1;
  /// Heard from its place when the partner made it, even if it is flat for whoever did.
  bool netPlayerSpatialSound = false;

  Ref<AudioSource> source() const;

  // On a template: play in the world.
  Ref<AudioEmitter> Play(Vector3 position) { return Play(position, false, false, false); }
  Ref<AudioEmitter> Play(Vector3 position, bool setNotSpatial) {
    return Play(position, !setNotSpatial, false, setNotSpatial);
  }
  Ref<AudioEmitter> Play(Vector3 position, bool forceSpatial, bool fromEvent, bool forceNoneSpatial);
  Ref<AudioEmitter> Play(Vector3 position, int clipIndex) { return Play(position, false, clipIndex, nullptr); }
  Ref<AudioEmitter> Play(Vector3 position, bool forceUnsynced, int clipIndex, Ref<SceneObject> followTarget);
  Ref<AudioEmitter> PlayFromEvent(Vector3 position, bool forceSpatial) {
    return Play(position, forceSpatial, true, false);
  }
  /// For a template that loops and has `playInRangeOnly`. Stop the instance when done.
  Ref<AudioEmitter> PlayLooped(Ref<SceneObject> followTarget);

  // On a template: play at the listener.
  Ref<AudioEmitter> Play(int clipIndex = DefaultClip);
  Ref<AudioEmitter> PlayWithFade(float fadeTime, int clipIndex = DefaultClip);

  // On an instance.
  bool isPlaying() const;
  void Stop();
  void FadeIn(float duration = 0.8f);
  void FadeOut(float duration = 0.8f);
  bool Is2D() const;
  void SetSpatialBlend(bool make2D);
  void ResetAndPlay(const AudioEmitter& original, int clipIndex, Vector3 originalPosition,
                    Ref<SceneObject> followTarget);

  /// There is one listener, by player one: in split screen, a sound nearer player two is moved to there.
  static Vector3 TransposeAudioPosition(Vector3 position);
  /// Whether a sound at that place reaches the listener.
  bool IsInRange(Vector3 position) const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Task LoopingUpdate(Vector3 worldPosition, Ref<SceneObject> followTarget);
  Routine::Steps FadeInInternal(float duration);
  Routine::Steps FadeOutInternal(float duration);
  bool FadeIsFrozen() const;
  float fadeDeltaTime() const;

  ISkein<float> fadeIn;
  ISkein<float> fadeOut;
  TaskHandle loopingUpdate;
  bool _hasWarned = false;
};
