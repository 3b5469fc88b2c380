/*
 * Tops up a fixed number of places with units around the campfire. Each place keeps its kind for
 * good, as its index picks the template: place 13 takes entry 3, a troll.
 */
#include "playtest/crowd.h"

#include "monarch/player.h"
#include "playtest/game_driver.h"
#include "realm/dominion.h"
#include "units/damageable.h"

namespace {

// Of every ten units, six are citizens.
constexpr std::array<std::string_view, 10> mix = {
    "Prefabs/Characters/Archer", "Prefabs/Enemies/Troll",      "Prefabs/Characters/Worker",
    "Prefabs/Enemies/Troll",     "Prefabs/Characters/Farmer",  "Prefabs/Characters/Pikeman",
    "Prefabs/Enemies/Troll",     "Prefabs/Characters/Peasant", "Prefabs/Enemies/Troll",
    "Prefabs/Characters/Archer",
};
constexpr float reach = 60.f;

}  // namespace

void Crowd::Replenish(GameDriver& game) {
  if (_units.empty()) return;
  game.monarch()->damageable->invulnerable = true;
  for (size_t place = 0; place < _units.size(); ++place) {
    // A place is filled when it has never held a unit, or when its unit is gone or inactive.
    if (_units[place] && _units[place]->activeSelf()) continue;
    const float x = game.managers()->dominion->campfirePosition + Random::Range(-reach, reach);
    _units[place] = game.Spawn(mix[place % mix.size()], x);
  }
}
