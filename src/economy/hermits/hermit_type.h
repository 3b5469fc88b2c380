#pragma once

/// The five hermits, each of whom knows one special upgrade.
enum class HermitType { Horse, Horn, Ballista, Baker, Knight, Total };

enum class HermitPosition {
  GemLocked,   ///< In his cabin, which asks for gems.
  CoinLocked,  ///< Back in his cabin after a lost reign; it now asks for coins.
  Roaming,
  PickedUp,
  Stolen,
  Passenger
};

/// Where one hermit is. The campaign keeps this, so that he can follow the monarch from island to island.
struct HermitStatus {
  HermitPosition position = HermitPosition::GemLocked;
  int player = 0;
  int land = 0;
};
