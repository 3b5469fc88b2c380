#pragma once

#include <iosfwd>
#include <memory>

#include "routine/events/skein_event.h"

/// The frame driver: turns the engine's frame hooks into the events on which routines wait for frames and time.
/// Its settings are read when it is first activated.
class SkeinBehaviourTime : public Component, public SkeinEvent::IOwner {
 public:
  static constexpr float skipDeltaTime = 1.f / 60.f;

  /// Makes the one driver of a run, which provides the shared events and survives every scene load.
  static Ref<SkeinBehaviourTime> CreateDefault();
  static Ref<SkeinBehaviourTime> default_() { return _default; }
  static bool anyExist() { return _count > 0; }

  SkeinTrigger& onUpdate() const { return *_onUpdate; }
  SkeinTrigger& onLateUpdate() const { return *_onLateUpdate; }
  SkeinTrigger& onFixedUpdate() const { return *_onFixedUpdate; }

  /// Has the next frame run `Skip` instead of an Update.
  void StartSkipping() { _startSkip = true; }
  void StopSkipping() { _skipping = _startSkip = false; }
  bool skipping() const { return _skipping; }
  /// Runs ten minutes of simulated frames at once.
  void Skip();

  void StackTrace(std::ostream& writer, int indent, bool includeEvents) const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;

  // The capacities of its own events, for a driver that does not provide the shared ones.
  int updateListCap = 0;
  int lateUpdateListCap = 0;
  int fixedUpdateListCap = 0;
  bool provideDefaultUpdates = true;
  bool provideRealUpdates = true;
  bool cancelOnDestroy = true;
  bool executeInEditMode = false;  ///< Also fire outside play mode.
  bool dontDestroyOnLoad = false;
  float timeScale = 1.f;

 private:
  void Own(SkeinEvent&) override {}
  SkeinTrigger& ChooseEvent(SkeinTrigger& shared, const char* suffix, int capacity);
  bool Fires() const;

  static inline Ref<SkeinBehaviourTime> _default;
  static inline int _count = 0;

  EventRefTo<SkeinTrigger> _onUpdate;
  EventRefTo<SkeinTrigger> _onLateUpdate;
  EventRefTo<SkeinTrigger> _onFixedUpdate;
  std::vector<std::unique_ptr<SkeinTrigger>> _ownEvents;
  bool _skipping = false;
  bool _startSkip = false;
};
