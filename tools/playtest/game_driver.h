#pragma once

#include "common/scene/managers.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "flow/game_types.h"

class Payable;
class Player;

/// Runs the real game without a person: the same code and content, a virtual 60 Hz clock, and a keyboard to press. One
/// seed and one input make one run. There is one to a process.
class GameDriver {
 public:
  static constexpr float frameSeconds = 1.f / 60.f;
  static constexpr float daySeconds = 240.f;

  struct Options {
    uint64_t seed = 1;
    int biome = 0;      ///< Chosen if the campaign is new.
    int challenge = 0;  ///< The id of a challenge to play in place of the campaign.
    std::string home;
  };

  /// Launches the program.
  explicit GameDriver(Options options);
  GameDriver(const GameDriver&) = delete;

  // The clock
  void Frame();
  void Run(float seconds);
  /// False when the condition still does not hold after `seconds`.
  [[nodiscard]] bool RunUntil(FunctionRef<bool()> condition, float seconds);

  // The keyboard
  void Hold(KeyCode key, bool held = true);
  /// Presses the key for the next frame only. Asked for frame after frame, it is tapped a few times a second.
  void Tap(KeyCode key);
  /// Whether the key is down now, held or tapped.
  bool IsHeld(KeyCode key) const { return _held.contains(key); }
  /// -1, 0 or 1.
  void Steer(int direction, bool gallop = false);
  void ReleaseKeys();

  // Getting about, by the keyboard alone
  /// Whether the monarch can be ridden and the clock runs, or stands because the monarchs are inside a cave.
  bool isPlaying() const;
  /// One frame's worth of what a person does outside play: the title, the choice of biome, the intro, notices, dialogs,
  /// the end of a challenge and maps.
  void PressOnTowardsPlay();
  [[nodiscard]] bool RunUntilPlaying(float seconds = 180.f);
  /// Presses on towards play in every frame until the condition holds; false if the seconds run out first.
  [[nodiscard]] bool PressOnUntil(FunctionRef<bool()> condition, float seconds);
  /// Steers for one frame. True once the monarch stands within `tolerance` of `x`.
  bool SteerTowards(float x, float tolerance = 0.3f);
  [[nodiscard]] bool RideTo(float x, float seconds = 180.f);
  /// Rides there and holds Pay until the whole price has been taken.
  [[nodiscard]] bool PayFor(Ref<Payable> payable);
  /// Saves the island and the campaign, as the menu does. False when the save has not succeeded after `seconds`.
  [[nodiscard]] bool SaveAndWait(float seconds = 30.f);

  // Looking
  Ref<Managers> managers() const { return Managers::InstExists() ? Managers::Inst() : nullptr; }
  Ref<Player> monarch() const;
  /// Loading while there is no island.
  GameState state() const;
  /// The active component of that class that is nearest to `x`, or to the monarch.
  template <class T>
  Ref<T> Nearest(std::optional<float> x = {}) const {
    const std::vector<Ref<T>> all = Scenes::FindComponents<T>();
    const auto distance = [from = x ? *x : monarchX()](Ref<T> one) { return std::abs(one->x() - from); };
    return all.empty() ? nullptr : std::ranges::min(all, {}, distance);
  }
  /// Draws the screen at 1280 by 720 into a PNG file.
  void TakePicture(const std::string& file) const;

  // What no player can do
  /// An instance of a template on the ground at `x`, from its pool if it has one, and registered for co-op as the
  /// island's building registers what it places.
  Ref<SceneObject> Spawn(std::string_view templatePath, float x);
  void Teleport(float x);
  void SetCoins(int coins);

  /// Raised after every frame.
  Event<> OnFrame;

 private:
  float monarchX() const;
  void PressOnThroughLoading();
  /// The island to sail to.
  int WantedLand() const;

  Options _options;
  OrderedSet<KeyCode> _held;
  OrderedSet<KeyCode> _tapped;
  std::unordered_map<KeyCode, int> _lastTapFrame;
};
