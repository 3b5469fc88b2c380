#pragma once

#include "routine/handles.h"

#include "engine/engine.h"

class Boat;
class Mover;

/// How passengers get onto the boat.
namespace Boarding {

/// In the boat's lists of archers and workers, the mark of one who brings a shield.
inline constexpr int kCarriesShield = 1;

/// The citizen hops onto a random spot of the deck and is out of play from then on. Each peer moves its own copy.
void HopAboard(Ref<SceneObject> citizen, Ref<Boat> boat);

/// Calls `embark` with the realm's boat: at once, or as soon as a joining client has one.
void WhenBoatIsThere(Ref<Component> passenger, std::function<void(Ref<Boat>)> embark);

/// Runs to the boat for as long as it is afloat and `hasRoom`. A boat that is still being pushed is not waited for.
Routine::Steps RunToBoat(Ref<Mover> mover, Ref<Boat> boat, float speed, std::function<bool()> hasRoom);

}  // namespace Boarding
