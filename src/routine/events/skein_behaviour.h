#pragma once

#include <limits>

#include "routine/routine.h"
#include "routine/support/dynamic_property.h"

/// A component that is one routine. The routine starts with the component and is triggered with a code for each of
/// the component's hooks. If it declares a local `otherCollider`, that holds the collider of the latest contact.
class SkeinBehaviour : public Component {
 public:
  enum class Event {
    Enabled = std::numeric_limits<int>::min(),
    Disabled,
    LateFrame,
    FixedStep,
    ApplicationPause,
    ApplicationUnpause,
    ApplicationFocus,
    ApplicationUnfocus,
    ApplicationQuit,
    BecameVisible,
    BecameInvisible,
    TriggerEnter,  ///< These two are for contacts in three dimensions, which this engine never reports.
    TriggerExit,
    TriggerEnter2D,
    TriggerExit2D,
    Destroy,
  };

  void StartSkein() { _skein->Start(); }
  void StopSkein() { _skein->Stop(); }
  void ResetSkein() { _skein->Reset(); }
  void PauseSkein() { _skein->Pause(); }
  void ResumeSkein() { _skein->Resume(); }
  void TriggerSkeinLateUpdate() { Send(Event::LateFrame); }
  void TriggerSkeinFixedUpate() { Send(Event::FixedStep); }

  static Wait WaitUntil(Event event, int total = 1) { return Wait::Until().Triggered(event, {.total = total}); }

  void OnStart() override;
  void OnEnable() override { Send(Event::Enabled); }
  void OnDisable() override { Send(Event::Disabled); }
  void OnDestroy() override { Send(Event::Destroy); }
  void OnBecameVisible() override { Send(Event::BecameVisible); }
  void OnBecameInvisible() override { Send(Event::BecameInvisible); }
  void OnTriggerEnter(Ref<Collider> other) override { SendContact(Event::TriggerEnter2D, other); }
  void OnTriggerExit(Ref<Collider> other) override { SendContact(Event::TriggerExit2D, other); }

 protected:
  /// Makes the routine: `return Skein::Create<Patrol>(this, options);`.
  virtual ISkein<> Run(const Routine::CreateOptions& options) = 0;

  virtual std::string skeinName() const { return name(); }
  virtual int initWaitCap() const { return 10; }
  virtual int initResetPoint() const { return -1; }
  virtual std::string editorGroup() const { return "Default"; }

 private:
  void Send(Event event);
  void SendContact(Event event, Ref<Collider> other);

  ISkein<> _skein;
  DynamicProperty<Ref<Collider>> _otherCollider2DVar;
};

/// A data asset that lists configured tasks.
class SkeinBundle : public Asset {
 public:
  struct Task {
    std::string methodPrettyName;
    std::string strParamValue;
    int64_t primParamVal = 0;
    bool open = false;
  };

  void OnLoaded() override { tasks.clear(); }

  std::vector<Task> tasks;
};
