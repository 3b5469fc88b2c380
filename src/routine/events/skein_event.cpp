/*
 * Wakes waiting routines and manages the slots they wait in. Push seats a responder in an entry
 * and records the seat in the responder itself; Pop and Cancel vacate it. Happen marks the
 * occupied entries as due and calls them between the pre and post hooks. A responder may push,
 * pop, cancel or even destroy the event while it is being called, so the loops go by slot index,
 * hold a counted reference to the responder and test an EventRef to the event before going on.
 */
#include "routine/events/skein_event.h"

#include <ostream>

#include "routine/core/panic.h"
#include "routine/waits/wait_builders.h"

namespace {

constexpr size_t MinGrownCapacity = 10;
constexpr int SharedEventCapacity = 100;
constexpr int SpacesPerIndent = 4;
constexpr size_t RespondersAhead = 4;

/// Never freed: the routines that still wait on it at exit must not be torn down after the engine.
SkeinTrigger& MakeSharedEvent(const char* name) { return *new SkeinTrigger(name, nullptr, SharedEventCapacity); }

void RunOnce(StackedEvent<>& hooks) {
  // The list is emptied before it runs, so a hook that adds another during the call leaves it for
  // the next happening.
  if (!hooks.empty()) std::exchange(hooks, {})();
}

}  // namespace

SkeinTrigger& SkeinEvent::onDefaultUpdate() {
  static SkeinTrigger& event = MakeSharedEvent("Default Update");
  return event;
}

SkeinTrigger& SkeinEvent::onDefaultLateUpdate() {
  static SkeinTrigger& event = MakeSharedEvent("Default Late Update");
  return event;
}

SkeinTrigger& SkeinEvent::onDefaultFixedUpdate() {
  static SkeinTrigger& event = MakeSharedEvent("Default Fixed Update");
  return event;
}

SkeinTrigger& SkeinEvent::onRealUpdate() {
  static SkeinTrigger& event = MakeSharedEvent("Real Update");
  return event;
}

SkeinTrigger& SkeinEvent::onRealLateUpdate() {
  static SkeinTrigger& event = MakeSharedEvent("Real Late Update");
  return event;
}

// The owner is called from the base constructor, when the derived part of the event does not exist
// yet.
SkeinEvent::SkeinEvent(std::string eventName, IOwner* owner, int initRespCap)
    : name(eventName.empty() ? "SkeinEvent" : std::move(eventName)), _capacity(std::max(initRespCap, 0)) {
  if (owner) owner->Own(*this);
}

SkeinEvent::~SkeinEvent() {
  if (_anchor) _anchor->event = nullptr;
  if (_current == this) _current = nullptr;
  // Responders can outlive the event. Their seats must go, or a later event at the same address
  // would match them.
  for (Entry& entry : _entries) {
    if (entry.responder) Vacate(entry);
  }
}

const Routine::Shared<SkeinEvent::Anchor>& SkeinEvent::anchor() const {
  if (!_anchor) {
    _anchor = Routine::Shared<Anchor>(new Anchor);
    // Waiting on an event changes only its list of responders, so read access is enough to do it.
    _anchor->event = const_cast<SkeinEvent*>(this);
  }
  return _anchor;
}

SkeinEvent::operator Wait() const { return Wait::Until().Happening(*this); }

bool SkeinEvent::Happen(float deltaTime, bool skipping) {
  // A nested call ends here, before the count and the hooks.
  if (_happening.set) return true;
  ++_happenCount;
  RunOnce(onNextPreHappen);
  onPreHappen();

  const bool hasResponders = _responderCount > 0;
  // After false the event is gone, so no member may be touched, not even the post hooks.
  if (hasResponders && !CallResponders(deltaTime, skipping)) return true;

  RunOnce(onNextPostHappen);
  onPostHappen();
  return hasResponders;
}

