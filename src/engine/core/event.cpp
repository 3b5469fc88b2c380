/*
 * Keeps the listeners in a shared vector that is copied on write, so a dispatch walks its own
 * snapshot while others subscribe or leave. The copies point at the same Subscription objects.
 * Remove and Cancel therefore set isCancelled as well as erasing the entry, and a running dispatch
 * sees the flag.
 */
#include "engine/core/event.h"

#include "engine/core/log.h"

namespace {

template <class Subscription>
bool HasEnded(const Subscription& subscription) {
  // Free functions and owners without virtual methods leave `life` unset, so their subscriptions
  // end only by cancellation.
  return subscription.isCancelled || (subscription.key.life.wasSet() && !subscription.key.life);
}

}  // namespace

bool EventBase::empty() const {
  return !_list || std::ranges::all_of(*_list, [](const auto& listed) { return HasEnded(*listed); });
}

void EventBase::Clear() {
  Cancel([](const Subscription&) { return true; });
}

void EventBase::Add(Subscription subscription) {
  List& list = Editable();
  // Lapsed entries must go before the search for duplicates: a new object at the address of a
  // destroyed one would otherwise match its old entry and never be listed.
  std::erase_if(list, [](const auto& listed) { return HasEnded(*listed); });
  const auto isSame = [&](const auto& listed) {
    return listed->key.owner == subscription.key.owner && listed->key.method == subscription.key.method;
  };
  // Lambdas are exempt because their keys carry no method, so two from one owner would look alike.
  if (_listing == Listing::Once && !subscription.closure && std::ranges::any_of(list, isSame)) return;
  list.push_back(std::make_shared<Subscription>(std::move(subscription)));
}

void EventBase::Remove(const Key& key) {
  const auto matches = [&](const Subscription& listed) {
    return listed.key.owner == key.owner && listed.key.method == key.method;
  };
  if (_listing == Listing::Once) return Cancel(matches);
  if (!_list) return;
  List& list = Editable();
  const auto latest = std::ranges::find_if(list.rbegin(), list.rend(),
                                           [&](const auto& listed) { return !HasEnded(*listed) && matches(*listed); });
  if (latest == list.rend()) return;
  (*latest)->isCancelled = true;
  // The base of a reverse iterator lies one past its element. For a match at index 2,
  // latest.base() is index 3 and std::next(latest).base() is index 2.
  list.erase(std::next(latest).base());
}

void EventBase::RemoveOwner(const void* owner) {
  // Free functions are listed with a null owner, so a null here would cancel them all.
  if (owner) Cancel([&](const Subscription& listed) { return listed.key.owner == owner; });
}

void EventBase::Cancel(FunctionRef<bool(const Subscription&)> matches) {
  if (!_list) return;
  std::erase_if(Editable(), [&](const auto& listed) { return listed->isCancelled |= matches(*listed); });
}

EventBase::List& EventBase::Editable() {
  if (!_list) _list = std::make_shared<List>();
  if (_list.use_count() > 1) _list = std::make_shared<List>(*_list);
  return *_list;
}

void EventBase::Dispatch(FunctionRef<void(const Subscription&)> call) const {
  // This second reference makes Editable copy the list, which keeps the loop's iterators valid.
  const std::shared_ptr<const List> listeners = _list;
  if (!listeners) return;
  for (const auto& listener : *listeners) {
    // Tested just before each call, since an earlier listener may have cancelled this one or
    // destroyed its owner.
    if (!HasEnded(*listener)) Guarded(listener->key.life.target(), [&] { call(*listener); });
  }
}
