/*
 * Runs a peasant as a state machine: SelectState picks a state from the unit's situation, and the
 * Behaviour section of that name acts it out, be it loitering, fetching a tool, fleeing or lying
 * stunned. A stun is carried by _stunState across several methods: Stun sets Flying, OnFixedUpdate
 * turns that into OnGround at touchdown, and LieStunned waits for this before EndStun gives back
 * what Stun took away. The components are gathered once in OnCreate, while OnEnable starts the
 * behaviour afresh.
 */
#include "citizens/peasant.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/tool_errand.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/random_x.h"
#include "economy/shops/shop_planner.h"
#include "enemies/portals/portal.h"
#include "net/network_big_boss.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/wallet/wallet.h"

using Bearings::Realm;

REFLECT(Peasant, Component) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(toolSpotRange);
  FIELD(globalScanInterval);
  FIELD(toolWanderOffset);
  FIELD(fleeRange);
  FIELD(fleeRangeOutsideDominion);
}

namespace {

constexpr int kBump = Animator::StringToHash("Bump");
constexpr int kGround = Animator::StringToHash("Ground");
constexpr int kGetUp = Animator::StringToHash("Get Up");

const std::array<std::string, 7> toolsToPickup = {
    Tags::Pike, Tags::Hammer, Tags::Bow, Tags::Katana, Tags::Scythe, Tags::Shield, Tags::StableKeeperTool};

constexpr FloatRange kStunSeconds{1.1f, 3.f};
constexpr FloatRange kStunLuck{0.5f, 2.f};  // Added to the damage, in seconds.
constexpr int kFallDamage = 10;             // Enough for the longest stun.
constexpr float kGetUpSeconds = 1.f;
constexpr FloatRange kFleeSeconds{4.f, 6.f};
constexpr float kShopLoiterRange = 1.5f;
constexpr int kMinLoiterSeconds = 8, kMaxLoiterSeconds = 19;  // the latter left out

}  // namespace

struct Peasant::Behaviour : Routine::StateObject<Peasant> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Idling>(State::Idling)
        .Section<&Behaviour::GrabbingTool>(State::GrabbingTool)
        .Section<&Behaviour::Fleeing>(State::Fleeing)
        .Section<&Behaviour::Stunned>(State::Stunned)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_return;
  }

  Routine::Steps Idling() {
    co_yield self->Loiter(self->fleeRange);
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps GrabbingTool() { co_yield self->FetchTool({0.5f, 1.f}); }

  Routine::Steps Fleeing() {
    // The direction is worked out once, at the start of the flight, and not corrected during the 4
    // to 6 seconds that follow.
    self->_mover->SetSpeed(self->runSpeed, Bearings::TowardsCampfire(self->x()));
    co_yield Wait::For().Seconds(kFleeSeconds.Random());
  }

  Routine::Steps Stunned() {
    co_yield self->LieStunned();
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Fleeing);
  }

  Routine::Steps Inert() { co_return; }
};

ISkein<> Peasant::CreateBehaviour() { return Skein::Create<Behaviour>(this); }

void Peasant::OnCreate() {
  _mover = GetComponent<Mover>();
  _character = GetComponent<Character>();
  _damageable = GetComponent<Damageable>();
  _animator = UnitAnimator(object());
  // Read before any stun can switch it off, because EndStun restores this value. Read during a
  // stun, it would keep the peasant from coins for good.
  _originallyGrabsCoins = GetComponent<Wallet>()->canGrabCoins;
  // So that a crowd does not all look in the same frame.
  globalScanInterval *= Random::Range(0.8f, 1.2f);
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), fleeRangeOutsideDominion, 2.f, 6.f);
  behaviour = CreateBehaviour();
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Peasant::OnEnable() {
  _enlistment.Enlist(object(), Stat::Peasants, Enlistment::Appeal::Low);
  _toolSearch.Reset();
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  _character->OnReleased.Subscribe(this, &Peasant::HandleOnReleased);
  // A peasant disabled in the middle of a stun would otherwise come back invulnerable and unable
  // to take coins. It must precede the start of the behaviour, since SelectState reads _stunState.
  EndStun();
  behaviour->Start({.resetIfStarted = true});
}

void Peasant::OnDisable() {
  _character->OnReleased.UnsubscribeAll(this);
  _enlistment.Discharge();
  behaviour->Stop();
}

// The order is the order of precedence: a held or stunned peasant looks for neither tools nor
// enemies, and a tool in reach wins over flight. Asking is not free of effects, because
// ShouldGrabTool may claim a new tool.
Peasant::State Peasant::SelectState() {
  if (_character->inert || !activeInHierarchy()) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  if (_stunState != StunState::None) return State::Stunned;
  if (ShouldGrabTool()) return State::GrabbingTool;
  return ShouldFlee() ? State::Fleeing : State::Idling;
}

bool Peasant::ShouldFlee() {
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  if (!enemy) return false;
  // The scanner was set up with fleeRangeOutsideDominion, so within the walls its find still has
  // to pass the test against fleeRange.
  const float range = Bearings::IsBeyondWalls(x()) ? fleeRangeOutsideDominion : fleeRange;
  if (Bearings::Distance(*this, *enemy) >= range) return false;

  const bool isLeftNearer = std::abs(Bearings::WallX(Side::Left) - x()) < std::abs(Bearings::WallX(Side::Right) - x());
  const Side side = isLeftNearer ? Side::Left : Side::Right;
  // With the right wall at 40, an enemy at 35 gives -5 and is inside. With the left wall at -40,
  // an enemy at -35 gives 5 times -1, again -5.
  const bool hasBrokenIn = (enemy->x() - Bearings::WallX(side)) * Sign(side) < 0.f;
  if (hasBrokenIn) return std::abs(x() - Realm().campfirePosition) < range;

  const Ref<Portal> portal = enemy->GetComponent<Portal>();
  // The closest enemy can itself be a portal. One that is not open scares nobody; any enemy
  // without a Portal does.
  return !portal || portal->state == Portal::State::Open;
}

