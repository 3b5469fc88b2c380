#include <optional>
#include <set>

#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/portal.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/squid.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_blueprint.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "presentation/sky/celestial_body.h"
#include "realm/clock/land_data.h"
#include "realm/clock/times_of_day.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/saved_record.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

Ref<Portal> GateOnTheRight() {
  for (const Ref<Portal>& gate : Scenes::FindComponents<Portal>())
    if (gate->x() > 0.f && gate->type == Portal::Type::Regular) return gate;
  return nullptr;
}

std::vector<Ref<Troll>> Trolls() { return Scenes::FindComponents<Troll>(); }

/// The first island's one gate is in the east; this puts another as far out in the west.
void AddAGateInTheWest(Scenario& game) {
  const float centre = game.managers()->dominion->campfirePosition;
  game.Spawn("Prefabs/Enemies/Portal", centre - (GateOnTheRight()->x() - centre));
  game.Run(0.5f);
}

/// The first island, launched as a player finds it, with the realm's clock and the greed's manager to hand.
class EnemiesInPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!game) {
      ROAD_SKIPS_IF_BLOCKED(road);
      road.FailOnOtherFaults();
      GTEST_FAIL() << "the game did not get to play";
    }
    director = game->managers()->director;
    enemies = game->managers()->enemies;
  }

  /// The monarch takes no harm, so that only what the greed does is watched.
  void KeepTheMonarchUnhurt() { game->monarch()->damageable->invulnerable = true; }

  /// Through the night before the calendar's first boss day to half an hour into its morning, then `seconds` more.
  void ReachABossDaysMorning(float seconds) {
    int bossDay = 2;
    while (bossDay < 100 && director->GetDay(bossDay) != DayType::bossDay) ++bossDay;
    ASSERT_LT(bossDay, 100) << "the calendar has a boss day";
    director->SetTotalDaysInReign(bossDay);
    const float morning = game->managers()->dominion->dayStart;
    director->AdvanceTimeTo(morning - 1.f, true);
    game->Run(1.f);
    director->AdvanceTimeTo(morning + 0.5f);
    game->Run(seconds);
    ASSERT_EQ(director->CurrentDayForSpawning(), bossDay);
  }

  Road road;
  std::optional<Scenario> game = Launch(road);
  Ref<Director> director;
  Ref<EnemyManager> enemies;
};

TEST_F(EnemiesInPlay, AFelledGateLeavesARiftAndDarknessAndTwoHoursLaterTheGreedRetaliateWhileTheClockStands) {
  KeepTheMonarchUnhurt();
  const Ref<Portal> gate = GateOnTheRight();
  ASSERT_TRUE(gate);
  const float at = gate->x();
  AddAGateInTheWest(*game);  // left to retaliate
  EXPECT_TRUE(Trolls().empty());

  game->Teleport(at - 6.f);
  game->Run(2.f);
  game->Show("enemies a gate of the greed");
  const Ref<Damageable> body = gate->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  const float fell = Time::time();
  game->Run(0.5f);
  EXPECT_EQ(gate->state, Portal::State::Crumbled);
  const Ref<TeleporterRift> rift = game->Nearest<TeleporterRift>(at);
  ASSERT_TRUE(rift) << "it leaves a rift";
  EXPECT_NEAR(rift->x(), at, 0.5f);
  EXPECT_TRUE(enemies->isDarkness) << "and brings darkness";
  EXPECT_TRUE(enemies->isDangerous());
  game->Run(1.5f);
  game->Show("enemies a felled gate and its rift");

  // The clock stands from the fall until the danger is over.
  const float clock = director->currentTime();
  ASSERT_TRUE(game->RunUntil([] { return !Trolls().empty(); }, 25.f)) << "the greed retaliate";
  const float retaliation = Time::time() - fell;
  EXPECT_GT(retaliation, 20.f) << "two game hours later";
  EXPECT_LT(retaliation, 21.5f) << "once the queue at a gate has begun to flow";
  EXPECT_EQ(director->currentTime(), clock);

  // Once the greed are gone, the clock goes on.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        for (const Ref<Troll>& troll : Trolls()) Destroy(troll->object());
        return director->currentTime() != clock;
      },
      40.f))
      << "the clock goes on; dangerous " << enemies->isDangerous() << ", darkness " << enemies->isDarkness;
  EXPECT_FALSE(enemies->isDangerous());
  ROAD_ENDS(road);
}

