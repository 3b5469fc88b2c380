/*
 * Passes damage, resets and effects on to the debris below this object. OnCreate collects the
 * pieces once, and the other methods that use that list skip or report pieces destroyed since.
 * Damage can be sent again at any level, because Crumble ignores what has already fallen.
 */
#include "presentation/scenery/debris_group.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "presentation/scenery/debris.h"
#include "presentation/sprites/base_sprite_fx.h"

REFLECT(DebrisGroup, Component) { FIELD(demo); }

void DebrisGroup::OnCreate() {
  _allDebris = GetComponentsInChildren<Debris>(true);
  if (demo) StartTask(Demonstrate());
}

void DebrisGroup::CrumblePercentage(float percentage) {
  for (const Ref<Debris>& piece : _allDebris) {
    // At 0.5, pieces with a crumbleOrder of 0.5 or less fall.
    if (piece && percentage >= piece->crumbleOrder) piece->Crumble();
  }
}

void DebrisGroup::ResetAll() {
  for (const Ref<Debris>& piece : _allDebris) {
    piece ? piece->ResetPosition() : Log::Warning(this, "Resetting debris that was Destroyed.");
  }
}

void DebrisGroup::SwitchParent(Ref<SceneObject> parent, Vector3 scale) {
  object()->SetParent(parent);
  // The scale replaces each direct child's own scale and is not multiplied with it.
  for (const Ref<SceneObject>& child : object()->children()) child->setLocalScale(scale);
  setLocalScale(Vector3(1.f));
}

void DebrisGroup::FlashOverlay(Color color, float duration) {
  for (const Ref<BaseSpriteFX>& effects : GetComponentsInChildren<BaseSpriteFX>())
    effects->FlashOverlay(color, duration);
}

void DebrisGroup::Cleanup() {
  for (const Ref<Debris>& piece : _allDebris) {
    if (!piece) continue;
    piece->GetComponent<Collider>()->setEnabled(false);
    const Ref<Rigidbody> body = piece->GetComponent<Rigidbody>();
    // Once kinematic, a piece also ignores collisions in its own handler.
    body->setKinematic(true);
    body->Halt();
  }
}

Task DebrisGroup::Demonstrate() {
  constexpr int steps = 20;
  constexpr float stepSeconds = 0.3f, pauseSeconds = 5.f;
  while (true) {
    // Both ends are included: 21 calls at 0, 0.05 and so on up to 1, which take 6.3 seconds before
    // the pause.
    for (int step = 0; step <= steps; ++step) {
      co_yield Task::Seconds(stepSeconds);
      CrumblePercentage(float(step) / steps);
    }
    co_yield Task::Seconds(pauseSeconds);
    ResetAll();
  }
}