Routine::Steps Peasant::Loiter(float borderMargin) {
  co_yield Wait::ForUpdate;
  float spot = 0.f;
  // A realm without a planner has no shops to hang about.
  const Ref<ShopPlanner> planner = Managers::Inst()->shopPlanner;
  if (!planner || planner->shops().empty()) {
    // Walls at -40 and 40 with a margin of 5 give a spot from -35 to 35.
    spot = Random::Range(Bearings::WallX(Side::Left) + borderMargin, Bearings::WallX(Side::Right) - borderMargin);
  } else {
    spot = RandomX::RandomElement(planner->shops())->x();
    spot += Random::Range(-kShopLoiterRange, kShopLoiterRange);
  }

  _mover->SetGoalNoSkein(spot, walkSpeed);
  while (_mover->movingToGoal()) {
    // Checked anew each second, because the way may cross a wall: the peasant runs outside and
    // slows to a walk once within.
    _mover->SetGoalSpeed(Realm().IsWithinWalls(x()) ? walkSpeed : runSpeed);
    co_yield Wait::For().Seconds(1.f);
  }
  // The pause is a whole number of seconds from 8 to 18.
  co_yield Wait::For().Seconds(static_cast<float>(Random::Range(kMinLoiterSeconds, kMaxLoiterSeconds)));
}

// Tools

ToolSearch::Wish Peasant::ToolWish() const { return {toolsToPickup, toolSpotRange, _enemyScanner.range}; }

bool Peasant::ShouldGrabTool() {
  return _toolSearch.Poll(object(), globalScanInterval, [this] { return ToolWish(); });
}

// Ends without a jump only when the peasant has reached the tool and not got it.
Routine::Steps Peasant::FetchTool(FloatRange pauseWhenLost) {
  const ToolErrand errand{*_mover, walkSpeed, runSpeed, {toolWanderOffset.y, toolWanderOffset.x}, pauseWhenLost};
  ToolErrand::Outcome outcome{};
  co_yield errand.Run(_toolSearch, [this] { return ToolWish(); }, outcome);
  if (outcome == ToolErrand::Outcome::TryAgain) co_yield Routine::Goto(State::GrabbingTool);
  if (outcome == ToolErrand::Outcome::NoTool) co_yield Routine::Goto(State::Idling);
}

void Peasant::OnTriggerStay(Ref<Collider> other) {
  // A tool touched during a stun or while held is passed over, not lost: if the contact lasts, a
  // later call can still pick it up.
  if (!isActiveAndEnabled() || _stunState != StunState::None || _character->grabbed()) return;
  const Ref<DroppableTool> tool = ToolSearch::ToolAt(other);
  if (tool && std::ranges::count(toolsToPickup, tool->tag()) > 0) HandleToolPickup(tool);
}

void Peasant::HandleToolPickup(Ref<DroppableTool> tool) { _character->TakeUp(tool); }

// Being knocked down

void Peasant::Stun(int damageMultiplier) {
  // A multiplier of 1 gives 1.5 to 3 seconds. With 0 the sum is 0.5 to 2, and the lower limit
  // lifts it to at least 1.1.
  _stunTimeout =
      Mathf::Clamp(kStunLuck.Random() + static_cast<float>(damageMultiplier), kStunSeconds.min, kStunSeconds.max);
  _stunState = StunState::Flying;
  _mover->Pause(_stunTimeout);
  _damageable->invulnerable = true;
  _character->wallet->canGrabCoins = false;
  // A trigger left over from an earlier stun could otherwise end the new fall too soon.
  _animator.ResetTriggers({kGround, kGetUp});
  _animator.Trigger(kBump);
}

void Peasant::HandleOnReleased() { Stun(kFallDamage); }

void Peasant::OnFixedUpdate() {
  // Only the Flying state gets past this line, so the landing is triggered once per stun.
  if (_stunState != StunState::Flying || !_character->IsTouchingGround()) return;
  _stunState = StunState::OnGround;
  _animator.Trigger(kGround);
}

Routine::Steps Peasant::LieStunned() {
  // The second for getting up is part of the timeout: 3 seconds are 2 lying and 1 rising, and 1.1
  // are 0.1 and 1. A peasant still in the air after the first wait stays stunned until it lands,
  // so the stun can outlast its timeout.
  co_yield Wait::For().Seconds(std::max(_stunTimeout - kGetUpSeconds, 0.1f));
  while (_stunState != StunState::OnGround) co_yield Wait::ForUpdate;
  _animator.Trigger(kGetUp);
  co_yield Wait::For().Seconds(kGetUpSeconds);
  EndStun();
}

// Also called from OnEnable, where no stun need have happened, so it must do no harm to a peasant
// that is well.
void Peasant::EndStun() {
  _stunState = StunState::None;
  _damageable->invulnerable = false;
  _character->wallet->canGrabCoins = _originallyGrabsCoins;
}

void Peasant::SetAnimation(int animCode) {
  // The peer with authority has already set these triggers on its own animator when it sent them.
  // The resets below are needed because ResetTriggers is not mirrored.
  if (NetworkBigBoss::HasWorldAuth()) return;
  // Each of the three moments clears the other two.
  if (animCode == kBump) _animator.ResetTriggers({kGround, kGetUp});
  if (animCode == kGround) _animator.ResetTriggers({kGetUp, kBump});
  if (animCode == kGetUp) _animator.ResetTriggers({kGround, kBump});
  _animator.ApplyReceived(animCode);
}
