#pragma once

#include "engine/engine.h"

class AudioEmitter;

// The small sounds and sights that go with a blow or a drop. A template may leave any sound out.

/// Gives the playing instance, if there is one. A `flat` sound is heard without distance.
Ref<AudioEmitter> PlayAt(Ref<AudioEmitter> sound, Vector3 position, bool flat = false);
/// These end a playing instance and forget it.
void FadeAndForget(Ref<AudioEmitter>& playing, float seconds);
void StopAndForget(Ref<AudioEmitter>& playing);

/// Shakes the camera that is nearest to the place.
void ShakeCameraAt(Vector3 position, float strength = 1.f);

/// Lets something that has lost its colliders fall in front of the bank, and ends with a splash in the river.
/// The splash goes into the world's game layer, or beside the object under its own parent.
Task FallIntoRiver(Ref<SceneObject> object, Ref<AudioEmitter> splashSound, bool splashUnderItsParent = false);
