/*
 * Polls for threats in a routine that starts with the component and sets only an animation
 * trigger. The damage is dealt separately in OnAttack, to whatever stands in a box on both sides
 * at that moment.
 */
#include "enemies/portals/greed_wall.h"

#include "common/scene/managers.h"
#include "enemies/strike.h"
#include "engine/animation/animator.h"
#include "flow/game.h"
#include "routine/routine.h"
#include "units/damageable.h"
#include "units/effects.h"

REFLECT(GreedWall, Component) {
  FIELD(attackTriggerRange);
  FIELD(attackCooldown);
  FIELD(attackRange);
  FIELD(hitDamage);
  FIELD(force);
  METHOD(OnAttack);
}

namespace {
constexpr float StrikeHeight = 2.f;
}

void GreedWall::OnStart() {
  _threatScanner = MakeThreatScanner(object(), attackTriggerRange);
  Skein::Create<&GreedWall::AttackBehaviour>(this, {.startNow = true});
}

ROUTINE(GreedWall::AttackBehaviour);
Routine::Steps GreedWall::AttackBehaviour() {
  while (enabled()) {
    if (!activeInHierarchy() || !_threatScanner.IsAny()) {
      co_yield Wait::For().Seconds(0.1f);
    } else if (Managers::Inst()->game->playingOrInMenuWithClient()) {
      GetComponent<Animator>()->SetTrigger("OnAttack");
      co_yield Wait::For().Seconds(attackCooldown);
    } else {
      co_yield Wait::ForUpdate;
    }
  }
}

void GreedWall::OnAttack() {
  Log::Info("On attack");
  ShakeCameraAt(position());
  StrikeBox(*this, {-attackRange, StrikeHeight}, {attackRange, 0.f}, [this](Ref<Damageable> victim) {
    // The force is multiplied by the local scale so that it turns with a mirrored wall: a force of
    // (3, 1) at a scale of (-1, 1) becomes (-3, 1).
    victim->ReceiveDamage(hitDamage, object(), DamageSource::Ogre, force * Vector2(localScale()));
  });
}
