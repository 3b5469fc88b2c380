#pragma once

#include <string>
#include <string_view>

/// The values are stored in saves and travel between peers.
enum class SteedType {
  INVALID = -1,
  Bear,
  P1Griffin,
  Lizard,
  Reindeer,
  Spookyhorse,
  Stag,
  Unicorn,
  P1Warhorse,
  P1Default,
  P2Default,
  HorseStamina,
  HorseBurst,
  HorseFast,
  P1Wolf,
  Trap,
  Barrier,
  Carrowmire,
  P2Wolf,
  P2Griffin,
  P2Warhorse,
  P2Stag,
  Gullinbursti,
  Sleipnir,
  Reindeer_Frostreach,
  CatCart,
  Kelpie,
  DayNight,
  P2Kelpie,
  P2Reindeer_Frostreach,
  Total
};

enum class SteedMode {
  Free,
  Player,
  Loader,  ///< Galloping on the loading screen.
  Stabled
};

/// How far a campaign has come with a type of steed.
enum class SteedPosition { GemLocked, CoinLocked, Roaming, Ridden, Spawning };

struct SteedStatus {
  SteedPosition position = SteedPosition::GemLocked;
  int player = 0;  ///< While ridden.
  int land = 0;    ///< While roaming.
  bool hasBeenRidden = false;

  std::string ToString() const;
};

namespace SteedX {

/// The resource path of the type's template.
std::string_view GetPrefabPath(SteedType type);

}  // namespace SteedX
