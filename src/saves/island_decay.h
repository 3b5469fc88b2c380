#pragma once

#include "saves/object_data.h"

/// What becomes of an island while the campaign goes on elsewhere. The days of absence are *fodder*, which its objects
/// absorb in a fixed order: squires, catapults, then the walls from the outside in, with citizens and hunters leaving
/// as the walls fall. It acts on the records, before any object is made.
namespace IslandDecay {

struct Options {
  std::string* log = nullptr;  ///< Receives an account of it.
  bool forceEnable = false;
  bool incrementStats = false;
};

/// Sets the `daysOfDecay` of the objects that are touched, which also lose their records. False when nothing decays.
bool DistributeDecay(double lastPlayedTimeDays, double arrivalTimeDays, int land, std::vector<ObjectData>& objects,
                     const Options& options = {});

/// Whether the object is gone. One that has a decayed version becomes that instead.
bool ApplyDecay(ObjectData& object);

/// Whether the group uses fodder up.
bool HasDecayResistance(DecayHint hint);

}  // namespace IslandDecay
