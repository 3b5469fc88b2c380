#pragma once

/// Why an upgrade cannot be bought.
enum class LockedReason {
  Invalid,      ///< Blocked outright; from a single test, that the test does not apply.
  InvalidTime,  ///< Cooling down, or still being built.
  Base,         ///< The monarch cannot pay anything just now.
  InvalidRegion,
  NoUpgrade,
  HermitLocked,
  StoneTechRequired,
  IronTechRequired,
  NeedsPassengerBalista,
  NeedsPassengerKnight,
  NeedsPassengerHorse,
  NeedsPassengerBaker,
  NeedsPassengerHorn,
  NotLocked
};