TEST_F(EnemiesInPlay, AtDawnTheTrollsOfARegularWaveRetreatAndThoseOfABossWaveDoNot) {
  KeepTheMonarchUnhurt();
  Content::Define("Tests/Waves/Regular", "{type: Wave, numTrolls: 3}");
  Content::Define("Tests/Waves/Boss", "{type: Wave, numTrolls: 3, bossWave: true}");
  const int day = director->CurrentDayForSpawning();
  for (const char* wave : {"Tests/Waves/Regular", "Tests/Waves/Boss"}) {
    ASSERT_TRUE(enemies->SpawnWave(Content::Load<Wave>(wave), day, day, 1, Side::Right)) << wave;
  }
  ASSERT_TRUE(game->RunUntil([] { return Trolls().size() == 6; }, 15.f));
  const auto retreating = [] {
    return std::ranges::count_if(Trolls(), [](Ref<Troll> troll) { return troll->shouldRetreat; });
  };
  EXPECT_EQ(retreating(), 0);
  EXPECT_EQ(std::ranges::count_if(Trolls(), [](Ref<Troll> troll) { return troll->retreatAtDawn; }), 3);

  // Through the night to the realm's morning.
  const float morning = game->managers()->dominion->dayStart;
  director->AdvanceTimeTo(morning - 1.f, true);
  game->Run(1.f);
  EXPECT_EQ(retreating(), 0) << "not in the night";
  director->AdvanceTimeTo(morning + 0.5f);
  game->Run(1.f);
  EXPECT_EQ(retreating(), 3) << "the regular wave's three go home";
  for (const Ref<Troll>& troll : Trolls()) EXPECT_EQ(troll->shouldRetreat, troll->retreatAtDawn);
  ROAD_ENDS(road);
}

// On the island a wave of twenty-five leaves the eastern gate one at a time: the first after half a second, the rest
// 0.4 s apart, each from the gate itself.
TEST_F(EnemiesInPlay, AWaveOfTwentyFiveLeavesTheGateOneTrollAtATime) {
  KeepTheMonarchUnhurt();
  const Ref<Portal> gate = GateOnTheRight();
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->state, Portal::State::Closed);
  Content::Define("Tests/Waves/TwentyFive", "{type: Wave, numTrolls: 25}");
  const int day = game->managers()->director->CurrentDayForSpawning();
  const float start = Time::time();
  ASSERT_TRUE(
      game->managers()->enemies->SpawnWave(Content::Load<Wave>("Tests/Waves/TwentyFive"), day, day, 1, Side::Right));
  std::vector<float> births;
  for (std::vector<Ref<Troll>> seen; Time::time() < start + 15.f; game->Frame()) {
    for (const Ref<Troll>& troll : Trolls()) {
      if (std::ranges::find(seen, troll) != seen.end()) continue;
      seen.push_back(troll);
      births.push_back(Time::time() - start);
      EXPECT_NEAR(troll->x(), gate->x(), 1.5f) << "each comes out of the gate";
    }
  }
  ASSERT_EQ(births.size(), 25u);
  EXPECT_NEAR(births.front(), 0.5f, 0.05f);
  for (size_t i = 1; i < births.size(); ++i) EXPECT_NEAR(births[i] - births[i - 1], 0.4f, 0.05f) << "troll " << i;
  game->Show("enemies a wave leaving its gate");
  ROAD_ENDS(road);
}

/// The crown thief comes for the monarch, who has nothing to give but the crown; the test waits until it runs with it.
Ref<Crown> CrownInAThiefsHands(Scenario& game) {
  AddAGateInTheWest(game);  // for the thief to run to, away from the camp
  game.SetCoins(0);
  game.Spawn("Prefabs/Enemies/Stealer", game.monarch()->x() + 4.f);
  Ref<Crown> crown;
  const bool taken = game.RunUntil(
      [&] {
        crown = Scenes::FindComponent<Crown>();
        return crown && crown->heldByFoe();
      },
      30.f);
  return taken ? crown : nullptr;
}

TEST_F(EnemiesInPlay, KillingTheCrownThiefWithinTwelveOfTheMonarchSavesTheReign) {
  const Ref<Crown> crown = CrownInAThiefsHands(*game);
  ASSERT_TRUE(crown) << "the thief has the crown";
  const Ref<CrownStealer> thief = game->Nearest<CrownStealer>();
  ASSERT_TRUE(thief);
  game->Teleport(thief->x() - 8.f);
  const LogCapture log;
  const Ref<Damageable> body = thief->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  // Even once the monarch is far from where it fell, the reign goes on.
  game->Run(1.f);
  EXPECT_EQ(log.Count(" - Drop loot "), 1) << "it lets the crown fall";
  game->Show("enemies a felled crown thief lets the crown fall");
  game->Teleport(game->monarch()->x() - 30.f);
  game->Run(6.f);
  EXPECT_NE(game->state(), GameState::Loss);
  EXPECT_FALSE(crown && crown->heldByFoe());
  ROAD_ENDS(road);
}

