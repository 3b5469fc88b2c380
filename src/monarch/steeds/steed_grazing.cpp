// A steed's meals, its life without a rider, and how it comes to have one.

#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "world/world.h"

namespace {

constexpr int APEat = Animator::StringToHash("Eat");

constexpr float CoinInterval = 0.1f;
constexpr FloatRange CoinThrow{1.5f, 3.f};
constexpr FloatRange RestAfterGrazing{10.f, 15.f};

}  // namespace

// Meals

void Steed::Eat() {
  // A steed without a rider grazes silently, though its clip still plays. The emitters are kept so
  // that FadeEatSounds can cut them short when the steed moves on.
  if (_mode == Mode::Player && eatSound) {
    _eatSound = PlaySound(eatSound);
    _eatVOSound = PlaySound(eatVOSound);
  }
  animator->SetTrigger(APEat);
}

// Ends a meal for ridden and free steeds alike: stamina is refilled to 1 whatever was left.
// Statistics and coins are only for a steed under a rider.
void Steed::EatingDone() {
  stamina = 1.f;
  wellFedTimer = wellFedDuration;
  tiredTimer = 0.f;
  if (_mode != Mode::Player) return;

  Managers::Inst()->stats->Increment(Stat::GrassEaten);
  if (steedType == SteedType::Gullinbursti || dropCoinsWhenEating <= 0 || _abilityTimer > 0.f) return;
  // The timer is tested once, before the loop. DropCoins restarts it, so a test for each body
  // could shut out the clone. With a clone, both bodies drop the full amount.
  for (const Ref<SceneObject>& body : Bodies()) StartTask(DropCoins(dropCoinsWhenEating, body));
}

Task Steed::DropCoins(int amount, Ref<SceneObject> spawnSpot) {
  _abilityTimer = abilityCooldown;
  PlayAt(abilitySound, spawnSpot->position(), HasLocalRider());

  const float facing = spawnSpot->worldScale().x;
  const Vector3 offset(dropCoinOffset.x * facing, dropCoinOffset.y, 0.f);
  // The spot is tested before each coin, since a clone may vanish while its coins are still
  // falling.
  for (; amount > 0 && spawnSpot; --amount) {
    const Ref<Managers> managers = Managers::Inst();
    // Thrown to the side on which the offset lies, so the coins fly away from the body in the
    // direction it faces.
    Pool::Spawn(managers->holder->coinPrefab, spawnSpot->position() + offset, 0.f, managers->world->gameLayer)
        ->Drop({Mathf::Sign(offset.x) * CoinThrow.Random(), 0.f}, PickUpPolicy::Nobody);
    co_yield Task::Seconds(CoinInterval);
  }
}

void Steed::EmpowerGround() {
  EatingDone();
  bool foundField = false;
  for (const Ref<Farmland>& field : Managers::Inst()->dominion->Farmlands) {
    // Every field within range is empowered, not just the nearest. One found field is enough to
    // rule out the coins below.
    if (std::abs(field->x() - x()) > float(empowerFarmlandRange)) continue;
    field->EmpowerFarmland(true);
    foundField = true;
  }
  // The clip plays on both peers, but only one of them may dig the coins up.
  if (foundField || !HasLocalRider() || !rider->CanEatGroundType() || _abilityTimer > 0.f) return;
  // A dropCoinsChance of 0.25 pays out in about one try in four. A failed roll leaves the timer
  // alone, so the next meal may try again.
  if (Random::Value() < dropCoinsChance) StartTask(DropCoins(dropCoinsWhenEating, object()));
}

void Steed::EmpowerDust() {
  Pool::SpawnGO(empowerDirtPrefab, empowerPosition->position(), 0.f, Managers::Inst()->world->gameLayer);
}

// Idling

Task Steed::Idle() {
  while (true) {
    // Always a frame first: whoever frees a steed may still be telling it where it lives.
    co_yield Task::NextFrame();
    co_yield Task::While([this] { return _birthing || Time::timeSinceSceneLoad() < _allowedIdleTime; });
    // AssignToClosestStable, further down, sets the farmhouse. The steed still finishes that
    // round's meal, and the next turn of the loop ends this routine by changing the mode.
    if (_currentFarmhouse) {
      SetMode(Mode::Stabled);
      co_return;
    }

    if (const Ref<Farmhouse> stable = _hasBeenRidden ? GetClosestStableWithRoom() : nullptr)
      _homePosition = stable->x();
    // Wanders around its home, not around where it stands: a home at 10 with a wanderRange of 4
    // gives goals from 6 to 14. While _canPay is set it stays put and grazes there.
    if (!_canPay) co_yield WalkTo(_homePosition + Random::Range(-wanderRange, wanderRange));
    if (_hasBeenRidden) AssignToClosestStable(wanderRange);
    co_yield Graze();
  }
}

Task Steed::IdleStabled() {
  co_yield Task::NextFrame();
  // Tested only between rounds, so a steed whose stable is gone finishes its walk and meal before
  // it turns free, unless the routine is stopped first.
  while (_currentFarmhouse) {
    co_yield WalkTo(_currentFarmhouse->x() +
                    Random::Range(_currentFarmhouse->stableMinX, _currentFarmhouse->stableMaxX));
    co_yield Graze();
  }
  SetMode(Mode::Free);
}

