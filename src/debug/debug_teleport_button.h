#pragma once

#include "debug/debug_button.h"

class Player;

enum class DebugTeleportLocation {
  Campfire = 1,
  HermitCabin,
  Statue,
  TimeStatue,
  RulerCage,
  RulerShrine,
  Lighthouse,
  Forge,
  BoarCamp,
  DogSpawn,
  BeggarCamp,
  BoatWharf,
  Quarry,
  IronMine,
  SteedSpawn1,
  SteedSpawn2,
  LeftCave,
  RightCave,
  LeftBorder,
  RightBorder,
  PikeShopLeft,
  PikeShopRight,
  WorkshopLeft,
  WorkshopRight,
  RulerPuzzle,
  LeftBeach,
  RightBeach,
  Bridge,
};

/// Moves the monarch to a place of the island, and is greyed out on an island without that place.
class DebugTeleportButton : public DebugButton {
 public:
  DebugTeleportLocation location = DebugTeleportLocation::Campfire;

  void TeleportPlayerToLocation(Ref<Player> player);
  /// Its x. Where an island has several, each call gives the next one out from the camp.
  std::optional<float> TryGetTeleportLocationPosition(DebugTeleportLocation place);

  void OnEnable() override;

 protected:
  bool IsAvailable() const override { return targetPosition && DebugButton::IsAvailable(); }

 private:
  /// Only on an island with a realm; elsewhere the last answer stands.
  void FindTargetPosition();
  template <class T>
  std::optional<float> NextClosest();

  std::optional<float> targetPosition;
  size_t lastObjectIndex = 0;
};
