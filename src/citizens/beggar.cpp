/*
 * Runs a vagrant as a routine of states in which the waits also watch for something more pressing
 * and jump to it. A monarch's control, a baker's call, dropped coins and enemies compete there for
 * the next state. A coin raises the wallet's pickup event and a finished meal sets `_eatingState`;
 * both end in BecomePeasant, which replaces this object with a peasant from the pool. The camp and
 * the baker keep lists of their vagrants, so leaving either one also takes the vagrant off its
 * list.
 */
#include "citizens/beggar.h"

#include "buildings/castle/castle.h"
#include "citizens/baker.h"
#include "citizens/beggar_camp.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"

using Bearings::Realm;

REFLECT(Beggar, Component) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(coinSpotRange);
  FIELD(timeToCamp);
  FIELD(enemyScanInterval);
  FIELD(settler);
}

REFLECT(BeggarData) {
  FIELD(settler);
  FIELD(despawnOnLoad);
  FIELD(baker);
}

namespace {

constexpr int kStunned = Animator::StringToHash("Stunned");
constexpr int kEat = Animator::StringToHash("Eat");

constexpr float kEnemySpotRange = 5.f;
constexpr float kHesitationSeconds = 0.3f;
constexpr float kRestSeconds = 8.f;
// Stays below the five units within which a BeggarCamp counts vagrants, so one that rests at its
// idle spot is still counted.
constexpr float kCampRange = 4.f;
constexpr float kShuffleRange = 0.5f;
constexpr FloatRange kSettlerRange{0.5f, 1.5f};
constexpr float kCoinClaimSeconds = 10.f;
constexpr float kBakerySightRange = 7.f;  // From here it can tell which loaf is meant for it.
constexpr float kBakeryReach = 1.f;
constexpr float kMealSeconds = 4.f;

}  // namespace