/// False when one of them has destroyed the event.
bool SkeinEvent::CallResponders(float deltaTime, bool skipping) {
  const EventRef self = *this;
  const EventRef outer = _current ? EventRef(*_current) : nullptr;
  _current = this;
  _happening.Set();
  _skipping.set = skipping;
  _deltaTime = deltaTime;
  _accumulatedTime += static_cast<double>(deltaTime);

  // Slot count and due marks are fixed before the first call. A responder that arrives during the
  // calls has no mark and waits for the next happening.
  const size_t slotCount = _entries.size();
  for (Entry& entry : _entries) entry.isDue = bool(entry.responder);
  for (size_t slot = 0; self && slot < slotCount; ++slot) {
    // The routines lie apart, and waking a crowd of them waits on memory more than it computes.
    if (slot + RespondersAhead < _entries.size()) __builtin_prefetch(_entries[slot + RespondersAhead].responder.get());
    Entry& entry = _entries[slot];
    // If A leaves slot 2 before its turn and B takes the slot, A is called from `prevResponder`
    // and B is not. The local reference keeps the responder alive through OnEvent, which may also
    // grow `_entries` and leave `entry` dangling.
    const auto responder = std::exchange(entry.isDue, false) ? entry.responder : std::move(entry.prevResponder);
    if (!responder) continue;
    try {
      responder.get()->OnEvent();
    } catch (const std::exception& failure) {
      Panic::Skein::LogResponderException(self ? name : "", responder->name(), failure);
    }
  }

  // The outer event may have been destroyed during the calls; its reference then gives null.
  _current = outer.get();
  if (!self) return false;
  _skipping.Clear();
  _happening.Clear();
  return true;
}

std::string SkeinEvent::Entry::ToString() const {
  const Routine::Shared<IResponder>& previous = isDue ? responder : prevResponder;
  return Format("R: {0} - PR: {1} - C{2}", responder ? responder->name() : "null", previous ? previous->name() : "null",
                count);
}

// Searches the responder's few seats instead of all the entries. The pointer holds only until
// `_entries` grows.
SkeinEvent::Entry* SkeinEvent::FindEntry(const IResponder& responder) {
  const auto seat = std::ranges::find(responder._seats, this, &IResponder::Seat::event);
  return seat == responder._seats.end() ? nullptr : &_entries[seat->slot];
}

void SkeinEvent::Push(IResponder& responder) {
  if (Entry* entry = FindEntry(responder)) {
    // Two pushes need two pops, yet the responder is called once per happening.
    ++entry->count;
    return;
  }
  const size_t slot = TakeFreeSlot();
  _entries[slot].responder = Routine::Shared<IResponder>(&responder);
  _entries[slot].count = 1;
  responder._seats.push_back({this, slot});
  ++_responderCount;
}

size_t SkeinEvent::TakeFreeSlot() {
  if (!_freeSlots.empty()) {
    // With `greater` the heap has its smallest slot on top: of 3, 1 and 5, slot 1 is reused first.
    std::ranges::pop_heap(_freeSlots, std::greater());
    const size_t slot = _freeSlots.back();
    _freeSlots.pop_back();
    return slot;
  }
  if (_entries.size() == _capacity) {
    // Grows by half, rounded up, but to at least 10: 0 becomes 10, 8 becomes 12, 12 becomes 18.
    _capacity = std::max(MinGrownCapacity, (_capacity * 3 + 1) / 2);
    Log::Warning("SkeinEvent {0} automatically increased its responder capacity to {1}", name, _capacity);
  }
  _entries.emplace_back();
  return _entries.size() - 1;
}

void SkeinEvent::Pop(IResponder& responder) {
  Entry* entry = FindEntry(responder);
  if (entry && --entry->count == 0) Vacate(*entry);
}

void SkeinEvent::Vacate(Entry& entry) {
  // The reference is held to the end of the function, because the entry's may be the last one and
  // the seats are still to be edited.
  Routine::Shared<IResponder> leaving = std::move(entry.responder);
  std::erase_if(leaving->_seats, [this](const IResponder::Seat& seat) { return seat.event == this; });
  entry.count = 0;
  --_responderCount;
  _freeSlots.push_back(static_cast<uint32_t>(&entry - _entries.data()));
  std::ranges::push_heap(_freeSlots, std::greater());

  // One that leaves before its turn is still called in the happening that is under way.
  if (std::exchange(entry.isDue, false)) entry.prevResponder = std::move(leaving);
}

void SkeinEvent::Cancel() {
  // OnEventCancel may destroy the event, so `self` is tested before each further access.
  const EventRef self = *this;
  for (size_t slot = 0; self && slot < _entries.size(); ++slot) {
    const Routine::Shared<IResponder> responder = _entries[slot].responder;
    if (!responder) continue;
    responder->OnEventCancel(*this);
    // A routine leaves by itself when it stops.
    if (self && _entries[slot].responder == responder) Vacate(_entries[slot]);
  }
}

void SkeinEvent::SetMinimumResponderCapacity(int cap) { _capacity = std::max<size_t>(_capacity, std::max(cap, 0)); }

void SkeinEvent::EventStackTrace(std::ostream& writer, int indent, bool includeEvents) const {
  if (includeEvents) writer << std::string(static_cast<size_t>(indent) * SpacesPerIndent, ' ') << name << '\n';
}
