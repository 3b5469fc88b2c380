/*
 * Holds what the kinds of ghost share: finding the unit's parts, a random look on appearing, and a
 * timed end. The countdown waits Duration seconds and calls KillUnit, which each kind defines;
 * Despawn hands the object back to the pool. On disabling, the peer with authority takes the ghost
 * off its head's active ones.
 */
#include "powers/spectres/hels_ghost.h"

#include "citizens/character.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "engine/animation/animator_controller.h"
#include "net/network_big_boss.h"
#include "powers/items/hels_head.h"
#include "units/damageable.h"

REFLECT(HelsGhost, Component) {
  FIELD(_runSpeed);
  FIELD(_harmless);
  FIELD(_animators);
  METHOD(Despawn);
}

void HelsGhost::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _damageable = GetComponent<Damageable>();
  _animator = UnitAnimator(object());
}

void HelsGhost::OnDisable() {
  // The head may have gone before its band.
  if (NetworkBigBoss::HasWorldAuth() && head) head->RemoveActiveGhost(this);
}

bool HelsGhost::isAlive() const { return _damageable && !_damageable->isDead && _damageable->hitPoints() > 0; }

void HelsGhost::Appear(float seconds) {
  // With no looks to draw from, or no local animator, the ghost keeps the one it has.
  if (!_animators.empty() && _animator.local()) {
    const int look = Random::Range(0, static_cast<int>(_animators.size()));
    _animator->SetController(_animators[look]);
  }
  if (_mover) _mover->Pause(seconds);
}

void HelsGhost::StartDeathCountdown() { StartTask(DespawnAfterSeconds(), "DespawnAfterSeconds"); }

Task HelsGhost::DespawnAfterSeconds() {
  co_yield Task::Seconds(static_cast<float>(Duration));
  KillUnit();
}

void HelsGhost::Despawn() { Pool::Despawn(object(), true); }
