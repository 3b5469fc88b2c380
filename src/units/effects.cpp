/*
 * Helpers that start, end and show short-lived effects. The two Forget functions take the caller's
 * handle by reference and clear it, so a handle that they have dealt with can be passed in again
 * without harm. FallIntoRiver is a task that checks the height once a frame and ends by playing
 * its sound through PlayAt.
 */
#include "units/effects.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "world/world.h"

namespace {

constexpr float RiverDepth = -2.f;
constexpr float DriftToRiverTime = 0.5f;
constexpr Vector3 SplashOffset{0.f, 0.125f, -0.01f};
constexpr int APSplash = Animator::StringToHash("Splash");

}  // namespace

Ref<AudioEmitter> PlayAt(Ref<AudioEmitter> sound, Vector3 position, bool flat) {
  if (!sound) return nullptr;
  return flat ? sound->Play(position, true) : sound->Play(position);
}

void FadeAndForget(Ref<AudioEmitter>& playing, float seconds) {
  if (playing && playing->isPlaying()) playing->FadeOut(seconds);
  playing = nullptr;
}

void StopAndForget(Ref<AudioEmitter>& playing) {
  if (playing) playing->Stop();
  playing = nullptr;
}

void ShakeCameraAt(Vector3 position, float strength) {
  // With no view on the world, as while the screen changes, there is nothing to shake.
  if (const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetClosestCamera(position.x)) {
    camera->Shake(Vector2(position), strength);
  }
}

Task FallIntoRiver(Ref<SceneObject> object, Ref<AudioEmitter> splashSound, bool splashUnderItsParent) {
  // A random height, so that things dropped together do not all splash at one level.
  const float waterLine = Random::Range(-0.8f, -0.2f);
  Tween drift = Tween::MoveZ(object, RiverDepth, DriftToRiverTime);
  while (object->y() >= waterLine) co_yield Task::NextFrame();
  // The fall can cross the water line before the half second of drift is over, and the tween must
  // not go on moving the object.
  drift.Kill();

  const Ref<Managers> managers = Managers::Inst();
  const Ref<SceneObject> parent = splashUnderItsParent ? object->parent() : managers->world->gameLayer;
  const Vector3 at = object->position() + SplashOffset;
  // Under a parent the place is turned into that parent's local space; without one the world
  // position is used as it is.
  const Ref<SceneObject> splash = Pool::SpawnOrInstantiateGO(
      managers->holder->splashMidPrefab->object(), parent ? parent->InverseTransformPoint(at) : at, 0.f, parent);
  splash->GetComponent<Animator>()->Play(APSplash, 0.f);
  PlayAt(splashSound, object->position());
}
