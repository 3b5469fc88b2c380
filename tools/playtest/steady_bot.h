#pragma once

#include "engine/engine.h"
#include "playtest/bot.h"

class Boat;
class Payable;
class RealmSurvey;
class SidedCaveData;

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

  /// What the guide asks for now, which the game enforces: coins dropped only by the vagrants, or paid for one thing.
  struct Lesson {
    bool isActive = false;
    float x = 0.f;  ///< Where the guide's hint is.
    float reach = 0.f;
    bool atVagrants = false;
    bool canDrop = true;
    std::string payableTag;  ///< What alone may be paid for.
  };

  Errand Choose(GameDriver& game);
  /// Once a bomb is on its way the monarch goes with it: ahead of it to the cave's mouth, pays it there and at the
  /// hill, and runs out before the cave falls. False while there is no assault.
  bool Assault(GameDriver& game);
  bool AssaultOn(GameDriver& game, SidedCaveData& cave);
  /// Rides home from a crown stealer that hunts outside the walls. False while there is none.
  bool EscapeStealer(GameDriver& game);
  Lesson LessonNow() const;
  /// -1 or 1 to ride away from an enemy that is too near, or 0.
  int WayFromDanger(GameDriver& game, float range) const;
  /// Where to be when there is nothing to do: among the subjects, who hand over what they have earned.
  float NextStopOfRound(const RealmSurvey& realm);
  /// False when the errand is done, or has become pointless.
  bool Pursue(GameDriver& game);
  bool Pay(GameDriver& game, Ref<Payable> payable);
  bool Recruit(GameDriver& game);
  void Shun(float seconds);

  std::optional<Errand> _errand;
  Lesson _lesson;
  float _chosenAt = 0.f;
  std::optional<float> _fleeingSince;
  float _secondsThere = 0.f;
  /// How long the monarch has stood by a vagrant without leave to drop a coin.
  float _waitingToDrop = 0.f;
  bool _isPaying = false;
  /// How far beside the pay point the monarch stands, to have the game choose that payable over a neighbour.
  float _sidestep = 0.f;
  int _stopOfRound = 0;
  int _loggedDay = -1;
  std::string _caveLine;
  /// Where the bomb was when it last rolled on, and when.
  float _bombAt = 0.f;
  float _bombMovedAt = 0.f;
  /// Since when the bomb has waited at the cave's mouth for the archers of its escort.
  std::optional<float> _escortShortSince;
  /// The boat whose bell has been rung, and when.
  Ref<Boat> _calledBoat;
  float _bellRungAt = 0.f;
  /// What has just been tried, and the game time until which it is left alone.
  std::unordered_map<Ref<Component>, float> _shunned;
};
