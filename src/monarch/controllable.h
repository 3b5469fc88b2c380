#pragma once

#include "engine/core/object.h"

class InputPlayer;

/// What a player's input can be sent to: the monarch, a knight, a teleporter's exit.
class IControllable {
 public:
  virtual ~IControllable() = default;

  /// Once a frame, while this holds the input.
  virtual void ReceiveInput(InputPlayer& input) = 0;
  /// The input has gone elsewhere, or a menu has opened.
  virtual void ReleaseInput() = 0;
};

/// Whatever lets a monarch drive another unit.
class IUnitController {
 public:
  virtual ~IUnitController() = default;

  virtual void SetCurrentTargetUnit(Ref<SceneObject> unit) = 0;
  virtual void ReleaseControl() = 0;
  virtual void ReplaceControlledUnit(Ref<SceneObject> unit) = 0;
};

/// A unit that a monarch can take over. It is given the same decoded input as the monarch itself.
class IUnitControllable {
 public:
  virtual ~IUnitControllable() = default;

  int PlayerId = -1;           ///< Who drives it; -1 for nobody.
  bool DespawnOnLoad = false;  ///< It exists only as a monarch's disguise, and does not outlast a reload.

  virtual Ref<IUnitController> GetCurrentController() = 0;
  virtual void AssumeControl(int playerId, Ref<IUnitController> unitController) = 0;
  virtual void ReleaseControl() = 0;
  virtual void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                                 bool sprintKeyDoubleTap) = 0;
  virtual void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) = 0;
};
