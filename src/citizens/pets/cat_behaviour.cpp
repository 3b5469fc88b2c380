/*
 * Runs the cat's life as a state machine whose states are coroutines, some of which the Should
 * conditions can cut short. Following a cat cart can end with a farmhouse adopting the cat; from
 * then on farmHouse steers it into FarmCat, which picks one pastime per visit. The monarch, the
 * coin and the cooldown times sit in fields, because a coroutine's locals are lost when its state
 * is left. OnChangeState clears up what the old state leaves behind.
 */
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "citizens/pets/cat.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/random_x.h"
#include "common/units/scanner.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "units/droppables/coin.h"
#include "world/nature/forest.h"

using Bearings::Realm;

namespace {

constexpr float kScanHeight = 0.5f;
constexpr float kFearRangeAhead = 10.f, kFearRangeBehind = 8.f;
constexpr float kCampfireRange = 3.f;

constexpr float kRoamDelay = 1.5f;
constexpr float kRoamRange = 10.f;
constexpr float kMinForestSize = 1.f;
constexpr FloatRange kRoamPause{8.f, 16.f};

constexpr float kAdoptionRange = 3.f;
constexpr float kStrayRange = 8.f;  // Further from its farm than this, it goes home first.
constexpr float kFarmyardRange = 4.f;
constexpr float kFieldRange = 2.f;
// One roll chooses its pastime: below the first it hunts, below the second it plays, else it sleeps.
constexpr float kHuntRoll = 0.33f, kPlayRoll = 0.85f;
constexpr FloatRange kPounceSeconds{2.f, 2.5f};
constexpr FloatRange kNapSeconds{8.f, 32.f};

float Around(float x, float range) { return x + Random::Range(-range, range); }

bool IsAbout(Ref<Player> monarch) { return monarch && monarch->isActiveAndEnabled(); }

// The mover is taken by value so that it lives in the coroutine's own frame. A longer interval
// means fewer checks, but arrival may be noticed that much later.
StateMachine::Steps UntilArrived(Ref<Mover> mover, float checkInterval = 0.f) {
  while (mover->movingToGoal()) co_yield StateMachine::WaitForSeconds(checkInterval);
}

}  // namespace

void Cat::BuildStateMachine() {
  fsm = StateMachine(State::Roaming, this, false, [this](int from, int) { OnChangeState(State(from)); });
  fsm.AddState(State::Roaming, &Cat::Roam, State::Roaming);
  fsm.AddState(State::Fleeing, &Cat::Flee, State::Roaming);
  fsm.AddState(State::Following, &Cat::Follow, State::Roaming);
  fsm.AddState(State::FarmCating, &Cat::FarmCat, State::Roaming);
  fsm.AddState(State::Grabbed, &Cat::BeCarried, State::Roaming);

  // Fleeing and Grabbed get no transitions, so they last until their coroutines end. Grabbed is
  // entered only through OnGrabbed.
  fsm.AddTransition(State::Roaming, &Cat::ShouldFlee, State::Fleeing);
  fsm.AddTransition(State::Roaming, &Cat::ShouldFollow, State::Following);
  fsm.AddTransition(State::Roaming, &Cat::ShouldFarmCat, State::FarmCating);
  fsm.AddTransition(State::Following, &Cat::ShouldFlee, State::Fleeing);
  fsm.AddTransition(State::Following, &Cat::ShouldFarmCat, State::FarmCating);
  fsm.AddTransition(State::FarmCating, &Cat::ShouldFlee, State::Fleeing);
}

// A visit to the farm holds either a coin or a nap, so one clean-up is enough. PlayWithCoin and
// Sleep rely on this: neither lets go of the coin or wakes the cat itself.
void Cat::OnChangeState(State from) {
  mover->Stop();
  if (from != State::FarmCating) return;
  if (playCoin) return ResetPlayCoin();
  animator.SetBool(kSleeping, false);
}

// An enemy nine units away is noticed in front but not behind.
bool Cat::ShouldFlee() const {
  static const LayerMask enemies = LayerMask::Of(Layers::Enemies);
  return bool(Scanner::ScanAny(object(), kFearRangeAhead, enemies, kFearRangeBehind, kScanHeight));
}

// A remembered monarch is enough at any distance, so a cat that fled while following, or was
// loaded from a save, takes up the chase again.
bool Cat::ShouldFollow() const {
  return followingPlayer || (!farmHouse && FindClosestCatCartPlayer(startFollowDistance));
}