/// A client's copy is moved by the host, who also says whether it walks.
Task Steed::WalkTo(float goal) {
  // On a client this ends at once, and the calling routine goes straight on to its meal.
  if (!NetworkBigBoss::HasWorldAuth()) co_return;
  _mover->SetGoalNoSkein(goal, walkSpeed / 2.f);
  SetWalking(true);
  // Gives the mover a frame to take up the goal; movingToGoal might otherwise still read false and
  // end the walk before it began.
  co_yield Task::NextFrame();
  co_yield Task::While([this] { return _mover->movingToGoal(); });
  SetWalking(false);
  _mover->Stop();
}

void Steed::SetWalking(bool walking) {
  // CanPay reads this flag, so a steed cannot be bought while it walks.
  _walking = walking;
  _walkStateCall.Send(walking);
}

Task Steed::Graze() {
  if (NetworkBigBoss::HasWorldAuth()) Eat();
  _unriddenEatCall.Send();
  co_yield Task::Seconds(eatDuration);
  // Runs on both peers, so each refills its own copy's stamina.
  EatingDone();
  co_yield Task::Seconds(RestAfterGrazing.Random());
}

void Steed::StopIdle() {
  _mover->Stop();
  StopTask(_idleRoutine);
  // Stopping the routine in the middle of WalkTo skips its last lines, so the walking state has to
  // be undone here. Otherwise CanPay would go on refusing.
  if (_walking) SetWalking(false);
}

// Stables

Ref<Farmhouse> Steed::GetClosestStableWithRoom() const {
  return Util::FindClosest(x(), Managers::Inst()->dominion->GetFarmHouses(),
                           [](Ref<Farmhouse> house) { return house->isStable && house->CanAddSteed(); });
}

void Steed::AssignToClosestStable(float maxDistance) {
  if (_currentFarmhouse || !Managers::Inst()) return;
  const Ref<Farmhouse> stable = GetClosestStableWithRoom();
  // The limit itself is outside: with maxDistance 10, a stable exactly 10 away is not taken.
  if (!stable || std::abs(stable->x() - x()) >= maxDistance) return;
  _currentFarmhouse = stable;
  _homePosition = stable->x();
  stable->AddSteed(this);
}

void Steed::LeaveStable() {
  // The member is cleared before RemoveSteed runs, so whatever that call reads here already sees a
  // steed without a stable. Without a stable this does nothing.
  if (const Ref<Farmhouse> stable = std::exchange(_currentFarmhouse, nullptr)) stable->RemoveSteed(this);
}

void Steed::Stable(int newPrice) {
  price = newPrice;
  needsGems = false;
  // Each peer lays out the new price for the monarchs whose coin slots it shows.
  const bool isHost = NetworkBigBoss::HasWorldAuth();
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->dominion) {
    const auto refresh = [this](Ref<Player> monarch) {
      RepositionCoinIndicators(monarch);
      Select(monarch);
      Deselect(monarch);
    };
    // The host refreshes the first monarch, and the second as well when co-op is enabled. A client
    // refreshes only the second.
    if (const Ref<Player> one = managers->dominion->GetPlayer(0); one && isHost) refresh(one);
    if (const Ref<Player> two = managers->dominion->GetPlayer(1); two && (!isHost || Managers::COOP_ENABLED))
      refresh(two);
  }
  if (!isHost && !rider) _mode = Mode::Stabled;
  _stabledCall.Send(newPrice);
}

// Being paid for

int Steed::CheckedPrice(int price) {
  // Both limits are allowed prices. A value outside them throws instead of being clamped, so that
  // the caller stops before it stores the price.
  if (price < MIN_COIN_PRICE || price > MAX_COIN_PRICE) throw BadMessage(Format("A steed cannot cost {0}", price));
  return price;
}

/// Judged for the nearest monarch, whoever asks.
bool Steed::CanPay(Ref<Player>) {
  if ((_mode != Mode::Free && _mode != Mode::Stabled) || _walking || !Managers::Inst()) return false;
  // SteedSpawn sets this block on a client's newborn steed, and RecvReleasePayBlock lifts it.
  if (blockClientPayment && !NetworkBigBoss::HasWorldAuth()) return false;
  const Ref<Player> nearest = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
  // The payer must already sit on a steed, and one that may be exchanged.
  return nearest && nearest->steed() && !nearest->steed()->disableSteedSwitching && Payable::CanPay(nearest);
}

void Steed::Pay() {
  if (const Ref<Player> payer = interactingPlayer()) payer->Ride(this, false, true);
}

void Steed::SendReleasePayBlock() {
  // If the call cannot be sent yet, nothing is queued here and the block stays until this is
  // called again.
  if (!_releasePayBlockCall.CanSend()) return;
  NetLog::Info("Sending call to release client payment block on '{0}'", name());
  _releasePayBlockCall.Send();
}

void Steed::RecvReleasePayBlock() {
  NetLog::Info("Received call to release client payment block on '{0}'", name());
  blockClientPayment = false;
}
