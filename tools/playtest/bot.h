#pragma once

#include <memory>
#include <string_view>

class GameDriver;

/// A player that is not a person. It may look at anything, and acts only through the keyboard.
class Bot {
 public:
  /// "idle" only starts the clock, "steady" plays to win, "random" mashes every control. Null for any other name.
  static std::unique_ptr<Bot> Create(std::string_view name, uint64_t seed);

  virtual ~Bot() = default;
  /// Sets the keys for the next frame.
  virtual void Act(GameDriver& game) = 0;
};