TEST_F(EnemiesInPlay, ALoneMonarchTwelveOrMoreFromTheCrownThiefAtACheckLosesTheReign) {
  const Ref<Crown> crown = CrownInAThiefsHands(*game);
  ASSERT_TRUE(crown) << "the thief has the crown";
  // The thief runs for a gate away from the camp; the monarch falls behind it, towards the camp.
  const auto behind = [&](float distance) { return crown->x() + (crown->x() < 0.f ? distance : -distance); };
  const float taken = Time::time();
  for (game->Teleport(behind(11.f)); Time::time() < taken + 6.f; game->Frame()) game->Teleport(behind(11.f));
  EXPECT_NE(game->state(), GameState::Loss) << "within 12 there is still hope";
  game->Teleport(behind(13.f));
  const float away = Time::time();
  ASSERT_TRUE(game->RunUntil([&] { return game->state() == GameState::Loss; }, 6.f))
      << "the reign is lost; the game is in " << int(game->state()) << ", crowned " << game->monarch()->hasCrown
      << ", held " << (crown && crown->heldByFoe()) << ", crown at " << (crown ? crown->x() : 0.f) << ", monarch at "
      << game->monarch()->x();
  EXPECT_LE(Time::time() - away, 2.6f) << "at the next check";
  ROAD_ENDS(road);
}

TEST_F(EnemiesInPlay, OnABossDayTheRedMoonRisesInTheEvening) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(1.f));
  EXPECT_TRUE(enemies->isRedMoon) << "the day is a red moon's";
  const Ref<BlenderState> sky = Content::Load<BlenderState>("Blender/OakAndBirch/Red Moon");
  const Ref<Blender> blender = game->managers()->blender;
  EXPECT_FALSE(blender->FindState(sky, 0)) << "but it has not risen by day";

  director->AdvanceTimeTo(director->CurrentTimesOfDay()->eveningStart + 0.2f);
  game->Run(1.f);
  EXPECT_TRUE(blender->FindState(sky, 0)) << "it rises in the evening";
  game->Run(10.f);
  game->Show("enemies the red moon");
  ROAD_ENDS(road);
}

// A realm that becomes safe later in a boss day's morning (the night's greed gone) keeps the red moon that waits for
// the evening; it is not put off until the boss wave comes.
TEST_F(EnemiesInPlay, ARedMoonWaitingForTheEveningOutlastsASafeMorning) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(1.f));
  ASSERT_TRUE(enemies->isRedMoon);
  for (const Ref<Enemy>& enemy : Scenes::FindComponents<Enemy>()) Destroy(enemy->object());
  ASSERT_TRUE(game->RunUntil([&] { return !enemies->isDangerous(); }, 12.f)) << "the night's greed are gone";
  const Ref<Dominion> realm = game->managers()->dominion;
  realm->BecomeUnsafe();
  realm->BecomeSafe();
  EXPECT_TRUE(enemies->isRedMoon);

  director->AdvanceTimeTo(director->CurrentTimesOfDay()->eveningStart + 0.2f);
  game->Run(1.f);
  const Ref<BlenderState> sky = Content::Load<BlenderState>("Blender/OakAndBirch/Red Moon");
  EXPECT_TRUE(game->managers()->blender->FindState(sky, 0)) << "it rises in the evening";
  ROAD_ENDS(road);
}

// A red moon that rises again while the last one still fades from the sky (a realm made safe, and then another boss
// wave) keeps the moon red: the fading one does not swap it back behind the new one.
TEST_F(EnemiesInPlay, ARedMoonRisingAgainWhileTheLastFadesKeepsTheMoonRed) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(1.f));
  director->AdvanceTimeTo(director->CurrentTimesOfDay()->eveningStart + 0.2f);
  game->Run(1.f);
  const auto redMoons = [&] {
    return std::ranges::count_if(director->lunarCelestialBodies, [](Ref<CelestialBody> moon) {
      return moon && moon->GetComponent<SpriteRenderer>()->material()->name() == moon->bloodMoonMaterial->name();
    });
  };
  ASSERT_GT(redMoons(), 0) << "the red moon has risen";

  for (const Ref<Enemy>& enemy : Scenes::FindComponents<Enemy>()) Destroy(enemy->object());
  ASSERT_TRUE(game->RunUntil([&] { return !enemies->isDangerous(); }, 12.f));
  const Ref<Dominion> realm = game->managers()->dominion;
  realm->BecomeUnsafe();
  realm->BecomeSafe();
  ASSERT_FALSE(enemies->isRedMoon) << "the safe realm calls it off";
  game->Run(2.f);
  enemies->StartRedMoon();  // as the next boss wave does
  game->Run(10.f);
  EXPECT_TRUE(enemies->isRedMoon);
  EXPECT_EQ(redMoons(),
            std::ranges::count_if(director->lunarCelestialBodies, [](Ref<CelestialBody> moon) { return bool(moon); }))
      << "every moon is red";
  ROAD_ENDS(road);
}

