/*
 * Runs the merchant's round as a state machine whose states are coroutines. He brings a load to
 * the campfire, holds it until a monarch is near, throws it down coin by coin, and then stands on
 * a free spot to be paid. A trip to his house for new goods leads back to the campfire. Without a
 * house he leaves for good, and the dominion records it so that no successor is spawned. The load
 * is set on the way to the campfire and used up in the payout, so those two states depend on their
 * order.
 */
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/merchant/merchant.h"
#include "economy/merchant/merchant_spawner.h"
#include "economy/merchant/mule.h"
#include "engine/animation/animator.h"
#include "engine/fields/reflect.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "units/effects.h"
#include "world/level/level_config.h"

namespace {

constexpr float WalkCheck = 1.f;
constexpr float MuleWait = 5.f;
constexpr float MonarchCheck = 0.5f;
constexpr float PayoutPause = 0.7f;
constexpr float CoinInterval = 0.1f;
constexpr float SpotRecheck = 10.f;
constexpr float HaltCheck = 2.f;
constexpr float FadeSeconds = 1.f;
constexpr float DestroyDelay = 1.1f;

const int AP_Payout = Animator::StringToHash("OnPayout");

Dominion& Realm() { return *Managers::Inst()->dominion; }

// Asks before it waits, so a mover that already stands costs no time. Arrival may be noticed up to
// checkInterval seconds late.
StateMachine::Steps UntilArrived(Ref<Mover> mover, float checkInterval) {
  while (mover->movingToGoal()) co_yield StateMachine::WaitForSeconds(checkInterval);
}

}  // namespace

void Merchant::BuildStateMachine() {
  _fsm = StateMachine(State::GoToCastle, this);
  _fsm.AddState(State::GoToCastle, &Merchant::GoToCastle, State::ReadyToDrop);
  _fsm.AddState(State::Halt, &Merchant::Halt, State::WaitForPayment);
  // This state has no follow-up and its loop never ends, so he gets out of it only when something
  // else changes the state.
  _fsm.AddState(State::WaitForPayment, &Merchant::WaitForPayment);
  _fsm.AddState(State::GoToSpawner, &Merchant::GoToSpawner, State::GoToCastle);
  _fsm.AddState(State::ReadyToDrop, &Merchant::ReadyToDrop, State::WaitForPayment);
  _fsm.AddState(State::Leave, &Merchant::Leave, std::nullopt, false);
  _fsm.AddTransition(State::WaitForPayment, &Merchant::ShouldLeave, State::Leave, true);
  _fsm.AddTransition(State::WaitForPayment, &Merchant::ShouldHalt, State::Halt, true);
}

StateMachine::Steps Merchant::GoToCastle() {
  const float multiplier = Managers::Inst()->game->currentLevelConfig->incomeMultiplier;
  // Set afresh on each trip, because the payout counts it down past zero. With 8 coins and a
  // multiplier of 1.5 he carries 12.
  _cargo = Mathf::RoundToInt(float(numCoins) * multiplier);
  SetBurden(true);
  _mover->SetGoalNoSkein(Realm().campfirePosition + float(Sign(_side)), walkSpeed);
  co_yield UntilArrived(_mover, WalkCheck);
  while (IsMuleLagging()) co_yield StateMachine::WaitForSeconds(MuleWait);
}

// The first thing that the scanner sees decides. On the monarchs' layer it may be the monarch or the steed under him,
// who stands for his rider; an unridden steed is nobody.
bool Merchant::IsMonarchReadyForPayout() {
  const Ref<SceneObject> seen = _playerScanner.GetAny();
  Ref<Player> monarch = seen ? seen->GetComponent<Player>() : nullptr;
  if (const Ref<Steed> steed = !monarch && seen ? seen->GetComponent<Steed>() : nullptr) monarch = steed->rider;
  return monarch && monarch->CanInteractWithWorld();
}

