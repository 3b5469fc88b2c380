/*
 * Finds whom an enemy may hurt and whom it should watch for. StrikeBox does one overlap test and
 * leaves the damage to its callback, while MakeThreatScanner returns a scanner set up for its
 * owner to query.
 */
#include "enemies/strike.h"

#include "common/scene/layers.h"
#include "common/scene/tags.h"
#include "engine/physics/physics.h"
#include "monarch/player.h"
#include "units/damageable.h"

void StrikeBox(const SceneMember& striker, Vector2 corner, Vector2 oppositeCorner,
               FunctionRef<void(Ref<Damageable>)> hit) {
  std::array<Ref<Collider>, 16> found;
  const int count = Physics::OverlapArea(striker.TransformPoint(Vector3(corner, 0.f)),
                                         striker.TransformPoint(Vector3(oppositeCorner, 0.f)),
                                         LayerMask::Of({Layers::Player, Layers::Citizens, Layers::Obstacles}), found);
  // The buffer holds 16 colliders, and only the first `count` entries were filled by this call.
  // The Damageable may sit on a parent of the collider.
  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    const Ref<Damageable> victim = collider ? collider->GetComponentInParent<Damageable>() : nullptr;
    if (victim && victim->IsDamagedBy(DamageSource::Ogre)) hit(victim);
  }
}

Scanner MakeThreatScanner(Ref<SceneObject> observer, float range) {
  constexpr float scansPerSecond = 2.f;
  constexpr float height = 2.f;
  Scanner scanner(observer, LayerMask::Of({Layers::Player, Layers::Citizens}), range, scansPerSecond, height);
  scanner.SetTags({Tags::Player, Tags::Knight, Tags::Squire, Tags::Archer});
  // Only a monarch is tested for the crown; the other tags have no Player and pass.
  scanner.SetExtraCondition([](Ref<SceneObject> found) {
    const Ref<Player> monarch = found->GetComponent<Player>();
    return !monarch || monarch->hasCrown;
  });
  return scanner;
}
