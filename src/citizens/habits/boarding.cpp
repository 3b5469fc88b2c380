/*
 * Brings passengers to the boat and turns them into cargo on its deck. A passenger can wait for
 * the boat with WhenBoatIsThere, run to it with RunToBoat and board with HopAboard. These are
 * separate steps that the caller joins up, since none of them calls another.
 */
#include "citizens/habits/boarding.h"

#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "engine/animation/tween.h"
#include "net/sync/position_sync.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/damageable.h"

namespace Boarding {
namespace {

constexpr float kHopSeconds = 0.5f;
constexpr float kRiseSeconds = 0.3f;
// Passengers make for a spot up to this far right of the boat's middle.
constexpr float kQueueLength = 2.f;

Task AwaitBoat(std::function<void(Ref<Boat>)> embark) {
  co_yield Task::Until([] { return bool(Bearings::Realm().boat); });
  embark(Bearings::Realm().boat);
}

}  // namespace

void HopAboard(Ref<SceneObject> citizen, Ref<Boat> boat) {
  if (const Ref<PositionSync> sync = citizen->GetComponent<PositionSync>()) {
    // Position syncing is switched off before the move, or it could pull the citizen away from the
    // path that the tweens give it on this peer.
    sync->ignoreKinematic = true;
    sync->setEnabled(false);
  }
  const Vector3 deck = Boat::GetRandomDeckPosition();
  // Parenting comes before the tweens because they move in local space, which from here on is that
  // of the boat's body.
  citizen->SetParent(boat->body);
  Tween::LocalMoveX(citizen, deck.x, kHopSeconds);
  Tween::LocalMoveY(citizen, deck.y, kRiseSeconds).SetEase(Ease::InBack);
  Tween::LocalMoveZ(citizen, deck.z, kRiseSeconds);
  citizen->GetComponent<Character>()->BecomeInert();

  TargetCacher& targets = *Managers::Inst()->targetCache;
  // Which list the citizen is on, if any, is not known here, so it is taken off both.
  targets.DeregisterPriorityTarget(citizen->GetComponent<Damageable>());
  targets.DeregisterLowPriorityTarget(citizen->GetComponent<Damageable>());
}

void WhenBoatIsThere(Ref<Component> passenger, std::function<void(Ref<Boat>)> embark) {
  passenger->StartTask(AwaitBoat(std::move(embark)));
}

Routine::Steps RunToBoat(Ref<Mover> mover, Ref<Boat> boat, float speed, std::function<bool()> hasRoom) {
  // The boat must exist when this starts; for a boat at 10, the goal lies between 10 and 12. Later
  // the loop tests the boat first, as it may vanish during the run. The routine does not say why
  // it ended, so the caller has to check before boarding.
  mover->SetGoalNoSkein(boat->x() + Random::Range(0.f, kQueueLength), speed);
  while (boat && boat->state != Boat::State::Pushing && mover->movingToGoal() && hasRoom()) co_yield Wait::ForUpdate;
}

}  // namespace Boarding
