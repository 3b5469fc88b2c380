// A boss's march and its four attacks.

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "enemies/strike.h"
#include "enemies/units/boss.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "units/projectiles/boulder.h"
#include "world/world.h"

namespace {

constexpr int APBash = Animator::StringToHash("Bash");
constexpr int APBashLeft = Animator::StringToHash("BashLeft");
constexpr int APThrow = Animator::StringToHash("Throw");
constexpr int APPuke = Animator::StringToHash("Puke");
constexpr int APInitCrownstealer = Animator::StringToHash("InitCrownstealer");
constexpr int APThrowCrownstealer = Animator::StringToHash("ThrowCrownstealer");

/// This near the border it slows down and begins to stalk the monarch.
constexpr float RealmRange = 12.f;
constexpr float StealerThrowRange = 5.f;
constexpr float BoulderReach = 0.5f;
constexpr float BoulderLift = 1.3f;
// Counted from the moment it is picked up, so it covers the flight too.
constexpr float HeldBoulderLifetime = 15.f;
constexpr float PortalReach = 0.1f;
/// A shorter press of a driving player's key is a bash.
constexpr float TapTime = 0.5f;

/// How long an attack keeps it standing, and how long until it decides anew.
struct Timing {
  // The two run side by side. A bash ends its state after 1.2 seconds but holds the feet for 1.5;
  // a throw stays in its state for 0.6 seconds after the feet are free.
  float standStill;
  float busy;
};
constexpr Timing BashTiming{1.5f, 1.2f};
constexpr Timing ThrowTiming{2.f, 2.6f};
constexpr Timing PukeTiming{2.f, 1.f};
constexpr Timing StealerTiming{1.1f, 1.f};
constexpr float RetchTime = 0.5f;

/// The first of a scan's results that is still in play.
template <class Results>
Ref<SceneObject> FirstLive(const Results& found) {
  // Scan results can be older than this frame, so an object may have been destroyed or gone back
  // to its pool since.
  for (const Ref<SceneObject>& object : found) {
    if (object && object->activeInHierarchy()) return object;
  }
  return nullptr;
}

// A boulder in some boss's hand has that hand as its parent, so it does not count as free.
bool LiesFree(Ref<Boulder> boulder) {
  return boulder && boulder->activeInHierarchy() && boulder->parent() == Managers::Inst()->world->gameLayer;
}

}  // namespace

// Chase is the hub: each attack names it as the state that follows, while Retreat has no successor
// because it ends with the boss despawned.
void Boss::BuildStateMachine() {
  _fsm = StateMachine(State::Chase, this);
  _fsm.AddState(State::Chase, &Boss::ChaseSteps, State::Chase);
  _fsm.AddState(State::Bash, &Boss::BashSteps, State::Chase);
  _fsm.AddState(State::Throw, &Boss::ThrowSteps, State::Chase);
  _fsm.AddState(State::Puke, &Boss::PukeSteps, State::Chase);
  _fsm.AddState(State::ThrowStealer, &Boss::ThrowStealerSteps, State::Chase);
  _fsm.AddState(State::Retreat, &Boss::RetreatSteps);

  const auto mustRetreat = [this] { return shouldRetreat; };
  // While it carries the stealer, ShouldPuke and CheckBash(true) both refuse, so throwing the
  // stealer comes before those two attacks.
  _fsm.AddTransition(State::Chase, &Boss::ShouldThrowStealer, State::ThrowStealer);
  _fsm.AddTransition(State::Chase, &Boss::ShouldPuke, State::Puke);
  _fsm.AddTransition(State::Chase, &Boss::ShouldThrow, State::Throw);
  _fsm.AddTransition(State::Chase, [this] { return CheckBash(true); }, State::Bash);
  _fsm.AddTransition(State::Chase, mustRetreat, State::Retreat);
  _fsm.AddTransition(State::Bash, mustRetreat, State::Retreat, false);
}

// Walking

