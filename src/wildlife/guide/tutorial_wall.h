#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"

class GhostHintData;

/// Keeps a new player near the camp for as long as a hint's requirements hold. It never stands in a challenge.
class TutorialWall : public Component, public IRPCable {
 public:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override { _destroy.Send(); }
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  Ref<GhostHintData> hintData;

 private:
  void RecvDestroy() { Destroy(object()); }

  HostCall<> _destroy{this, &TutorialWall::RecvDestroy};
};
