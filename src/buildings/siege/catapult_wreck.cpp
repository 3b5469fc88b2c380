/*
 * Plays the wreck sound, kicks the rear wheel away and schedules the removal of the pieces, then
 * of the root.
 */
#include "buildings/siege/catapult_wreck.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "services/audio/audio_emitter.h"

REFLECT(CatapultWreck, Component) {
  FIELD(rearWheel);
  FIELD(wreckedSound);
}

// The pieces fall apart, and vanish one by one.
void CatapultWreck::OnStart() {
  if (wreckedSound) wreckedSound->Play(position());
  if (rearWheel) rearWheel->AddImpulse({-2.f * localScale().x, 0.6f});
  for (const Ref<SpriteRenderer>& piece : GetComponentsInChildren<SpriteRenderer>(true)) {
    // The root may carry a sprite too, and destroying it here would take the remaining pieces with
    // it.
    if (piece->object() != object()) Destroy(piece->object(), static_cast<float>(Random::Range(3, 10)));
  }
  Destroy(object(), 12.f);
}
