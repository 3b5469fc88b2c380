/*
 * Starts the surf sound at a fixed offset and keeps the emitter that Play returns, so that
 * disabling the shore can stop it.
 */
#include "world/nature/beach.h"

#include "services/audio/audio_emitter.h"

REFLECT(Beach, Component) {
  FIELD(spitObject);
  FIELD(shorelineSound);
  FIELD(AudioEmitterTransform);
}

void Beach::OnStart() {
  const Vector3 surf(-7.81f, 1.39f, 0.f);
  AudioEmitterTransform->setLocalPosition(surf);
  _shorelineEmitter = shorelineSound->Play(AudioEmitterTransform->position());
}

void Beach::OnDisable() {
  // The handle is cleared as it is used, so disabling again does nothing.
  if (_shorelineEmitter) std::exchange(_shorelineEmitter, nullptr)->Stop();
}
