#pragma once

#include "net/authority_req.h"
#include "saves/persistent.h"

class Rigidbody;

/// A piglet saves only that it exists.
struct PigletData {};

/// Pops up by the boar's bush and potters about.
class BoarPiglet : public Component, public IAuthorityReq, public Persistent::IBehaviour {
 public:
  SavedRecord RetrieveData() override { return PigletData{}; }
  void ApplyData(const SavedRecord&) override {}

  void OnCreate() override;
  void OnEnable() override { StartTask(Wander()); }

  float walkSpeed = 0.6f;

 private:
  void PopupCompleted();
  Task Wander();

  Ref<Rigidbody> _rigidbody;
};
