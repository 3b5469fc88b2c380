/*
 * Maps a player's name to its bot; of the three, only the random one takes the seed, so the others
 * play alike whatever seed is given.
 */
#include "playtest/bot.h"

#include "playtest/game_driver.h"
#include "playtest/random_bot.h"
#include "playtest/steady_bot.h"

namespace {

class IdleBot : public Bot {
  void Act(GameDriver& game) override { game.isPlaying() ? game.ReleaseKeys() : game.PressOnTowardsPlay(); }
};

}  // namespace

std::unique_ptr<Bot> Bot::Create(std::string_view name, uint64_t seed) {
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "steady") return std::make_unique<SteadyBot>();
  if (name == "random") return std::make_unique<RandomBot>(seed);
  return nullptr;
}