StateMachine::Steps Boss::ChaseSteps() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const float campfire = dominion->campfirePosition;
  // The march to the campfire is also what it falls back to whenever the first player is missing
  // or has no crown.
  if (!_hasReachedCenter || !dominion->playerOne || !dominion->playerOne->hasCrown) {
    _mover->SetGoalNoSkein(campfire, 2.f * walkSpeed * GetWaveSpeedMultiplier(campfire, waveType, _waveTargetOffset));
    co_yield StateMachine::NextFrame();
    const float border = dominion->GetBorderSide(x() <= 0.f ? Side::Left : Side::Right);
    // Despite the flag's name, coming near the border is enough. With the border at 40, a boss at
    // 51 is 11 away and counts as arrived.
    if (!_mover->movingToGoal() || std::abs(x() - border) < RealmRange) _hasReachedCenter = true;
    co_return;
  }

  // None is found when no monarch qualifies; it then walks on to the campfire at stalking pace.
  const Ref<Player> monarch = dominion->GetNearestUntransformedPlayer(x(), true);
  if (!monarch) {
    _mover->SetGoalNoSkein(campfire, _debuffMulitiplayer * walkSpeed);
    co_return;
  }
  // It stalks that monarch until it stands still by him, or he turns into something else.
  _mover->SetGoal(monarch->object(), _debuffMulitiplayer * walkSpeed, 0.f, Mover::OffsetMode::Distance);
  // The goal is looked at once a second. When the loop ends, Chase starts over and chooses a
  // monarch afresh.
  do co_yield StateMachine::WaitForSeconds(1.f);
  while (_mover->movingToGoal() && monarch && !monarch->IsTransformed());
}

StateMachine::Steps Boss::RetreatSteps() {
  AttackDone();
  _mover->Stop();
  Ref<Portal> portal;
  // The portal is looked up again each second, since it may fall while the boss is on its way. The
  // loop ends on arrival or when no portal is left on this side.
  while ((portal = Managers::Inst()->dominion->ClosestSpawnerOnSameSideOfCampfire(object())) &&
         std::abs(portal->x() - x()) > PortalReach) {
    _mover->SetGoalNoSkein(portal->x(), retreatSpeed);
    co_yield StateMachine::WaitForSeconds(1.f);
  }
  if (portal) {
    portal->OpenWithDelayedClose();
  } else {
    // With no portal to go through, it walks away from the campfire for a while before it
    // vanishes.
    _mover->SetSpeed(retreatSpeed, DirectionAwayFromCampfire());
    co_yield StateMachine::WaitForSeconds(WanderOffTime);
  }
  BeginVanishing();
  co_yield StateMachine::WaitForSeconds(VanishTime);
  Pool::DespawnOrDestroy(object());
}

// Bashing

bool Boss::CheckBash(bool checkCrownstealer) {
  // ShouldThrowStealer passes false, because there a target in reach is a reason to throw the
  // stealer.
  if (checkCrownstealer && CarriesStealer()) return false;
  const Ref<SceneObject> found = FirstLive(_bashScanner.GetAll());
  // The scanner may find a child's collider, so the Damageable is sought upward from it.
  const Ref<Damageable> target = found ? found->GetComponentInParent<Damageable>() : nullptr;
  return target && target->IsDamagedBy(DamageSource::Ogre);
}

StateMachine::Steps Boss::BashSteps() {
  ThrowPunch();
  co_yield StateMachine::WaitForSeconds(BashTiming.busy);
}

void Boss::ThrowPunch() {
  _mover->Pause(BashTiming.standStill);
  // Left and right fists take turns.
  _doLeftPunch = !_doLeftPunch;
  ShowPunch(_doLeftPunch);
  // The side goes out before the bash itself. In SetAnimation the side's message resets the bash
  // trigger, so in the other order it could wipe out the blow.
  _animSync->Send(APBashLeft, _doLeftPunch);
  PlayTrigger(APBash);
}

void Boss::ShowPunch(bool left) {
  _animator->SetBool(APBashLeft, left);
  PlayAt(left ? bashLeftSound : bashRightSound, position());
}

void Boss::OnAnimBashImpact() {
  ShakeCameraAt(position(), 0.5f);
  StrikeBox(*this, hitBox.min(), hitBox.max(), [this](Ref<Damageable> victim) {
    // Walls take their own damage value, and both values follow the current armour level.
    const bool isWall = victim->surface == DamageSurface::Structure;
    victim->ReceiveDamage(isWall ? wallHitDamage : hitDamage, object(), DamageSource::Ogre);
  });
}

