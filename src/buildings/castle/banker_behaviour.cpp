// The banker's day: he wanders by the castle, gathers the coins that monarchs drop, carries them in, pays a monarch
// who waits beside him, and hides indoors at night.

#include "buildings/castle/banker.h"
#include "buildings/castle/castle.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "engine/physics/collider.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_holder.h"

namespace {

constexpr float kIdlePause = 10.f;
constexpr float kClaimSeconds = 20.f;
constexpr float kCoinInterval = 0.2f;
constexpr float kDoorOpenPause = 0.2f;
constexpr float kDropOffStep = 0.5f;  ///< He stands this far beyond the door while he carries coins in.
// Only y and z are used; the x of a coin's flight comes from the campfire and the door offset.
constexpr Vector3 kStashMouth{0.f, 1.5f, 2.f};
constexpr float kPayoutPause = 0.3f;
constexpr float kPayoutInterval = 0.15f;
constexpr FloatRange kPayoutThrow{1.1f, 2.1f};
constexpr float kPayoutUpward = 2.5f;
constexpr float kPayoutNobodySeconds = 0.4f;
constexpr float kEmergePause = 1.f;
constexpr float kPayoutCheckSeconds = 1.f;

float CampfireX() { return Bearings::Realm().campfirePosition; }

// The mover is taken by value so that the coroutine keeps its own reference across frames. It
// finishes at once when the mover has no goal under way.
StateMachine::Steps UntilArrived(Ref<Mover> mover) {
  while (mover->movingToGoal()) co_yield StateMachine::NextFrame();
}

}  // namespace

void Banker::BuildStateMachine() {
  _fsm = StateMachine(State::Idle, this);
  _fsm.AddState(State::Idle, &Banker::Idle, State::Idle);
  _fsm.AddState(State::GrabCoin, &Banker::GrabCoin, State::Idle);
  // Hide is registered without a state in third place, unlike the others: he stays indoors until
  // ShouldEmerge lets him out.
  _fsm.AddState(State::Hide, &Banker::Hide, std::nullopt, false);
  _fsm.AddState(State::Emerge, &Banker::Emerge, State::Idle);
  _fsm.AddState(State::DropOff, &Banker::DropOff, State::Idle);
  _fsm.AddState(State::Payout, &Banker::Payout, State::Idle, false);

  _fsm.AddTransition(StateMachine::AnyState, &Banker::ShouldHide, State::Hide);
  _fsm.AddTransition(State::Idle, &Banker::ShouldDropOff, State::DropOff);
  _fsm.AddTransition(State::Idle, &Banker::ShouldGrabCoin, State::GrabCoin);
  _fsm.AddTransition(State::Idle, &Banker::ShouldPayout, State::Payout);
  _fsm.AddTransition(State::Hide, &Banker::ShouldEmerge, State::Emerge);
  // Lets him run from one coin straight to the next. ShouldGrabCoin is false whenever
  // ShouldDropOff is true, so these two tests cannot both pass, whichever is tried first.
  _fsm.AddTransition(State::GrabCoin, &Banker::ShouldGrabCoin, State::GrabCoin, false);
  _fsm.AddTransition(State::GrabCoin, &Banker::ShouldDropOff, State::DropOff, false);
  _fsm.AddTransition(State::DropOff, &Banker::ShouldGrabCoin, State::GrabCoin, false);
}

// ---- When

bool Banker::ShouldHide() const {
  const Dominion& realm = Bearings::Realm();
  if (!realm.isSafe()) return true;
  const int biome = BiomeHolder::Inst() ? BiomeHolder::Inst()->BiomeIndex() : -1;
  // Without a biome, or with one beyond the configured list, daylight alone decides.
  if (biome < 0 || biome >= std::ssize(operatingHoursPerBiome)) return !realm.isDaytime;
  const FloatRange hours = operatingHoursPerBiome[biome];
  const float now = Managers::Inst()->director->currentTime();
  // Both ends count as open hours: with 6 to 20 he is still out at exactly 20 and hides just
  // after. The range cannot run past midnight, since a min above max makes this true at every
  // hour.
  return now > hours.max || now < hours.min;
}

bool Banker::ShouldEmerge() const {
  const Dominion& realm = Bearings::Realm();
  if (!realm.isSafe()) return false;
  const int biome = BiomeHolder::Inst() ? BiomeHolder::Inst()->BiomeIndex() : -1;
  if (biome < 0 || biome >= std::ssize(operatingHoursPerBiome)) return true;
  const FloatRange hours = operatingHoursPerBiome[biome];
  const float now = Managers::Inst()->director->currentTime();
  return hours.min <= now && now <= hours.max;
}

