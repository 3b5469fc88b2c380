#pragma once

#include "common/units/side.h"

/// The stages of the assault on a cliff portal's cave. The order matters: ranges of them are tested.
enum class CaveState {
  None,
  GoingToCave,   ///< Workers roll the bomb to the mouth.
  CaveEntrance,  ///< It waits there to be paid for.
  GoingInsideCave,
  TraversingCave,
  FightingBoss,         ///< No nest is left, and the hill at the end sends its own.
  WaitingForLight,      ///< The bomb is at the hill, and waits to be paid for again.
  Detonating,           ///< Lit: everybody must get out.
  PrematureDetonation,  ///< The bomb was destroyed inside.
  RestoreSavedState,    ///< Holds a loaded state for one frame.
  BombDestroyedBeforeCave,
  ExitCavePrematurely,
  ExitCleanly,
  ExitDeath,
};

/// Follows the assault. It is told before the new state is stored.
class ICliffPortalStateListener {
 public:
  virtual ~ICliffPortalStateListener() = default;

  virtual void OnChangeState(Side side, CaveState oldState, CaveState newState) = 0;
};
