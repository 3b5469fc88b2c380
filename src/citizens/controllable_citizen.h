#pragma once

#include "monarch/controllable.h"
#include "net/rpcable.h"

class Wallet;

/// The side of a profession's component that lets a monarch take the citizen's shape and steer it.
class ControllableCitizen : public IUnitControllable, public IRPCable {
 public:
  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void ReleaseControl() override;
  Ref<IUnitController> GetCurrentController() override { return _unitController; }

 protected:
  bool isControlled() const { return bool(_unitController); }
  /// The monarch's purse while it drives the citizen, else the citizen's own.
  Ref<Wallet> walletInUse() const;
  /// Whether the monarch goes on picking up coins and gems in this shape.
  virtual bool collectsForMonarch() const { return true; }

  /// Walks or sprints as the monarch asks.
  void Steer(int direction, bool startSprint, bool stopSprint, float walkSpeed, float runSpeed);
  /// For a promotion, which hands the monarch on to the new citizen.
  Ref<IUnitController> TakeController();
  /// The citizen leaves play: a monarch that still drives it gets its own shape back.
  void EndControl();
  /// A shape that was saved in use does not outlast the load.
  void DespawnAfterLoad();

 private:
  Task DespawnOnceMonarchExists();
  void RecvCameraFocusRequest(int playerId);
  void RecvControllerRequest(int playerId);

  Ref<IUnitController> _unitController;
  bool _controllableSprinting = false;

  // The last two calls of every citizen that a monarch can drive.
  HostCall<int> _cameraFocusRequest{this, &ControllableCitizen::RecvCameraFocusRequest, CallOrder::AfterOwnCalls};
  HostCall<int> _controllerRequest{this, &ControllableCitizen::RecvControllerRequest, CallOrder::AfterOwnCalls};
};
