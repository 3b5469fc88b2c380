/*
 * Draws beggars to the shop's bread and shares the loaves out among them. Purchases fill _breads,
 * while a timed task fills _beggars by calling the nearest free one. A beggar's place in _beggars,
 * taken modulo the number of loaves, decides its loaf, so a change to either list can shift who
 * gets what. TryEatBread takes one loaf and releases those who were waiting for it.
 */
#include "citizens/baker.h"

#include "citizens/beggar.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"
#include "economy/shops/payable_shop.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "units/droppables/droppable.h"

REFLECT(Baker, Component) {
  FIELD(maxBeggars);
  FIELD(callBeggarInterval);
  FIELD(ambientLoop);
}

void Baker::OnCreate() {
  _shop = GetComponent<PayableShop>();
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Baker::OnEnable() {
  _shop->OnItemBought.Subscribe(this, &Baker::HandleOnItemBought);
  _callBeggarsRoutine = StartTask(CallBeggars());
  _enlistment.Enlist(object(), Stat::Bakers, Enlistment::Appeal::None);
}

void Baker::OnStart() {
  Sounds::KeepLooping(_ambientLoopEmitter, ambientLoop, *this);
  // Takes in bread that was on the rack before the subscription; the handler skips loaves it
  // already knows.
  for (const Ref<Droppable>& bread : _shop->GetItems()) HandleOnItemBought(bread);
}

void Baker::OnDisable() {
  _shop->OnItemBought.UnsubscribeAll(this);
  if (_ambientLoopEmitter) std::exchange(_ambientLoopEmitter, nullptr)->Stop();
  StopTask(_callBeggarsRoutine);
  _enlistment.Discharge();
}

void Baker::HandleOnItemBought(Ref<Droppable> bread) {
  if (bread && std::ranges::count(_breads, bread) == 0) _breads.push_back(bread);
}

void Baker::AddBeggar(Ref<Beggar> beggar) {
  if (std::ranges::count(_beggars, beggar) == 0) _beggars.push_back(beggar);
}

Task Baker::CallBeggars() {
  while (true) {
    co_yield Task::Seconds(callBeggarInterval);
    const auto numCalled = std::ssize(_beggars);
    // Both limits hold: with room for 4 beggars and 2 loaves, calling stops at 2. One beggar at
    // most is called per interval.
    if (numCalled < maxBeggars && numCalled < _shop->GetItemCount()) CallNearestBeggar();
  }
}

void Baker::CallNearestBeggar() {
  const Ref<Beggar> nearest = Bearings::Realm().GetClosestBeggar(
      x(), [](Ref<Beggar> beggar) { return !beggar->hasFoundBaker() && !beggar->ShouldPlayerControl(); });
  if (!nearest) return;
  nearest->ComeToBaker(this);
  AddBeggar(nearest);
}

std::optional<size_t> Baker::LoafOf(Ref<Beggar> beggar) const {
  const auto called = std::ranges::find(_beggars, beggar);
  if (called == _beggars.end() || !hasBread()) return std::nullopt;
  // With 3 loaves, the beggars at places 0 to 4 get loaves 0, 1, 2, 0 and 1. The test above also
  // keeps the divisor from being zero.
  return static_cast<size_t>(called - _beggars.begin()) % _breads.size();
}

float Baker::GetBreadPosition(Ref<Beggar> beggar) const {
  const std::optional<size_t> loaf = LoafOf(beggar);
  // Without a loaf the beggar is sent to the baker itself.
  return loaf ? _breads[*loaf]->x() : x();
}

bool Baker::IsOnShelf(Ref<Droppable> bread) { return bread && bread->activeInHierarchy() && !bread->pickedUp(); }

bool Baker::TryEatBread(Ref<Beggar> beggar) {
  if (!hasBread()) return false;
  // A beggar that was not called takes the last loaf.
  const size_t loaf = LoafOf(beggar).value_or(_breads.size() - 1);
  const Ref<Droppable> bread = _breads[loaf];
  // The loaf may have been picked up or put away meanwhile. It still leaves the list below, but
  // the beggar gets false.
  const bool isThere = IsOnShelf(bread);
  if (isThere) {
    // The notification has to go out before the loaf returns to the pool.
    bread->ForcePickupNotification();
    Pool::Despawn(bread->object());
  }

  std::vector<Ref<Beggar>> waiting;
  // Gathered before the first removal, since removing a beggar moves the later ones up and changes
  // which loaf LoafOf gives them.
  std::ranges::copy_if(_beggars, std::back_inserter(waiting), [&](Ref<Beggar> other) { return LoafOf(other) == loaf; });
  for (const Ref<Beggar>& other : waiting) {
    RemoveBeggar(other);
    // The eater is not told to forget; the others must, or they would go on waiting for bread that
    // is gone.
    if (other != beggar) other->ForgetBaker();
  }
  // Comes after the gathering, because LoafOf divides by the number of loaves.
  _breads.erase(_breads.begin() + loaf);
  // Counting makes the shop drop what has gone from its rack.
  _shop->GetItemCount();
  return isThere;
}
