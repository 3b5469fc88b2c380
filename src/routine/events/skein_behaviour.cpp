/*
 * Connects a component to its routine: OnStart makes the routine and subscribes to the
 * application's signals, and hooks and signals alike then reach it as trigger codes through Send.
 */
#include "routine/events/skein_behaviour.h"

REFLECT(SkeinBehaviour, Component) {}

REFLECT(SkeinBundle::Task) {
  FIELD(methodPrettyName);
  FIELD(strParamValue);
  FIELD(primParamVal);
  FIELD(open);
}

REFLECT(SkeinBundle, Asset) { FIELD(tasks); }

void SkeinBehaviour::OnStart() {
  _skein = Run({.name = skeinName(), .startNow = true, .initWaitCap = initWaitCap(), .editorGroup = editorGroup()});
  _otherCollider2DVar = _skein->GetLocalVar<Ref<Collider>>("otherCollider", false);

  Application::OnPauseChanged().Subscribe(
      this, [this](bool paused) { Send(paused ? Event::ApplicationPause : Event::ApplicationUnpause); });
  Application::OnFocusChanged().Subscribe(
      this, [this](bool focused) { Send(focused ? Event::ApplicationFocus : Event::ApplicationUnfocus); });
  Application::OnQuit().Subscribe(this, [this] { Send(Event::ApplicationQuit); });
}

// A hook that arrives before OnStart has made the routine is dropped.
void SkeinBehaviour::Send(Event event) {
  if (_skein) _skein->Trigger(event);
}

void SkeinBehaviour::SendContact(Event event, Ref<Collider> other) {
  // Set before the trigger, because the routine may read the collider as soon as it wakes.
  if (_otherCollider2DVar.hasAccessors()) _otherCollider2DVar.Set(other);
  Send(event);
}