bool Banker::ShouldDropOff() const {
  // Compares without rounding, so with a target of 0.5 and a purse for 9 the threshold is 4.5 and
  // he carries his coins in from the fifth.
  return static_cast<float>(_wallet->coins()) >= coinGatherTargetPercentage * static_cast<float>(_wallet->maxCoins);
}

// This test has effects: each call that gets past the drop-off check drops the old target and
// claims coins anew. Checking the purse first keeps him from reserving coins that he would leave
// lying while he walks to the door.
bool Banker::ShouldGrabCoin() {
  if (ShouldDropOff()) return false;
  ClaimCoins();
  return bool(_targetCoin);
}

// Reserves every coin in range that passes the tests, not just one, and heads for the last one
// claimed. With none left, _targetCoin stays null and ShouldGrabCoin fails.
void Banker::ClaimCoins() {
  _targetCoin = nullptr;
  for (const Ref<SceneObject>& found : _coinScanner.GetAll()) {
    const Ref<Coin> coin = found ? found->GetComponent<Coin>() : nullptr;
    if (!coin || !coin->isActiveAndEnabled() || coin->droppedBy != DropType::Player || coin->isGem) continue;
    // The claim comes last in the condition because it changes the coin; a coin refused by an
    // earlier test must not be reserved.
    if (!coin->CanBePickedUp(object()) || !coin->TryFriendlyClaim(object(), kClaimSeconds)) continue;
    _targetCoin = coin;
    coin->setPickUpPolicy(PickUpPolicy::OnlyClaimer);
  }
}

// ---- The states

StateMachine::Steps Banker::Idle() {
  if (!IsWalletFull()) _wallet->canGrabCoins = true;
  _mover->Stop();
  co_yield StateMachine::WaitForSeconds(kIdlePause);
  // Each stroll is drawn afresh around the campfire rather than from where he stands, so he cannot
  // drift away over time.
  _mover->SetGoalNoSkein(CampfireX() + Random::Range(-wanderRange, wanderRange), walkSpeed);
  co_yield UntilArrived(_mover);
}

StateMachine::Steps Banker::GrabCoin() {
  // A payout that was triggered just before he ran off would otherwise start when he is idle
  // again, with the monarch perhaps gone.
  _triggerPayout = false;
  if (_targetCoin) _mover->SetGoalNoSkein(_targetCoin->x(), runSpeed);
  if (IsWalletFull()) _canPayout = false;
  co_yield UntilArrived(_mover);
}

StateMachine::Steps Banker::Hide() {
  _mover->SetGoalNoSkein(CampfireX() + OpenDoorCenter, runSpeed);
  _wallet->canGrabCoins = false;
  co_yield UntilArrived(_mover);
  // Coins still in his purse join the stash in one go, without the flights and pauses of DropOff.
  // The purse is emptied right after, so they are not counted twice, and the heap shows them when
  // the door next opens.
  _stashedCoins += _wallet->coins();
  _wallet->setCoins(0);
  _mover->SetDirection(-1);
  // The client plays the fade from this message, since his state machine does not run there.
  SendHideState(true);
  StartTask(FadeOut(), "FadeOut");
  _mover->Stop();
}

StateMachine::Steps Banker::Emerge() {
  // Puts him exactly in the doorway before he is visible, both here and, through the position, for
  // whoever watches.
  setX(CampfireX() + OpenDoorCenter);
  SendHideState(false);
  // Waiting on the task holds him still until the door has opened and his fade has begun.
  const TaskHandle fadeIn = StartTask(FadeIn(), "FadeIn");
  while (fadeIn) co_yield StateMachine::NextFrame();
  _mover->SetSpeed(walkSpeed, 1);
  co_yield StateMachine::WaitForSeconds(kEmergePause);
}

StateMachine::Steps Banker::DropOff() {
  // No payout may be armed while coins are on their way; the flag returns once the whole purse is
  // in.
  _canPayout = false;
  _triggerPayout = false;
  // He stops at 0.3 + 0.5 = 0.8 from the campfire, while the coins fly back to the doorway at 0.3.
  _mover->SetGoalNoSkein(CampfireX() + OpenDoorCenter + kDropOffStep, runSpeed);
  co_yield UntilArrived(_mover);
  OpenCastleDoor();
  co_yield StateMachine::WaitForSeconds(kDoorOpenPause);

  Sounds::PlayAt(dropoffSound, *this);
  // The number is read once, so this visit moves only the coins he arrived with. Stash and heap
  // grow coin by coin, and five coins take about a second.
  for (int coins = _wallet->coins(); coins > 0; --coins) {
    _wallet->MoveCoin(Vector3(CampfireX() + OpenDoorCenter, kStashMouth.y, kStashMouth.z), true, false);
    ++_stashedCoins;
    ShowStash();
    co_yield StateMachine::WaitForSeconds(kCoinInterval);
  }
  Stats& stats = *Managers::Inst()->stats;
  stats.SetMax(Stat::BiggestStash, static_cast<float>(_stashedCoins));
  // Counted in autumn, as the winter's stash.
  if (Managers::Inst()->director->CurrentSeason() == Season::Autumn)
    stats.SetMax(Stat::BiggestWinterStash, static_cast<float>(_stashedCoins));
  _wallet->canGrabCoins = true;
  _canPayout = true;
  stats.SetStat(Stat::CoinsInBank, static_cast<float>(_stashedCoins));
}