StateMachine::Steps Cat::Roam() {
  co_yield StateMachine::WaitForSeconds(kRoamDelay);
  // A tame cat that has lost its farm gets the nearest one, if there is any, and ShouldFarmCat
  // then applies.
  if (domesticated && !farmHouse) farmHouse = Realm().GetClosestFarmhouse(x());

  const Ref<Forest> forest = FindClosestSuitableForest(x(), kMinForestSize, onlyRoamInWalledForests);
  const auto inForest = [&] {
    const Rect region = forest->GetRegion();
    // The clamp limits each leg to ten units. From 0, a pick of 42 in a forest from 30 to 50
    // becomes 10, so a distant forest is reached in several strolls.
    return Mathf::Clamp(Random::Range(region.min().x, region.max().x), x() - kRoamRange, x() + kRoamRange);
  };
  mover->SetGoalNoSkein(forest ? inForest() : Around(x(), kRoamRange), walkSpeed);
  co_yield UntilArrived(mover, 5.f);
  co_yield StateMachine::WaitForSeconds(kRoamPause.Random());
}

StateMachine::Steps Cat::Flee() {
  Sounds::PlayAt(scaredSound, *this);
  mover->SetGoalNoSkein(Around(Realm().campfirePosition, kCampfireRange), runSpeed);
  // It stops running when no enemy is in range or the campfire is reached, whichever comes first.
  do {
    co_yield StateMachine::WaitForSeconds(0.25f);
  } while (ShouldFlee() && mover->movingToGoal());
}

StateMachine::Steps Cat::BeCarried() {
  animator.SetBool(kGrabbed, true);
  // The wait comes before the test, so this state lasts at least a second, and being put down may
  // be noticed up to a second late.
  do {
    co_yield StateMachine::WaitForSeconds(1.f);
  } while (droppable->pickedUp());
  animator.SetBool(kGrabbed, false);
}

// The cat cart

Ref<Player> Cat::FindClosestCatCartPlayer(float maxDist) const {
  // Player one is tested first and the first match is returned; distance decides only who
  // qualifies.
  for (const Ref<Player>& monarch : {Realm().playerOne, Realm().playerTwo}) {
    const bool drivesCart = IsAbout(monarch) && monarch->steed() && monarch->steed()->steedType == SteedType::CatCart;
    if (drivesCart && Bearings::Distance(*this, *monarch) <= maxDist) return monarch;
  }
  return nullptr;
}

StateMachine::Steps Cat::Follow() {
  const Ref<Player> driver = FindClosestCatCartPlayer();
  // A monarch remembered from before must be the driver found now. Otherwise the memory is dropped
  // below and the cat is free to choose again.
  if (driver && (!followingPlayer || followingPlayer == driver)) {
    followingPlayer = driver;
    SpawnFollowEffect();
    mover->SetGoal(driver->object(), runSpeed, followDistance.Random());
    do {
      // TryMoveIntoFarm comes last because it changes the cat: adoption happens only while the
      // cart is still being driven and close enough.
      co_yield StateMachine::WaitForSeconds(2.f);
    } while (driver && driver == FindClosestCatCartPlayer() &&
             Bearings::Distance(*this, *driver) <= stopFollowDistance && !TryMoveIntoFarm());
  }
  followingPlayer = nullptr;
}

// Adopts the cat at a distance of three units or less and returns true, which ends Follow. The
// recruit is counted here, not when Roam replaces a lost farm.
bool Cat::TryMoveIntoFarm() {
  const Ref<Farmhouse> nearest = Realm().GetClosestFarmhouse(x());
  if (!nearest || Bearings::Distance(*this, *nearest) > kAdoptionRange) return false;
  domesticated = true;
  farmHouse = nearest;
  Managers::Inst()->stats->Increment(Stat::CatsRecruited);
  return true;
}

// Life on the farm

StateMachine::Steps Cat::FarmCat() {
  if (farmHouse && Bearings::Distance(*this, *farmHouse) > kStrayRange) co_yield StrollToFarm();
  // The farm may have vanished during the walk. Leaving here lets Roam look for another.
  if (!farmHouse) co_return;

  const float roll = Random::Value();
  // A low roll falls through when hunting is still cooling down: 0.2 then means play, or sleep if
  // play is cooling down too. A roll of 0.9 means sleep in any case.
  if (roll < kHuntRoll && Time::time() > nextCatchMouseTime) {
    co_yield HuntMice();
  } else if (roll < kPlayRoll && Time::time() > nextPlayWithCoinTime) {
    co_yield PlayWithCoin();
  } else {
    co_yield Sleep();
  }
}

// Needs farmHouse to be set, which FarmCat checks before it starts this or Sleep.
StateMachine::Steps Cat::StrollToFarm() {
  mover->SetGoalNoSkein(Around(farmHouse->x(), kFarmyardRange), walkSpeed);
  co_yield UntilArrived(mover, 2.f);
}

