#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// Keeps the instances of every emitter template, and decides whether a sound gets to play.
class AudioPool {
 public:
  static Ref<AudioEmitter> Play(Ref<AudioEmitter> prefab, Vector3 position, bool forceUnsynced, int clipIndex,
                                bool fromNetwork, Vector3 originalPosition, Ref<SceneObject> followTarget);
  static Ref<AudioEmitter> PlayOnListener(Ref<AudioEmitter> prefab, int clipIndex);
  static int GetPlayCount(Ref<AudioEmitter> prefab);

  /// Takes up the island's listener and forgets the instances that went with a scene.
  static void Clean();

  /// The island's listener, or outside an island whichever there is.
  static Ref<SceneObject> ListenerTransform();
  static void SetListenerTransform(Ref<SceneObject> listener) { _listenerTransform = listener; }

 private:
  struct EmitterData {
    int timesPlayed = 0;
    /// In game time; 0 is never.
    float lastPlayed = 0.f;
    std::vector<Ref<AudioEmitter>> pool;
  };

  static Ref<AudioEmitter> FreeInstance(Ref<AudioEmitter> prefab, EmitterData& data);

  static inline std::unordered_map<Ref<AudioEmitter>, EmitterData> _pools;
  static inline Ref<SceneObject> _listenerTransform;
  static inline Ref<SceneObject> _audioParent;
  /// Until the first Clean, the pools are not yet made.
  static inline bool _poolsMade = false;
};