StateMachine::Steps Banker::Payout() {
  _triggerPayout = false;
  const Ref<Player> monarch = Bearings::Realm().GetNearestPlayer(x(), true);
  if (!monarch) co_return;
  // The portion is rounded up and his purse is added whole, then the monarch's limit cuts it. With
  // a stash of 10, a portion of 0.333 and 2 coins in his purse, 4 + 2 = 6 are due; a monarch
  // holding 27 of 30 gets 3.
  const int due = Mathf::CeilToInt(payoutPortion * static_cast<float>(_stashedCoins)) + _wallet->coins();
  const int coins = std::min(due, playerMaxCoins - monarch->coins());
  if (coins <= 0) co_return;

  _mover->Stop();
  co_yield StateMachine::WaitForSeconds(kPayoutPause);
  Sounds::PlayAt(payoutSound, *this);
  // The interval runs from the start of the throwing, not from its end.
  _lastPayout = Time::time();
  for (int left = coins; left > 0; --left) {
    // His purse pays first and the stash covers the rest: of 3 coins with 2 in the purse, only the
    // last lowers the stash and the heap.
    if (_wallet->coins() > 0) {
      _wallet->setCoins(_wallet->coins() - 1);
    } else {
      --_stashedCoins;
      ShowStash();
    }
    if (monarch) ThrowCoinTo(monarch);
    co_yield StateMachine::WaitForSeconds(kPayoutInterval);
  }
}

void Banker::ThrowCoinTo(Ref<Player> monarch) {
  const Ref<Coin> coin = Pool::Spawn(Managers::Inst()->holder->coinPrefab, position());
  if (!coin) return;
  const float towards = Mathf::Sign(monarch->localPosition().x - localPosition().x);
  // Sign gives the direction and the random range the strength, so each coin flies towards the
  // monarch but lands a little differently.
  const float sideways = towards * kPayoutThrow.Random();
  coin->nobodyCooldown = kPayoutNobodySeconds;
  coin->Drop(object(), {sideways, kPayoutUpward}, Vector2(_wallet->mouthPosition), PickUpPolicy::Nobody, true);
}

// ---- A monarch who waits beside him

bool Banker::IsReadyToPay(Ref<Player> monarch) const {
  // Needs the Idle state, so it cannot hold once he has left to gather, hide or pay.
  return currentState() == State::Idle && _canPayout && Time::time() - _lastPayout > payoutInterval && monarch &&
         monarch->CanInteractWithWorld() && monarch->IsStationary();
}

void Banker::OnTriggerStay(Ref<Collider> other) {
  // The running wait doubles as a lock: contact is reported again and again, and each report would
  // otherwise start another wait.
  if (!enabled() || _waitToPayout) return;
  const Ref<Player> monarch = Bearings::Realm().GetNearestPlayer(x(), true);
  if (!IsReadyToPay(monarch)) return;
  const Ref<SceneObject> touching = other->object();
  // The collider may belong to the monarch or to something attached beneath him; anyone else's
  // touch does not count.
  if (touching != monarch->object() && !touching->IsChildOf(monarch->object())) return;
  _waitToPayout = StartTask(WaitToPayout(monarch, _wallet->coins()), "WaitToPayout");
}

Task Banker::WaitToPayout(Ref<Player> monarch, int coinsInWallet) {
  co_yield Task::Seconds(kPayoutCheckSeconds);
  const Ref<Player> nearest = Bearings::Realm().GetNearestPlayer(x(), true);
  // Everything is tested again after the second has passed. A changed purse cancels too, so a
  // monarch who is dropping coins for him is not paid in the middle of it.
  if (nearest == monarch && IsReadyToPay(monarch) && _wallet->coins() == coinsInWallet) _triggerPayout = true;
  // Cleared whether or not he will pay, or OnTriggerStay could never start another wait.
  _waitToPayout = nullptr;
}
