#pragma once

#include "engine/engine.h"
#include "playtest/bot.h"

class Payable;
class RealmSurvey;

/// Plays as a careful person would: one errand at a time, always the most rewarding for the ride, and home by dusk.
class SteadyBot : public Bot {
 public:
  void Act(GameDriver& game) override;

 private:
  struct Errand {
    enum class Kind { Ride, Fetch, Recruit, Pay };

    Kind kind = Kind::Ride;
    Ref<Component> target;  ///< What is fetched, recruited or paid.
    float x = 0.f;          ///< Where a ride ends.
    float worth = 0.f;
  };

  Errand Choose(GameDriver& game);
  /// Where to be when there is nothing to do: among the subjects, who hand over what they have earned.
  float NextStopOfRound(const RealmSurvey& realm);
  /// False when the errand is done, or has become pointless.
  bool Pursue(GameDriver& game);
  bool Pay(GameDriver& game, Ref<Payable> payable);
  bool Recruit(GameDriver& game);
  void Shun(float seconds);

  std::optional<Errand> _errand;
  float _chosenAt = 0.f;
  float _secondsThere = 0.f;
  bool _isPaying = false;
  int _stopOfRound = 0;
  /// What has just been tried, and the game time until which it is left alone.
  std::unordered_map<Ref<Component>, float> _shunned;
};
