#pragma once

#include "engine/core/flags.h"

// The monarch's enumerations, for headers that cannot include the whole Player. It has an alias for each.

enum class RulerModel { None, King, Queen, Prince, Princess, Hooded, Kageru, Osric, Varkon, Ysolde, Total };
enum class RulerHat { Crown = 1, Santa = 2 };
enum class CrownType { Regular, Cursed };
enum class LockState { Restricted, Locked, Unlocked };

struct RulerStatus {
  LockState lockState = LockState::Restricted;
};

struct ItemStatus {
  LockState lockState = LockState::Restricted;
};

enum class PlayerActionState { Walk, Run, Stand, Eat, Spit, Rear, ManualAttack, Transformed, Immobile };

/// The three key states serve units that a monarch drives, not the monarch.
enum class PlayerPayState {
  None,
  Holding,      ///< The key is down at a payable, not yet for long enough.
  Transaction,  ///< Coins are flying to their slots.
  Completed,    ///< The slots are full, a moment before the purchase.
  StateKeyDown,
  StateKeyHoldDetected,
  StateKeyHold,
  Cancelling,  ///< The floating coins fall in the next frame.
};

enum class GroundType { Normal = 1, Grass = 2, Forest = 4 };
FLAG_OPERATORS(GroundType);
