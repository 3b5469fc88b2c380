/*
 * Drives the update events from the engine's frame hooks. OnCreate binds three events, either the
 * shared ones or its own, and each hook then triggers its event with the scaled frame time. A
 * requested skip replaces one Update with a long run of simulated frames on the same events.
 * OnDestroy cancels the bound events if so configured and gives up the role of default driver.
 */
#include "routine/events/skein_behaviour_time.h"

#include <ostream>

namespace {

constexpr float SkipSeconds = 600.f;
constexpr int DefaultUpdateListCap = 500;
constexpr int SpacesPerIndent = 4;
constexpr bool InPlayMode = true;  // this engine has no edit mode

}  // namespace

REFLECT(SkeinBehaviourTime, Component) {
  FIELD(updateListCap);
  FIELD(lateUpdateListCap);
  FIELD(fixedUpdateListCap);
  FIELD(provideDefaultUpdates);
  FIELD(provideRealUpdates);
  FIELD(cancelOnDestroy);
  FIELD(executeInEditMode);
  FIELD(dontDestroyOnLoad);
  FIELD(timeScale);
}

Ref<SkeinBehaviourTime> SkeinBehaviourTime::CreateDefault() {
  if (_default) return _default;
  const Ref<SceneObject> object = SceneObject::Create("SkeinBehaviourTime");
  // Kept inactive while the settings are filled in, since OnCreate reads them on activation.
  // OnCreate also sets `_default`, which makes the next call return this driver.
  object->SetActive(false);
  const Ref<SkeinBehaviourTime> driver = object->AddComponent<SkeinBehaviourTime>();
  driver->dontDestroyOnLoad = true;
  driver->updateListCap = DefaultUpdateListCap;
  object->SetActive(true);
  return driver;
}

void SkeinBehaviourTime::OnCreate() {
  if (dontDestroyOnLoad) Scenes::KeepAcrossLoads(object());
  _onUpdate = ChooseEvent(SkeinEvent::onDefaultUpdate(), " Update", updateListCap);
  _onLateUpdate = ChooseEvent(SkeinEvent::onDefaultLateUpdate(), " Late Update", lateUpdateListCap);
  _onFixedUpdate = ChooseEvent(SkeinEvent::onDefaultFixedUpdate(), " Fixed Update", fixedUpdateListCap);
  if (provideDefaultUpdates) _default = this;
  ++_count;
}

// Own events are held by pointer, so the returned reference stays good when the list grows.
SkeinTrigger& SkeinBehaviourTime::ChooseEvent(SkeinTrigger& shared, const char* suffix, int capacity) {
  if (provideDefaultUpdates) return shared;
  return *_ownEvents.emplace_back(std::make_unique<SkeinTrigger>(name() + suffix, this, capacity));
}

bool SkeinBehaviourTime::Fires() const { return InPlayMode || executeInEditMode; }

void SkeinBehaviourTime::OnUpdate() {
  if (!Fires()) return;
  // The request is cleared as it is read, so one request gives one skip. The normal Update events
  // do not fire in that frame.
  if (std::exchange(_startSkip, false)) {
    _skipping = true;
    Skip();
    return;
  }
  if (provideRealUpdates) SkeinEvent::onRealUpdate().Trigger(Time::realDeltaTime());
  onUpdate().Trigger(Time::deltaTime() * timeScale);
}

void SkeinBehaviourTime::OnLateUpdate() {
  if (!Fires()) return;
  if (provideRealUpdates) SkeinEvent::onRealLateUpdate().Trigger(Time::realDeltaTime());
  onLateUpdate().Trigger(Time::deltaTime() * timeScale);
}

void SkeinBehaviourTime::OnFixedUpdate() {
  if (Fires()) onFixedUpdate().Trigger(Time::fixedDeltaTime() * timeScale);
}

// The loop counts unscaled time, while the events receive scaled time. Physics steps are paid out
// of the scaled time owed, and the rest carries over: with a time scale of 2 and a fixed step of
// 0.02, the first frame owes 0.033 and runs one step, and the second owes 0.047 and runs two.
void SkeinBehaviourTime::Skip() {
  const float frame = timeScale * skipDeltaTime;
  float physicsOwed = 0.f;
  for (float elapsed = 0.f; elapsed < SkipSeconds; elapsed += skipDeltaTime) {
    onUpdate().Trigger(frame, true);
    for (physicsOwed += frame; physicsOwed > Time::fixedDeltaTime(); physicsOwed -= Time::fixedDeltaTime()) {
      onFixedUpdate().Trigger(Time::fixedDeltaTime(), true);
    }
    onLateUpdate().Trigger(frame, true);
  }
}

void SkeinBehaviourTime::OnDestroy() {
  // A driver that was never activated chose no events and was never counted.
  if (_count == 0 || !_onUpdate.isBound()) return;
  // The shared events outlive the driver, so for a default driver this drops every responder on
  // them, whichever object it belongs to.
  if (cancelOnDestroy) {
    onUpdate().Cancel();
    onLateUpdate().Cancel();
    onFixedUpdate().Cancel();
  }
  // Lets CreateDefault make a new driver afterwards.
  if (provideDefaultUpdates) _default = nullptr;
  --_count;
}

void SkeinBehaviourTime::StackTrace(std::ostream& writer, int indent, bool includeEvents) const {
  writer << std::string(static_cast<size_t>(indent) * SpacesPerIndent, ' ') << name() << "\r\n";
  onUpdate().EventStackTrace(writer, indent + 1, includeEvents);
  onFixedUpdate().EventStackTrace(writer, indent + 1, includeEvents);
  onLateUpdate().EventStackTrace(writer, indent + 1, includeEvents);
}