// A retaliation that was waiting when the island was saved comes after the load from a side drawn then, since none was
// kept: now from one gate, now from the other.
TEST_F(EnemiesInPlay, ARetaliationLoadedWithoutItsSideComesFromEitherGate) {
  KeepTheMonarchUnhurt();
  AddAGateInTheWest(*game);
  const float centre = game->managers()->dominion->campfirePosition;
  std::set<Side> sides;
  for (int i = 0; i < 8 && sides.size() < 2; ++i) {
    enemies->ApplyData(EnemyManagerData{.retaliationsQueued = 1, .retaliationCountdown = 0.1f, .isDarkness = true});
    ASSERT_TRUE(game->RunUntil([] { return !Trolls().empty(); }, 5.f)) << "retaliation " << i;
    sides.insert(Trolls().front()->x() < centre ? Side::Left : Side::Right);
    for (const Ref<Troll>& troll : Trolls()) Destroy(troll->object());
    game->Run(0.5f);
  }
  EXPECT_EQ(sides.size(), 2u);
  enemies->ClearDarkness();
  ROAD_ENDS(road);
}

// A gate that falls while the last darkness still fades away brings the darkness back in full.
TEST_F(EnemiesInPlay, DarknessCalledBackWhileItFadesComesBackInFull) {
  const Ref<BlenderState> dark = Content::Load<BlenderState>("Blender/OakAndBirch/Retaliation");
  const Ref<Blender> blender = game->managers()->blender;
  enemies->StartDarkness();
  game->Run(6.f);
  enemies->ClearDarkness();
  game->Run(2.f);
  enemies->StartDarkness();
  game->Run(12.f);
  for (const int player : {0, 1}) {
    const Blender::Fader fader = blender->FindState(dark, player);
    ASSERT_TRUE(fader) << "player " << player;
    EXPECT_NEAR(fader->weight, 1.f, 0.01f) << "player " << player;
  }
  enemies->ClearDarkness();
  ROAD_ENDS(road);
}

// On a red moon's morning a troll that steps out far from the realm stands the clock for a moment, as every new enemy
// is a danger until the next check finds it none; the realm is safe by day, and the clock goes on all the same.
// The boss wave of a red-moon night calls the red moon up again after it has risen: it rises again, and what waits for
// its rising (the steeds of day and night) hears of it once more.
TEST_F(EnemiesInPlay, ABossWaveAfterTheRedMoonHasRisenRaisesItAgain) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(1.f));
  int risings = 0;
  enemies->OnRedMoonStart.Subscribe(game->monarch(), [&] { ++risings; });
  director->AdvanceTimeTo(director->CurrentTimesOfDay()->eveningStart + 0.2f);
  game->Run(1.f);
  ASSERT_EQ(risings, 1) << "it has risen";

  Content::Define("Tests/Waves/Boss", "{type: Wave, numTrolls: 1, bossWave: true}");
  const int day = director->CurrentDayForSpawning();
  ASSERT_TRUE(enemies->SpawnWave(Content::Load<Wave>("Tests/Waves/Boss"), day, day, 1, Side::Right));
  game->Run(1.f);
  EXPECT_EQ(risings, 2);
  EXPECT_TRUE(enemies->isRedMoon);
  ROAD_ENDS(road);
}

TEST_F(EnemiesInPlay, ARedMoonsMorningClockStoodByAnEnemyThatIsNoDangerGoesOn) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(3.f));
  ASSERT_TRUE(enemies->isRedMoon);
  ASSERT_TRUE(game->managers()->dominion->isSafe());

  game->Spawn("Prefabs/Enemies/Troll", GateOnTheRight()->x());
  ASSERT_TRUE(game->RunUntil([&] { return director->clockSpeedModifier == 0.f; }, 1.f)) << "the clock stands";
  ASSERT_TRUE(game->RunUntil([&] { return director->clockSpeedModifier != 0.f; }, 5.f)) << "and goes on";
  const float time = director->currentTime();
  game->Run(2.f);
  EXPECT_GT(director->currentTime(), time);
  ROAD_ENDS(road);
}

