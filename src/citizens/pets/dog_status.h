#pragma once

#include "engine/core/color.h"

enum class DogType { Dog, WolfPup };

/// Locked is still trapped under its tree, PickedUp carried by an enemy, Stolen lost in a portal.
enum class DogPosition { Locked, Roaming, PickedUp, Stolen };

/// What the campaign remembers of one of its two dogs.
struct DogStatus {
  DogPosition position = DogPosition::Locked;
  int land = 0;
  Color color;
  DogType type = DogType::Dog;
  int preferedPlayer = 0;  ///< 1 or 2; 0 takes to the nearest monarch
};