StateMachine::Steps Merchant::ReadyToDrop() {
  while (!IsMonarchReadyForPayout()) co_yield StateMachine::WaitForSeconds(MonarchCheck);
  _mover->Stop();
  _animator->SetTrigger(AP_Payout);
  if (NetworkBigBoss::HasClientCaughtUp()) _animSync->Send(AP_Payout);
  PlayPayoutSound();
  co_yield StateMachine::WaitForSeconds(PayoutPause);
  PlayAt(dropSound, position());
  // A load of 3 drops three coins and leaves -1 behind. A load of zero drops none, though the
  // animation and sounds have played.
  while (_cargo-- > 0) {
    DropCoin();
    co_yield StateMachine::WaitForSeconds(CoinInterval);
  }
}

// Tries his own place first, then alternates sides at growing distance. With a pay distance of 1
// and a search distance of 2 the offsets are 0, -0.5, 1 and -1.5; the next, 2, reaches the limit
// and ends the search with nothing.
std::optional<float> Merchant::FindFreeSpotOffset() const {
  if (maxFreeSpotSearchDistance <= 0.f) return std::nullopt;
  const float step = 0.5f * playerPayDistance;
  // A zero step would keep the offset at zero and the loop below would never end.
  if (step <= 0.f) return IsSpotFree(x()) ? std::optional(0.f) : std::nullopt;
  for (int i = 0;; ++i) {
    const float offset = (i % 2 == 0 ? 1.f : -1.f) * float(i) * step;
    if (std::abs(offset) >= maxFreeSpotSearchDistance) return std::nullopt;
    if (IsSpotFree(x() + offset)) return offset;
  }
}

StateMachine::Steps Merchant::WaitForPayment() {
  SetBurden(false);
  while (true) {
    // Stays false while he searches or walks. If he already stands well, it is set again before
    // the next yield.
    _foundPayableSpot = false;
    if (const std::optional<float> offset = FindFreeSpotOffset()) {
      if (*offset != 0.f) {
        _mover->SetGoalNoSkein(x() + *offset, walkSpeed);
        co_yield UntilArrived(_mover, 0.f);
      }
      _foundPayableSpot = true;
      co_yield StateMachine::WaitForSeconds(SpotRecheck);
    } else {
      // No room here, so he moves on by half the search distance and looks again from there.
      _mover->SetGoalNoSkein(x() + maxFreeSpotSearchDistance * float(Sign(_side)) * 0.5f, walkSpeed);
      co_yield UntilArrived(_mover, WalkCheck);
    }
  }
}

StateMachine::Steps Merchant::Halt() {
  _mover->Stop();
  SendCanPay();
  while (ShouldHalt()) co_yield StateMachine::WaitForSeconds(HaltCheck);
}

StateMachine::Steps Merchant::GoToSpawner() {
  if (!_spawner) _spawner = Scenes::FindComponent<MerchantSpawner>();
  if (!_spawner) {
    _fsm.GoToState(State::Leave);
    co_return;
  }
  _mover->SetGoal(_spawner->object(), walkSpeed);
  co_yield UntilArrived(_mover, 0.f);
  // Two in-game hours at 10 seconds each would keep him 20 seconds.
  co_yield StateMachine::WaitForSeconds(supplyTimeInHours * Managers::Inst()->director->secondsPerInGameHour);
  while (IsMuleLagging()) co_yield StateMachine::WaitForSeconds(MuleWait);
}

StateMachine::Steps Merchant::Leave() {
  _mover->SetGoalNoSkein(Realm().closestForest[_side], walkSpeed);
  co_yield UntilArrived(_mover, 0.f);
  // Keeps him walking the same way while he fades, instead of standing still at the forest's edge.
  _mover->SetSpeed(walkSpeed, _mover->GetDirection());
  _spriteFX->FadeOut(FadeSeconds);
  if (_mule) _mule->FadeOut(FadeSeconds);
  _isLeaving = true;
  Realm().merchantSpawnState = SpawnState::Despawned;
  if (NetworkBigBoss::HasClientCaughtUp()) _destroyNowCall.Send();
  // A tenth of a second longer than the fade, so that he is gone from sight before he is
  // destroyed.
  Destroy(object(), DestroyDelay);
}

ENUM_NAMES(Merchant::State, GoToCastle, WaitForPayment, GoToSpawner, Halt, ReadyToDrop, Leave);