struct Beggar::Behaviour : Routine::StateObject<Beggar> {
  // Filled by Interruption just before it answers GrabCoin, and read by that state.
  Ref<Coin> coin;

  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Section<&Behaviour::SetUp>()
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Idle>(State::Idle)
        .Section<&Behaviour::GrabCoin>(State::GrabCoin)
        .Section<&Behaviour::Duck>(State::Duck)
        .Section<&Behaviour::GoToBaker>(State::GoToBaker);
  }

  // The state that something more pressing calls for, or the present one.
  State Interruption() {
    const auto state = Routine::LatestGoto<State>();
    // From the start of the meal until the promotion nothing may draw it away, so the present
    // state stands for both Eating and Ate.
    if (self->_eatingState != EatingState::NotEating) return state;

    const bool isFree = state == State::Idle || state == State::GoToBaker;
    // Bread that is ready outranks the monarch: the vagrant then goes to the baker by itself.
    if ((isFree || state == State::Duck) && self->ShouldPlayerControl() && !self->ShouldCollectBread()) {
      return State::PlayerControl;
    }
    if (state == State::GoToBaker && !self->hasFoundBaker()) return State::Idle;
    if (state == State::Idle && self->hasFoundBaker()) return State::GoToBaker;
    // A coin outranks the walk to the baker. `_baker` stays set meanwhile, so after the coin the
    // vagrant passes through Idle and sets out for the loaf again.
    if (isFree && (coin = self->FindCoin())) return State::GrabCoin;
    return self->CanSeeEnemy() ? State::Duck : state;
  }

  Routine::Steps SetUp() {
    // A vagrant is slow: it acts one frame after whatever moved it to.
    Wait::setBasis([this](Wait wait) {
      // Races a state's own wait against Interruption and adds a frame to whichever ends first.
      // The states build their waits on this and need no checks of their own for coins or enemies.
      const Wait either = wait | [this] { return Interruption(); };
      return either + Wait::For().Updates(1);
    });
    co_yield Wait::ForUpdate;
  }

  Routine::Steps PlayerControl() {
    // A monarch takes it over from its crouch.
    if (self->_animator->GetBool(kStunned)) self->_animator.SetBool(kStunned, false);
    co_yield Wait::ForUpdate;
    if (self->ShouldCollectBread()) co_yield Routine::Goto(State::GoToBaker);
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Idle);
  }

  Routine::Steps Idle() {
    co_yield Wait::For().Seconds(kHesitationSeconds);
    // Chosen before the camp is joined, so a vagrant that joins now shuffles about where it is
    // once more and walks to the camp on its next round.
    const float spot = self->PickIdleSpot();
    self->JoinCampWhenTired();
    co_yield self->_mover->SetGoal(spot, self->walkSpeed);
    co_yield Wait::For().Seconds(kRestSeconds);
    co_yield Routine::Goto(State::Idle);
  }

  Routine::Steps GrabCoin() {
    // The coin was found at least a frame ago and may be gone by now. The pickup itself is not
    // handled here but arrives through the wallet's event.
    if (coin && coin->activeInHierarchy()) {
      coin->TryFriendlyClaim(self->object(), kCoinClaimSeconds);
      co_yield self->_mover->SetGoal(coin->x(), self->runSpeed);
    }
    co_yield Routine::Goto(State::Idle);
  }

  Routine::Steps Duck() {
    self->_mover->Stop();
    self->_animator.SetBool(kStunned, true);
    while (self->CanSeeEnemy()) co_yield Wait::For().Seconds(self->enemyScanInterval);
    // Not reached when a monarch takes over during the loop, which is why PlayerControl clears the
    // crouch as well.
    self->_animator.SetBool(kStunned, false);
    co_yield Routine::Goto(State::Idle);
  }

  Routine::Steps GoToBaker() {
    // A reference to the field and not a copy: ForgetBaker can empty it during a wait, so it is
    // tested again after each one.
    const Ref<Baker>& baker = self->_baker;
    do {
      // The first leg stops seven units short of the bakery, and the second heads for the loaf
      // dealt to this vagrant. The loaf's position is asked anew each round, since it depends on
      // who else is still on the baker's list.
      if (baker) co_yield self->_mover->SetGoal(baker->object(), self->runSpeed, kBakerySightRange);
      if (baker) co_yield self->_mover->SetGoal(baker->GetBreadPosition(self), self->runSpeed);
    } while (baker && Bearings::Distance(*self, *baker) > kBakeryReach);

    if (baker && baker->TryEatBread(self)) {
      self->_animator.Trigger(kEat);
      // Set before the wait, so that Interruption leaves the meal alone for its full four seconds.
      // OnUpdate acts on Ate.
      self->_eatingState = EatingState::Eating;
      co_yield Wait::For().Seconds(kMealSeconds);
      self->_eatingState = EatingState::Ate;
    }
    // Needed whether it ate or not: with `_baker` still set, Interruption would send it from Idle
    // straight back to the bakery.
    self->ForgetBaker();
    co_yield Routine::Goto(State::Idle);
  }
};

void Beggar::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _animator = UnitAnimator(object());
  _coinScanner = Scanner(object(), LayerMask::Of(Layers::Coins), coinSpotRange, 1.5f, 1.f);
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), kEnemySpotRange, 1.f, 6.f);
  _enemyScanner.SetExtraCondition([](Ref<SceneObject> enemy) { return !enemy->CompareTag(Tags::EnemySpawn); });
  // Its many racing transitions want more room than the declaration's five waits.
  behaviour = Skein::Create<Behaviour>(this, {.initWaitCap = 10});
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Beggar::OnEnable() {
  // One that comes back from the pool may still be marked Ate, and its first OnUpdate would
  // promote it at once.
  _eatingState = EatingState::NotEating;
  _idleStarted = Time::time();
  _character->wallet->OnPickupCoin.Subscribe(this, &Beggar::HandleOnPickupPlayerCoin);
  _enlistment.Enlist(object(), Stat::Beggars, Enlistment::Appeal::None);
  behaviour->Start({.resetIfStarted = true});
  Realm().AddBeggar(this);
}

void Beggar::OnDisable() {
  if (Bearings::HasRealm()) Realm().RemoveBeggar(this);
  _character->wallet->OnPickupCoin.UnsubscribeAll(this);
  // It is off the camp's list, and still remembers where it lived.
  if (camp) camp->RemoveBeggar(this);
  ForgetBaker();
  _enlistment.Discharge();
  behaviour->Stop();
  EndControl();
}

void Beggar::OnUpdate() {
  // The promotion despawns this object, and OnDisable then stops the routine, so it happens here
  // and not inside the routine's own section.
  if (_eatingState == EatingState::Ate) BecomePeasant();
}

