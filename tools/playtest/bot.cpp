#include "playtest/bot.h"

#include <random>

#include "playtest/game_driver.h"
#include "playtest/steady_bot.h"

namespace {

class IdleBot : public Bot {
  void Act(GameDriver& game) override { game.isPlaying() ? game.ReleaseKeys() : game.PressOnTowardsPlay(); }
};

class RandomBot : public Bot {
 public:
  explicit RandomBot(uint64_t seed) : _dice(seed) {}

  void Act(GameDriver& game) override {
    if (game.state() == GameState::Loading) return game.PressOnTowardsPlay();
    // Riding and paying are what gets somewhere, so those keys stay down for longer.
    for (const KeyCode key :
         {KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::LeftShift, KeyCode::J, KeyCode::L, KeyCode::K}) {
      if (OneIn(90)) game.Hold(key, OneIn(2));
    }
    const int rarity = game.isPlaying() ? 900 : 40;
    for (const KeyCode key : {KeyCode::W, KeyCode::I, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                              KeyCode::Return, KeyCode::Escape, KeyCode::Backspace, KeyCode::Q, KeyCode::E}) {
      if (OneIn(rarity)) game.Tap(key);
    }
  }

 private:
  bool OneIn(int chances) { return _dice() % chances == 0; }

  std::mt19937_64 _dice;  // its own, so that it does not draw from the game's
};

}  // namespace

std::unique_ptr<Bot> Bot::Create(std::string_view name, uint64_t seed) {
  if (name == "idle") return std::make_unique<IdleBot>();
  if (name == "steady") return std::make_unique<SteadyBot>();
  if (name == "random") return std::make_unique<RandomBot>(seed);
  return nullptr;
}
