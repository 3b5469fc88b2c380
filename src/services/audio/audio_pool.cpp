/*
 * Plays sounds through reusable instances, kept in one pool per template. Play first applies the
 * retrigger limit, then tells the partner, then checks the range, and only then takes an instance
 * from FreeInstance. A null result means that nothing plays here, though the partner may still
 * have been told. The pools, the listener and the parent object are static and shared by all
 * callers; the first Play runs Clean if nobody has yet.
 */
#include "services/audio/audio_pool.h"

#include "common/scene/managers.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "net/static_calls.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "services/audio/audio_emitter.h"
#include "world/world.h"

void AudioPool::Clean() {
  // The start-up prompts and the loading screen make sounds while there is no island.
  const Ref<World> world = Managers::InstExists() ? Managers::Inst()->world : nullptr;
  if (!_audioParent && world) _audioParent = SceneObject::Create("Audio Parent", world->gameLayer);
  if (!_listenerTransform && CameraMarshaller::InstExists()) {
    const Ref<AudioListener> listener =
        CameraMarshaller::Inst()->GetCamera(0)->GetComponentInChildren<AudioListener>(true);
    if (listener) _listenerTransform = listener->object();
  }
  _poolsMade = true;
  // Only dead instances go. Play counts and last play times stay with their template.
  for (auto& [prefab, data] : _pools) std::erase(data.pool, nullptr);
}

Ref<SceneObject> AudioPool::ListenerTransform() {
  if (_listenerTransform) return _listenerTransform;
  const Ref<AudioListener> listener = AudioListener::active();
  // This fallback is not stored, so the island's listener can still be taken up later.
  return listener ? listener->object() : nullptr;
}

int AudioPool::GetPlayCount(Ref<AudioEmitter> prefab) {
  const auto found = _pools.find(prefab);
  return found == _pools.end() ? 0 : found->second.timesPlayed;
}

Ref<AudioEmitter> AudioPool::PlayOnListener(Ref<AudioEmitter> prefab, int clipIndex) {
  const Ref<SceneObject> listener = ListenerTransform();
  return listener ? Play(prefab, listener->position(), false, clipIndex, false, Vector3(0.f), nullptr) : nullptr;
}

Ref<AudioEmitter> AudioPool::Play(Ref<AudioEmitter> prefab, Vector3 position, bool forceUnsynced, int clipIndex,
                                  bool fromNetwork, Vector3 originalPosition, Ref<SceneObject> followTarget) {
  if (!_poolsMade) Clean();
  if (!prefab) {
    Log::Error("Got null prefab in audio emitter");
    return nullptr;
  }
  EmitterData& data = _pools[prefab];
  // With a minimum of 0.5 and a last play at 10, a call at 10.3 is refused and one at 10.5 passes.
  // Standing before the send, this check also keeps refused repeats off the network.
  if (data.lastPlayed > 0.f && Time::time() < data.lastPlayed + prefab->minRetriggerTime) return nullptr;

  // The partner may be near a sound that is out of earshot here.
  if (prefab->isAutoNetSynced && !forceUnsynced)
    StaticCalls::AudioPlay.Send(prefab->networkSyncId, position, clipIndex);
  // Looping sounds skip the range check and start even when far away.
  if (prefab->playInRangeOnly && !prefab->source()->loop && !prefab->IsInRange(position)) return nullptr;

  const Ref<AudioEmitter> instance = FreeInstance(prefab, data);
  if (!instance) return nullptr;
  // Recorded only once an instance is found, so a refused sound neither counts as played nor
  // delays the next try.
  data.lastPlayed = Time::time();
  ++data.timesPlayed;
  if (instance->parent() != _audioParent) instance->object()->SetParent(_audioParent);
  instance->object()->SetActive(true);
  instance->setPosition(position);
  if (instance->netPlayerSpatialSound) instance->SetSpatialBlend(!fromNetwork && prefab->Is2D());
  instance->ResetAndPlay(*prefab, clipIndex, originalPosition, followTarget);
  return instance;
}

Ref<AudioEmitter> AudioPool::FreeInstance(Ref<AudioEmitter> prefab, EmitterData& data) {
  std::erase(data.pool, nullptr);
  for (const Ref<AudioEmitter>& instance : data.pool) {
    // Idle instances are reused before a new one is made. With maxSimultaneous at 3, a fourth
    // sound is refused while three are playing.
    if (!instance->isPlaying()) return instance;
  }
  // An instance made under an island that is being switched off would never be woken, and so would have none of its
  // fades to start or stop.
  if (std::ssize(data.pool) >= prefab->maxSimultaneous || (_audioParent && !_audioParent->activeInHierarchy()))
    return nullptr;
  return data.pool.emplace_back(Instantiate(prefab, _audioParent));
}