// Only the coin counts in these statistics; a loaf reaches BecomePeasant through OnUpdate without
// them.
void Beggar::HandleOnPickupPlayerCoin() {
  Managers::Inst()->stats->Increment(Stat::CoinsSpent);
  Managers::Inst()->stats->Increment(Stat::TotalBeggarsUpgraded);
  BecomePeasant();
}

void Beggar::BecomePeasant() { _character->Promote(Tags::Peasant, TakeController()); }

Ref<Coin> Beggar::FindCoin() {
  // Takes the first coin that fits, without comparing distances.
  for (const Ref<SceneObject>& seen : _coinScanner.GetAll()) {
    const Ref<Coin> coin = seen->GetComponent<Coin>();
    if (coin && coin->droppedBy == DropType::Player && !coin->isGem && coin->CanBePickedUp(object())) return coin;
  }
  return nullptr;
}

bool Beggar::CanSeeEnemy() { return _enemyScanner.IsAny(); }

// Its camp

float Beggar::PickIdleSpot() const {
  if (camp) return camp->x() + Random::Range(-kCampRange, kCampRange);
  // Measured from where it stands now and not from a fixed home, so it can drift over time.
  if (!settler) return x() + Random::Range(-kShuffleRange, kShuffleRange);
  if (!Realm().castle) return x();
  // With the castle at 20, a settler stands between 18.5 and 19.5 or between 20.5 and 21.5.
  const float distance = kSettlerRange.Random();
  return Realm().castle->x() + (Random::Value() > 0.5f ? -distance : distance);
}

void Beggar::JoinCampWhenTired() {
  // The clock runs from enabling or loading. With `timeToCamp` at 50, one enabled at second 100
  // looks for a camp in its first idle round after 150, and tries again each round while there is
  // none.
  if (camp || settler || Time::time() - _idleStarted <= timeToCamp) return;
  camp = Realm().GetClosestBeggarCamp(x());
  if (camp) camp->AddBeggar(this);
}

void Beggar::LeaveCamp() {
  if (camp) std::exchange(camp, nullptr)->RemoveBeggar(this);
}

// The baker

void Beggar::ComeToBaker(Ref<Baker> baker) {
  LeaveCamp();
  // Only the link is set here; Interruption turns Idle into GoToBaker at its next check.
  _baker = baker;
}

void Beggar::ForgetBaker() {
  // The field is emptied before the call, and the baker erases by value, so a vagrant that is not
  // on its list does no harm.
  if (_baker) std::exchange(_baker, nullptr)->RemoveBeggar(this);
}

bool Beggar::ShouldCollectBread() const { return _baker && _baker->hasBread(); }

// A monarch in its shape

void Beggar::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  if (!isEating() && !ShouldCollectBread()) Steer(direction, startSprint, stopSprint, walkSpeed, runSpeed);
}

void Beggar::UpdatePayState(bool payKey, bool, bool) {
  if (isEating()) return;
  // Letting go of the key drops the baker, however it was set. Holding it looks for the bakery
  // until one is found and then keeps that one.
  if (!payKey) return ForgetBaker();
  if (_baker) return;
  if (const Ref<SceneObject> bakery = Scenes::FindWithTag(Tags::Baker)) _baker = bakery->GetComponent<Baker>();
}

// Saves and the peer

void Beggar::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  // A bite that is still pending would otherwise play after the crouch.
  if (animCode == kStunned) _animator->ResetTrigger(kEat);
  if (animCode == kStunned || animCode == kEat) _animator.ApplyReceived(animCode);
}

bool Beggar::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-registered already registered network component 'Beggar'!");
}

SavedRecord Beggar::RetrieveData() { return BeggarData{settler, DespawnOnLoad, _baker}; }

void Beggar::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BeggarData>();
  settler = data.settler;
  _baker = data.baker.GetComponent<Baker>();
  // The record holds only the vagrant's side of the link, so it enters itself in the baker's list
  // again. The order of loading becomes the order in which the loaves are dealt.
  if (_baker) _baker->AddBeggar(this);
  _character->wallet->setCoins(0);
  // The camp is not part of the record. One without a camp waits the full `timeToCamp` from now
  // before it joins the nearest.
  _idleStarted = Time::time();
  if (data.despawnOnLoad) DespawnAfterLoad();
}
