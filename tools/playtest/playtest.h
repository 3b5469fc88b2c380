#pragma once

#include "playtest/bot.h"
#include "playtest/crowd.h"
#include "playtest/game_driver.h"
#include "playtest/report.h"

/// One run of a Bot, for so many days or until the campaign has got somewhere.
class Playtest {
 public:
  struct Options {
    GameDriver::Options game;
    std::string player = "idle";
    std::optional<float> days;
    std::string until;  ///< "sailed", "won", "lost", or empty.
    int crowd = 0;
    std::string shots;                  ///< A folder for the pictures.
    double secondsBetweenShots = 30.0;  ///< Of play: three game hours.
    std::string watch;  ///< The class of a component whose object the pictures show in place of the monarch.
    std::optional<uint16_t> hostPort;
    std::string joinAddress;
  };

  explicit Playtest(Options options);
  ~Playtest();
  Report Run();

  /// From here on a request to terminate or interrupt ends the run at the next frame, which is reported as any other.
  static void StopOnSignals();

  GameDriver& game() { return _game; }

 private:
  bool IsOver() const;
  void PlayFrame();
  void FollowCampaign();
  void TakePictures();
  Ref<SceneObject> Watched() const;
  void Connect();
  void Join();

  Options _options;
  std::unique_ptr<Bot> _bot;
  GameDriver _game;
  Crowd _crowd;
  Report _report;
  std::vector<float> _frameMs, _physicsMs;
  GameState _lastState = GameState::Loading;
  float _secondsOutOfPlay = 0.f;
  int _shotsTaken = 0;
  /// What the camera followed before it turned to the watched object for the next picture.
  std::optional<std::vector<Ref<SceneObject>>> _turnedFrom;
  bool _hasConnected = false;
  bool _hasJoined = false;  ///< A client that has caught up with its host.
  int _joinAttempts = 0;
  bool _hasLeftPlay = false;  ///< Since the last attempt to join, which leaves play at once.
  bool _hasSurveyed = false;  ///< A client does so as its host leaves, on the island that they shared.
};
