/*
 * Moves a formation's row of slots, while the units walk to their places by themselves. OnStart()
 * picks a looping task by type: an escort is placed from the players or the bomb, a passive wall
 * slides inwards, and an active wall gathers, rushes out and withdraws. Both walls steer by
 * shieldWallTargetPos, which the handlers at the end can shift while the tasks run. Multiplying by
 * Sign(side) turns x into a distance outwards, so the same tests serve both sides.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "enemies/portals/bomb.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "world/cave/cave_helper.h"

using Bearings::Realm;

namespace {

constexpr float reshuffleInterval = 2.f;
constexpr float kGatheredRange = 0.5f;
constexpr float kRushEndSeconds = 1.f;
constexpr float kOvershoot = 0.01f;
// A wall that has been pushed back this near the border gives up its ground.
constexpr float kGiveUpRange = 0.3f;

}  // namespace

void Formation::OnStart() {
  switch (formationType) {
    case FormationType::Bomb: StartTask(RefreshBombPosition()); break;
    case FormationType::PassiveShieldWall: StartTask(UpdatePassiveShieldWall()); break;
    case FormationType::ActiveShieldWall: StartTask(UpdateActiveShieldWall()); break;
  }
}

// The bomb's escort

Task Formation::RefreshBombPosition() {
  for (; enabled(); co_yield Task::NextFrame()) {
    side = GetSide();
    const Anchor anchor = GetCurrentFollowTransform();
    // The continue still runs the co_yield in the loop header, so an escort with nothing to follow
    // waits a frame and looks again.
    if (!anchor.object) continue;
    // xRange may be given in either order, but std::clamp needs the lower bound first.
    const auto [min, max] = std::minmax(xRange.min, xRange.max);
    setPosition(anchor.object->position());
    // Puts the anchor's slot, not slot 0, on the anchor: with the object at 10 and its slot 3
    // along, the row starts at 7.
    setX(std::clamp(anchor.object->x() - GetXPosForUniqueType(anchor.slot), min, max));
  }
}

Formation::Anchor Formation::GetCurrentFollowTransform() const {
  const auto isFurtherOut = [this](float a, float b) { return (a - b) * Sign(side) > 0.f; };
  const Ref<Bomb> bomb = Managers::Inst()->caveHelper->Getbomb(side);
  const float bombSlot = GetXPosForUniqueType(UnitTypes::Bomb);
  const float playerSlot = GetXPosForUniqueType(UnitTypes::Player);

  Anchor anchor;
  if (followPlayer) {
    Ref<Player> leader = Realm().playerOne;
    const Ref<Player> second = Realm().playerTwo;
    // The active player who is further out leads, and a tie goes to the second.
    if (second && second->activeInHierarchy() && !isFurtherOut(leader->x(), second->x())) leader = second;
    anchor = {leader->object(), UnitTypes::Player};
    // With outwards positive, the bomb's slot at 5 and the player's at 2, a bomb at 20 would put
    // the player slot at 17. That is beyond a leader at 15, so the bomb becomes the anchor.
    if (bomb && isFurtherOut(bomb->x() - (bombSlot - playerSlot), leader->x()))
      anchor = {bomb->object(), UnitTypes::Bomb};
  }
  if (!followBomb || !bomb) return anchor;
  if (!anchor.object) return {bomb->object(), UnitTypes::Gap};
  return isFurtherOut(playerSlot + anchor.object->x(), bombSlot + bomb->x()) ? anchor
                                                                             : Anchor{bomb->object(), UnitTypes::Bomb};
}

// Shield walls

Task Formation::UpdatePassiveShieldWall() {
  StartTask(Reshuffle());
  for (; enabled(); co_yield Task::NextFrame()) {
    setX(x() - shieldWallVelocity * Sign(side) * Time::deltaTime());
    // The row has to pass its target by kOvershoot on the way in before it is destroyed.
    if (DistanceOutTo(shieldWallTargetPos) >= kOvershoot) co_return Destroy(object());
  }
}

Task Formation::UpdateActiveShieldWall() {
  StartTask(Reshuffle());
  co_yield Task::NextFrame();
  if (HasUnits()) {
    co_yield Task::Until([this] { return UnitsInFormation(kGatheredRange, true); });
    recruitRoutine->Stop();
    DoInspire();
    co_yield Task::Seconds(pauseBeforeRush);
    co_yield Rush();
    co_yield Withdraw();
  }
  Destroy(object());
}

void Formation::DoInspire() { presentUnits().back()->OnFormationInspire(); }

Task Formation::Rush() {
  Sounds::PlayAt(rushSound, *this);
  for (const Ref<IFormationUnit>& unit : presentUnits()) {
    if (invulnerableTime > 0.f) unit->unitObject()->GetComponent<Character>()->Inspire(invulnerableTime);
    unit->OnFormationRush();
  }
  // MoveTowards() stops on the target, so the distance comes down to 0 and the loop ends. A hit
  // pulls the target in meanwhile and so shortens the rush.
  for (; DistanceOutTo(shieldWallTargetPos) > 0.f; co_yield Task::NextFrame()) MoveTowardsTarget(shieldWallVelocity);
  co_yield Task::Seconds(kRushEndSeconds);

  // Read again, since units may have been lost in the rush. Dividing inside the loop avoids a
  // division by zero when none are left; units at 4 and 6 add 2 and 3 to give 5.
  const std::vector<Ref<IFormationUnit>> survivors = presentUnits();
  Vector3 middle{0.f};
  for (const Ref<IFormationUnit>& unit : survivors) {
    middle += unit->unitObject()->position() / static_cast<float>(survivors.size());
    unit->OnFormationRushEnd();
  }
  if (disbandSound) disbandSound->Play(middle);
}

// The wall holds its ground, but every hit moves its target back.
Task Formation::Withdraw() {
  const float end = PlaceBehindWall();
  for (; DistanceOutTo(end) < 0.f && HasUnits(); co_yield Task::NextFrame()) {
    // With the border at 50 and outwards positive, a row at 50.2 gives -0.2, which is above -0.3,
    // so it makes for the end place. Repeating this while the row is near overrides later pushes
    // from hits.
    if (DistanceOutTo(Bearings::WallX(side)) > -kGiveUpRange) shieldWallTargetPos = end;
    MoveTowardsTarget(retreatVelocity);
  }
}

// One pass at a time, the healthiest drift to the front.
Task Formation::Reshuffle() {
  while (enabled()) {
    co_yield Task::Seconds(reshuffleInterval);
    // Hit points of 5, 3, 4 from slot 0 become 3, 4, 5 in one pass. Equals stay put, and an empty
    // slot stops the drift because its neighbours are not compared.
    for (size_t slot = 1; slot < units.size(); ++slot) {
      Ref<IFormationUnit>& behind = units[slot - 1];
      Ref<IFormationUnit>& inFront = units[slot];
      if (!behind || !inFront) continue;
      const Ref<Damageable> inner = behind->unitObject()->GetComponent<Damageable>();
      const Ref<Damageable> outer = inFront->unitObject()->GetComponent<Damageable>();
      if (inner && outer && outer->GetActualHp() < inner->GetActualHp()) std::swap(behind, inFront);
    }
  }
}

void Formation::MoveTowardsTarget(float speed) {
  setX(Mathf::MoveTowards(x(), shieldWallTargetPos, speed * Time::deltaTime()));
}

float Formation::PlaceBehindWall() const { return Bearings::WallX(side) - shieldWallBehindWallEndOffset * Sign(side); }

void Formation::OnBordersChanged() {
  // An active wall keeps its own target when the border moves.
  if (formationType == FormationType::PassiveShieldWall) shieldWallTargetPos = PlaceBehindWall();
}

void Formation::OnBecameSafe() {
  if (IsShieldWall()) Destroy(object());
}

void Formation::OnUnitDamaged() {
  // With outwards positive, a target at 60 and a push of 0.5 give 59.5.
  if (formationType == FormationType::ActiveShieldWall) shieldWallTargetPos -= formationPushBackPerHit * Sign(side);
}