// Throwing a catapult's boulder back

bool Boss::ShouldThrow() {
  const Ref<SceneObject> found = FirstLive(_boulderScanner.GetAll());
  const Ref<Boulder> boulder = found ? found->GetComponent<Boulder>() : nullptr;
  // The hand has to be less than 0.5 away: with the hand at 10, a boulder at 10.4 is taken and one
  // at 10.5 is not.
  if (!LiesFree(boulder) || std::abs(boulder->x() - hand->x()) >= BoulderReach) return false;
  // This condition has a side effect: it notes the boulder that ThrowSteps will pick up.
  _collidingBoulder = boulder;
  return true;
}

StateMachine::Steps Boss::ThrowSteps() {
  // The boulder is tested again because it may have vanished or been taken since the transition
  // was decided.
  if (!LiesFree(_collidingBoulder)) {
    _collidingBoulder = nullptr;
    _fsm.GoToState(State::Chase);
    co_return;
  }
  Pool::DespawnOrDestroy(_collidingBoulder->object(), HeldBoulderLifetime);
  _mover->Pause(ThrowTiming.standStill);
  PlayTrigger(APThrow);
  // From here on LiesFree is false for it, so no boss can pick it up a second time.
  _collidingBoulder->object()->SetParent(hand);
  _collidingBoulder->setLocalPosition({});
  _collidingBoulder->SetFake();
  co_yield StateMachine::WaitForSeconds(ThrowTiming.busy);
}

void Boss::OnAnimBoulderRelease() {
  PlayAt(throwSound, position());
  // The sound is for both sides, but only the host lets the boulder fly.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Taking it out of the field means that a repeated release, by the animation or by death,
  // launches nothing.
  const Ref<Boulder> boulder = std::exchange(_collidingBoulder, nullptr);
  if (!boulder || !boulder->activeInHierarchy()) return;
  // Thrown the way the boss faces: facing left with a force of 4 gives (-4, 5.2).
  boulder->Launch(Vector2(localScale().x, BoulderLift) * throwForce.Random(), object());
  boulder->object()->SetParent(Managers::Inst()->world->gameLayer);
  // The peer's boulder lies on the ground where the boss picked it up: only its flight brings it along.
  if (const Ref<NetworkSoftSimulator> mirror = boulder->GetComponent<NetworkSoftSimulator>()) {
    const Ref<Rigidbody> body = boulder->rigidbody();
    // These are read from the body, so they have to be sent after Launch.
    mirror->SendLaunch(body->velocity(), body->angularVelocity());
  }
}

// Vomiting trolls

bool Boss::ShouldPuke() {
  // The cooldown also holds back a vomit brought on by damage, which then comes as soon as the
  // time is up.
  if (Time::time() <= _nextPukeTime || CarriesStealer()) return false;
  return _pukeNow || std::ranges::any_of(_playerScanner.GetAll(), [](Ref<SceneObject> found) {
           const Ref<Player> monarch = found->GetComponent<Player>();
           return monarch && !monarch->IsTransformed();
         });
}

StateMachine::Steps Boss::PukeSteps() {
  // Runs as a task of its own, so that a driving player can start it without the state machine.
  StartTask(PukeTrolls());
  co_yield StateMachine::WaitForSeconds(RetchTime + PukeTiming.busy);
}

Task Boss::PukeTrolls() {
  _pukeNow = false;
  _isPuking = true;
  // The cooldown starts with the retch, not when the trolls appear half a second later.
  _nextPukeTime = Time::time() + (ShouldPlayerControl() ? playerPukeCooldown : pukeCooldown);
  _mover->Pause(PukeTiming.standStill);
  PlayTrigger(APPuke);
  PlayAt(pukeSound, position());
  co_yield Task::Seconds(RetchTime);

  for (int i = 0; i < pukeAmount && !Portal::DebugDisableSpawns; ++i) {
    Vector3 mouth = localPosition() + Vector3(localScale().x * pukeOffset.Random(), 0.f, 0.001f);
    // One that dies in its retch sinks through the ground as it goes; what it brings up still comes out on the ground.
    mouth.y = std::max(mouth.y, Util::GroundY);
    const Ref<Troll> troll = Pool::Spawn(trollPrefab, mouth, 0.f, parent());
    troll->retreatAtDawn = retreatAtDawn;
    troll->waveType = waveType;
    // Judged as each troll comes out, so a mask lost during the retch no longer makes them tough.
    if (CurrentLevel().hasMask) troll->MakeToughTroll();
  }
  // A driving player may bash again as soon as the trolls are out; the state machine's boss keeps
  // the flag for another second.
  if (!ShouldPlayerControl()) co_yield Task::Seconds(PukeTiming.busy);
  _isPuking = false;
}