// An island that was saved and left while the dark of a fallen gate stood its clock (the realm sailed away in it) comes
// back so when an heir lands: no danger about, the realm safe, and no one who stopped the clock. It goes on.
TEST_F(EnemiesInPlay, AClockThatComesBackStoodInTheDarkWithNoDangerAboutGoesOn) {
  KeepTheMonarchUnhurt();
  ASSERT_NO_FATAL_FAILURE(ReachABossDaysMorning(3.f));
  ASSERT_TRUE(game->managers()->dominion->isSafe());
  enemies->StartDarkness();
  director->clockSpeedModifier = 0.f;
  EXPECT_TRUE(game->RunUntil([&] { return director->clockSpeedModifier != 0.f; }, 5.f)) << "the clock stands for ever";
  enemies->ClearDarkness();
  ROAD_ENDS(road);
}

// A troll in the dark stood the clock, and the way out of the cave, which sends every enemy home, set the clock going
// again before the danger check had seen the danger end. On the next day the monarch goes into the cave, whose clock
// stands while anybody is inside: it stays standing, although the realm is safe and no danger is about.
TEST_F(EnemiesInPlay, ACavesClockStandsThoughTheWayOutOfItLastSetGoingAClockThatDangerStood) {
  KeepTheMonarchUnhurt();
  const Ref<BombablePortal> cave = game->Nearest<BombablePortal>(1000.f);
  ASSERT_TRUE(cave);
  const float camp = game->managers()->dominion->campfirePosition;
  director->AdvanceTimeTo(1.f, true);
  enemies->StartDarkness();
  game->Spawn("Prefabs/Enemies/Troll", camp + 6.f);
  ASSERT_TRUE(game->RunUntil([&] { return director->clockSpeedModifier == 0.f; }, 3.f)) << "the danger stands it";

  cave->OnTraversePortal(true);
  game->Run(1.f);
  enemies->Retreat();
  cave->OnTraversePortal(false);
  ASSERT_NE(director->clockSpeedModifier, 0.f) << "the way out sets it going";
  for (const Ref<Troll>& troll : Trolls()) Destroy(troll->object());
  enemies->ClearDarkness();
  director->AdvanceTimeTo(game->managers()->dominion->dayStart + 0.5f, true);
  ASSERT_TRUE(game->RunUntil([&] { return game->managers()->dominion->isSafe(); }, 15.f)) << "a safe morning";

  cave->OnTraversePortal(true);
  const float inside = director->currentTime();
  game->Run(12.f);
  EXPECT_EQ(director->clockSpeedModifier, 0.f) << "the cave's clock stands";
  EXPECT_EQ(director->currentTime(), inside);
  cave->OnTraversePortal(false);
  ROAD_ENDS(road);
}

// At night a squid from the eastern gate fills its hands with townsfolk at the camp and carries them all the way back
// into the gate, while the monarch stays at the camp.
TEST_F(EnemiesInPlay, AFullSquidCarriesItsVictimsIntoItsGate) {
  KeepTheMonarchUnhurt();
  const Ref<Portal> gate = GateOnTheRight();
  ASSERT_TRUE(gate);
  const float camp = game->managers()->dominion->campfirePosition;
  game->Teleport(camp);
  for (const float x : {camp + 3.f, camp + 4.f, camp + 5.f}) game->Spawn("Prefabs/Characters/Peasant", x);
  game->managers()->director->AdvanceTimeTo(1.f, true);
  const Ref<Squid> squid =
      EnemyBlueprint{.type = EnemyType::Squid}.Instantiate({gate->x(), Util::GroundY, 0.f}).As<Squid>();
  ASSERT_TRUE(squid);
  ASSERT_TRUE(game->RunUntil([&] { return squid->victims().size() == 2; }, 120.f)) << "it fills its hands";
  const std::vector<Ref<Character>> carried = squid->victims();
  game->Show("enemies a full squid");
  ASSERT_TRUE(game->RunUntil([&] { return !squid->activeInHierarchy(); }, 120.f))
      << "it goes into its gate; it is at " << squid->x() << ", the gate at " << gate->x();
  EXPECT_LE(std::abs(squid->x() - gate->x()), 3.f) << "at the gate";
  EXPECT_FALSE(squid && squid->activeSelf()) << "and is parked in its pool";
  for (const Ref<Character>& victim : carried) EXPECT_FALSE(victim && victim->activeInHierarchy()) << "with them";
  ROAD_ENDS(road);
}

}  // namespace
