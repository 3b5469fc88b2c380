#pragma once

#include <string>

#include "engine/core/object.h"

class Collider;
class GameDriver;
class Scenario;

// What two launches or two peers of one island must see alike, written down to be compared.

/// The island as generation made it: its width, and each tile and each strewn object with its place in its layer and
/// its picture, in order.
std::string Landscape();

/// Each post in which an archer stands, within a tenth of a unit, and in what look, in order of place. A peer without
/// world authority does not know who keeps which post, only who stands there.
std::string ArcherPosts();

/// Builds a tower by the eastern border with its wall, and brings the archers to man it at night; the clock and the
/// waiting are the caller's.
void RaiseATowerAndItsArchers(GameDriver& game);

/// The wall at the western end of the land, by the pier, past which the monarch cannot ride; none when there is none.
Ref<Collider> WesternLandsEnd();
/// Lights the camp's fire, which opens the tutorial's walls, and brings the monarch up against that wall from three
/// units inside it: the wall, or none when the fire cannot be paid or the wall does not stop him there, which is then
/// noted.
Ref<Collider> RideToTheWesternLandsEnd(Scenario& game);