// Throwing the stealer

bool Boss::ShouldThrowStealer() {
  if (!CarriesStealer()) return false;
  const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestUntransformedPlayer(x(), true);
  // Either something to strike in reach or a crowned monarch less than 5 away will do.
  return CheckBash(false) || (monarch && std::abs(monarch->x() - x()) < StealerThrowRange);
}

StateMachine::Steps Boss::ThrowStealerSteps() {
  _animator->SetTrigger(APThrowCrownstealer);
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) {
    _mover->Pause(StealerTiming.standStill);
    _animSync->Send(APThrowCrownstealer);
  }
  co_yield StateMachine::WaitForSeconds(StealerTiming.busy);
}

void Boss::InitCrownstealer() {
  // The throw's animation and the boss's death can both lead here. Hiding the carried one at the
  // end makes a second call do nothing.
  if (!NetworkBigBoss::HasWorldAuth() || !CarriesStealer()) return;
  // Sent ahead of the spawn, since the peer's WaitForCrownstealer has to be listening to the pool
  // before the real one arrives.
  _animSync->Send(APInitCrownstealer);
  const Ref<CrownStealer> stealer =
      Pool::Spawn(crownStealerPrefab, crownStealerVisualObject->position(), 0.f, Managers::Inst()->world->gameLayer);
  // Only the sideways scale is taken over, so the stealer faces as it did on the boss's back.
  stealer->setLocalScale({crownStealerVisualObject->worldScale().x, 1.f, 1.f});
  ShowStealer(false);
}

// A driving player, and the peer

void Boss::UpdateActionState(int direction, bool, bool, bool, bool) { Steer(direction, walkSpeed); }

void Boss::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  // The press is remembered until the key is released, because the choice between a bash and a
  // vomit is made then.
  _downKeyPressed |= payKeyDown;
  if (payKey) {
    // Stands in for a monarch in range, so ShouldPuke only has the cooldown and the stealer left
    // to object to. If the key stays down, the vomit comes in the first frame that allows it.
    _pukeNow = true;
    _pukeButtonTimer += Time::deltaTime();
    if (_pukeButtonTimer < pukeButtonHoldDuration || !ShouldPuke()) return;
    StartTask(PukeTrolls());
    _pukeButtonTimer = 0.f;
  } else if (std::exchange(_downKeyPressed, false)) {
    if (Time::time() > _nextBashTime && _pukeButtonTimer < TapTime && !_isPuking) {
      ThrowPunch();
      _nextBashTime = Time::time() + bashCooldown;
    } else {
      // A press that brings no bash ends here, and its wish to vomit must not outlive it.
      _pukeButtonTimer = 0.f;
      _pukeNow = false;
    }
  }
}

void Boss::SetAnimation(int animCode) {
  // The host has already played its own animation; this is the peer's side.
  if (NetworkBigBoss::HasWorldAuth()) return;
  if (animCode == APInitCrownstealer) {
    StartTask(WaitForCrownstealer());
    return;
  }
  // A trigger that was not yet used up would otherwise play after the new one.
  for (const int trigger : {APBash, APThrow, APPuke}) _animator->ResetTrigger(trigger);
  // Reads the flag that ThrowPunch sent along with this code; the other codes handled here read
  // nothing.
  if (animCode == APBashLeft) return ShowPunch(ByteBuffer::ReadBool());
  if (animCode == APPuke) PlayAt(pukeSound, position());
  _animator->SetTrigger(animCode);
}
