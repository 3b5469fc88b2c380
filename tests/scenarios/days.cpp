/*
 * Moves the director's clock ahead to the wanted island day, drops the events and portal waves
 * that are queued, then runs the game until ordinary play has resumed.
 */
#include "scenarios/days.h"

#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/season.h"
#include "routine/core/skein4r.h"
#include "ui/menu/menu.h"

::testing::AssertionResult SkipToDay(Scenario& game, int day) {
  const Ref<Director> director = game.managers()->director;
  director->AdvanceTime(float(day - director->CurrentIslandDays()) * HoursPerDay);
  director->ClearAllEvents(true);
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>()) portal->ClearSpawnQueue();
  const Ref<Stats> stats = game.managers()->stats;
  // A displayed rank below the reached one means that a crown panel is still to come for that
  // player.
  const auto allShown = [&] {
    return stats->GetInt(Stat::DisplayedChallengeRankP1) >= stats->GetInt(Stat::ChallengeRankP1) &&
           stats->GetInt(Stat::DisplayedChallengeRankP2) >= stats->GetInt(Stat::ChallengeRankP2);
  };
  if (game.RunUntil(
          [&] {
            // A hidden menu is not enough: the panel's routine may still be running, or the world
            // may still stand at a time scale of 0.
            return director->CurrentIslandDays() >= day && allShown() && !Menu::IsMenuShown() &&
                   !Menu::Inst()->showChallengeRankUpPanel->running() && Time::timeScale() == 1.f;
          },
          120.f))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Format(
             "it is day {0} at {1} in {2}; the clock {3} at {4} times, the world at {5}", director->CurrentIslandDays(),
             director->currentTime(), game.state(), director->playing ? "runs" : "stands", director->clockSpeedModifier,
             Time::timeScale());
}
