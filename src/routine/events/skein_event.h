#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "routine/core/shared.h"
#include "routine/events/skein_condition.h"
#include "routine/waits/wait.h"

class SkeinTrigger;

/// What wakes routines: when it happens, every routine that waits on it runs, inside that very call. An event keeps its
/// waiting routines alive; if it is destroyed first, their waits on it are simply never met.
class SkeinEvent {
 public:
  class IResponder : public Routine::Counted {
   public:
    virtual void OnEvent() = 0;
    /// The event has been cancelled and drops the responder.
    virtual void OnEventCancel(SkeinEvent& event) = 0;
    virtual const std::string& name() const = 0;

   private:
    friend class SkeinEvent;

    /// Where the responder stands, so that thousands of them come and go each frame without a search.
    struct Seat {
      const SkeinEvent* event;
      size_t slot;
    };
    std::vector<Seat> _seats;
  };

  class IOwner {
   public:
    virtual void Own(SkeinEvent& event) = 0;

   protected:
    ~IOwner() = default;
  };

  static constexpr int DefaultCapacity = 8;

  explicit SkeinEvent(std::string eventName = {}, IOwner* owner = nullptr, int initRespCap = DefaultCapacity);
  SkeinEvent(const SkeinEvent&) = delete;
  SkeinEvent& operator=(const SkeinEvent&) = delete;
  virtual ~SkeinEvent();

  // The frame driver's shared events. The real ones also run while the game's time stands still.
  static SkeinTrigger& onDefaultUpdate();
  static SkeinTrigger& onDefaultLateUpdate();
  static SkeinTrigger& onDefaultFixedUpdate();
  static SkeinTrigger& onRealUpdate();
  static SkeinTrigger& onRealLateUpdate();

  /// The event whose responders are being called, if any.
  static SkeinEvent* current() { return _current; }

  /// Calls the responders that are registered at this moment, in slot order. An event never happens inside itself.
  /// False when nobody was waiting.
  bool Happen(float deltaTime, bool skipping);

  /// Registers the responder in the lowest free slot, or counts it once more.
  void Push(IResponder& responder);
  void Pop(IResponder& responder);
  /// Drops every responder, which stops the routines among them.
  void Cancel();
  void SetMinimumResponderCapacity(int cap);

  /// Until it next happens.
  operator Wait() const;

  const SkeinCondition& happening() const { return _happening; }
  const SkeinCondition& skipping() const { return _skipping; }
  /// Time counts only in happenings that had responders.
  float deltaTime() const { return _deltaTime; }
  double accumulatedTime() const { return _accumulatedTime; }
  float accumulatedTimeF() const { return static_cast<float>(_accumulatedTime); }
  uint64_t happenCount() const { return _happenCount; }
  int responderCount() const { return _responderCount; }
  int responderCapacity() const { return static_cast<int>(_capacity); }

  virtual std::string ToString() const { return name; }
  void EventStackTrace(std::ostream& writer, int indent, bool includeEvents) const;

  std::string name;
  // A hook added twice runs twice; removing one takes out the one added last.
  StackedEvent<> onPreHappen;
  StackedEvent<> onPostHappen;
  StackedEvent<> onNextPreHappen;  ///< Cleared once it has run.
  StackedEvent<> onNextPostHappen;

 private:
  template <class T>
  friend class EventRefTo;

  /// Outlives the event, to tell references to it that it is gone.
  struct Anchor : Routine::Counted {
    SkeinEvent* event = nullptr;
  };

  struct Entry {
    Routine::Shared<IResponder> responder;
    Routine::Shared<IResponder> prevResponder;  ///< Left this slot while it was due.
    int count = 0;
    bool isDue = false;  ///< The happening in progress has yet to call `responder`.

    std::string ToString() const;
  };

  const Routine::Shared<Anchor>& anchor() const;
  bool CallResponders(float deltaTime, bool skipping);
  Entry* FindEntry(const IResponder& responder);
  size_t TakeFreeSlot();
  void Vacate(Entry& entry);

  static inline thread_local SkeinEvent* _current = nullptr;  // each thread has its own happenings

  std::vector<Entry> _entries;       ///< The slots used so far.
  std::vector<uint32_t> _freeSlots;  ///< A heap of the empty ones among them, lowest first.
  size_t _capacity;
  int _responderCount = 0;
  mutable Routine::Shared<Anchor> _anchor;

  SkeinFlag _happening;
  SkeinFlag _skipping;
  float _deltaTime = 0;
  double _accumulatedTime = 0;
  uint64_t _happenCount = 0;
};

/// An event that is fired on demand.
class SkeinTrigger : public SkeinEvent {
 public:
  using SkeinEvent::SkeinEvent;

  void Trigger(float deltaTime = 0, bool skipping = false) { Happen(deltaTime, skipping); }
};

/// A trigger with room for many waiting routines.
class SkeinButton : public SkeinTrigger {
 public:
  using SkeinTrigger::SkeinTrigger;
  SkeinButton() : SkeinTrigger({}, nullptr, Capacity) {}

 private:
  static constexpr int Capacity = 50;
};

/// Refers to an event, trigger or value that somebody else owns, and reads as none once that is destroyed. This is how
/// one is stored or passed to a routine.
template <class T>
class EventRefTo {
 public:
  EventRefTo() = default;
  EventRefTo(std::nullptr_t) {}
  EventRefTo(const T& event) : _anchor(event.anchor()) {}

  T* get() const { return _anchor ? static_cast<T*>(_anchor.get()->event) : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!get()) Routine::ThrowEmptyHandle();
    return get();
  }

  explicit operator bool() const { return get() != nullptr; }
  /// An event was named, whether or not it still exists.
  bool isBound() const { return bool(_anchor); }

 private:
  Routine::Shared<SkeinEvent::Anchor> _anchor;
};

using EventRef = EventRefTo<SkeinEvent>;
