/*
 * Gives the steed enumerations their names, reflects SteedStatus and maps each steed type to its
 * template path. The names serve for text, as in SteedStatus::ToString, while GetPrefabPath uses
 * the number of the type as an index. A new steed type therefore needs a name in the list and a
 * path at the position of its number.
 */
#include "monarch/steeds/steed_type.h"

#include "engine/engine.h"

ENUM_NAMES(SteedType, INVALID, Bear, P1Griffin, Lizard, Reindeer, Spookyhorse, Stag, Unicorn, P1Warhorse, P1Default,
           P2Default, HorseStamina, HorseBurst, HorseFast, P1Wolf, Trap, Barrier, Carrowmire, P2Wolf, P2Griffin,
           P2Warhorse, P2Stag, Gullinbursti, Sleipnir, Reindeer_Frostreach, CatCart, Kelpie, DayNight, P2Kelpie,
           P2Reindeer_Frostreach, Total);
ENUM_NAMES(SteedMode, Free, Player, Loader, Stabled);
ENUM_NAMES(SteedPosition, GemLocked, CoinLocked, Roaming, Ridden, Spawning);

REFLECT(SteedStatus) {
  FIELD(position);
  FIELD(player);
  FIELD(land);
  FIELD(hasBeenRidden);
}

// The land and player numbers count only in the state that uses them, so each is printed only
// there.
std::string SteedStatus::ToString() const {
  if (position == SteedPosition::Roaming)
    return Format("Roaming on Land {0} (hasBeenRidden: {1})", land, hasBeenRidden);
  if (position == SteedPosition::Ridden) return Format("Ridden by player {0}", player);
  return Format("{0}", position);
}

std::string_view SteedX::GetPrefabPath(SteedType type) {
  // The order must follow SteedType: Sleipnir is 22 and finds the 23rd path. Leaving one out would
  // shift all that follow and leave the last entry empty.
  static constexpr std::array<std::string_view, size_t(SteedType::Total)> paths{
      "Prefabs/Steeds/Bear",
      "Prefabs/Steeds/Griffin P1",
      "Prefabs/Steeds/Lizard",
      "Prefabs/Steeds/Reindeer",
      "Prefabs/Steeds/Spookyhorse",
      "Prefabs/Steeds/Stag",
      "Prefabs/Steeds/Unicorn",
      "Prefabs/Steeds/Warhorse P1",
      "Prefabs/Steeds/Horse Regular",
      "Prefabs/Steeds/Horse Regular P2",
      "Prefabs/Steeds/Horse Stamina",
      "Prefabs/Steeds/Horse Burst",
      "Prefabs/Steeds/Horse Fast",
      "Prefabs/Steeds/Wolf P1",
      "Prefabs/Steeds/Beetle",
      "Prefabs/Steeds/Golem",
      "Prefabs/Steeds/Hollowmane",
      "Prefabs/Steeds/Wolf P2",
      "Prefabs/Steeds/Griffin P2",
      "Prefabs/Steeds/Warhorse P2",
      "Prefabs/Steeds/Stag P2",
      "Prefabs/Steeds/Gullinbursti",
      "Prefabs/Steeds/Sleipnir",
      "Prefabs/Steeds/Reindeer_Frostreach",
      "Prefabs/Steeds/Catcart_frostreach",
      "Prefabs/Steeds/Kelpie",
      "Prefabs/Steeds/Horse DayNight_frostreach",
      "Prefabs/Steeds/Kelpie P2",
      "Prefabs/Steeds/Reindeer_frostreach P2",
  };
  // The cast turns INVALID (-1) into a huge unsigned number, so this one test turns away negative
  // values as well as Total (29).
  if (size_t(type) < paths.size()) return paths[size_t(type)];
  Log::Error("unassigned steed value, defaulting to horse");
  return paths[size_t(SteedType::P1Default)];
}