StateMachine::Steps Cat::Sleep() {
  co_yield StrollToFarm();
  mover->Stop();
  animator.SetBool(kSleeping, true);
  co_yield StateMachine::WaitForSeconds(kNapSeconds.Random());
}

StateMachine::Steps Cat::HuntMice() {
  for (int pounces = mouseCatchAttempts.Random(); farmHouse && pounces > 0; --pounces) {
    // Leaving here skips the cooldown below, so a farm without fields does not delay the next
    // hunt.
    if (farmHouse->farmlands.empty()) co_return;
    mover->SetGoalNoSkein(Around(RandomX::RandomElement(farmHouse->farmlands)->x(), kFieldRange), playSpeed);
    co_yield UntilArrived(mover);
    animator.Trigger(kCatch);
    co_yield StateMachine::WaitForSeconds(kPounceSeconds.Random());
  }
  nextCatchMouseTime = Time::time() + catchMouseCooldown;
}

StateMachine::Steps Cat::PlayWithCoin() {
  playCoin = FindCoinToPlayWith();
  if (!playCoin) co_return;
  // Set at the start so that an interrupted game counts as well, and renewed after each push.
  // Finding no coin starts no cooldown.
  nextPlayWithCoinTime = Time::time() + playWithCoinCooldown;
  playCoin->OnPickedUp.Subscribe(this, &Cat::ResetPlayCoin);
  StalkCoin();

  for (int pushes = numberOfPlaysPerCoin.Random(); hasPlayCoin() && pushes > 0;) {
    co_yield UntilArrived(mover);
    playingWithCoin = true;
    animator.Trigger(kPlay);
    while (playingWithCoin) co_yield StateMachine::NextFrame();

    // The coin may have been picked up while the paw was out, so it is checked again before the
    // push. A coin in the river ends the game at once.
    const bool isInRiver = hasPlayCoin() && PushCoin();
    co_yield StateMachine::WaitForSeconds(isInRiver ? 0.5f : 1.f);
    if (isInRiver) co_return;
    --pushes;
    if (playCoin) StalkCoin();
    nextPlayWithCoinTime = Time::time() + playWithCoinCooldown;
  }
}

Ref<Droppable> Cat::FindCoinToPlayWith() const {
  static const LayerMask coins = LayerMask::Of(Layers::Coins);
  for (const Ref<SceneObject>& found :
       Scanner::ScanAll(object(), coinVisibleDistance, coins, {}, coinVisibleDistance / 2.f, kScanHeight)) {
    const Ref<Coin> coin = found->GetComponent<Coin>();
    // Gems lie on the scanned layer too but are no toys.
    if (coin && !coin->isGem) return coin;
  }
  return nullptr;
}

bool Cat::hasPlayCoin() const { return playCoin && playCoin->activeInHierarchy(); }

void Cat::StalkCoin() {
  // The offset takes the sign of the coin's side: for a cat at 10, a coin at 12 gives plus
  // coinPawnsXOffset and a coin at 8 gives minus.
  mover->SetGoal(playCoin->object(), playSpeed, Mathf::Sign(playCoin->x() - x()) * coinPawnsXOffset);
}

// True when the coin went into the river, which the cat does only for an audience.
bool Cat::PushCoin() {
  const bool intoRiver = Random::Value() < coinInWaterChance && PlayerAndCatLookingAtEachOther();
  // The local copy stays valid even if ResetPlayCoin empties the field during the drop. The caller
  // must have checked hasPlayCoin.
  const Ref<Droppable> coin = playCoin;
  coin->Drop({playPushForceX.Random(), playPushForceY.Random()},
             intoRiver ? PickUpPolicy::Blocked : PickUpPolicy::Anybody);
  if (intoRiver) coin->DropInWater();
  return intoRiver;
}

bool Cat::PlayerAndCatLookingAtEachOther() const {
  const auto isWatching = [this](Ref<Player> monarch) {
    if (!IsAbout(monarch) || Bearings::Distance(*this, *monarch) > coinInWaterPlayerDistance) return false;
    const Side towardsMonarch = SideOf(monarch->x() - x());
    const bool isAtRest = monarch->IsStationary() || monarch->actionState == Player::ActionState::Eat;
    // The sign of the horizontal scale tells the facing. With the monarch to the right, the cat's
    // must be positive and the monarch's negative.
    return isAtRest && SideOf(worldScale().x) == towardsMonarch && SideOf(monarch->worldScale().x) != towardsMonarch;
  };
  return isWatching(Realm().playerOne) || isWatching(Realm().playerTwo);
}
