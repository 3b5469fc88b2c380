#include <optional>

#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shop.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "flow/game.h"
#include "flow/intro_sequence.h"
#include "monarch/player.h"
#include "presentation/light/fire.h"
#include "presentation/scenery/title.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/ingame/info_text.h"
#include "ui/menu/menu.h"
#include "units/wallet/wallet.h"
#include "wildlife/deer.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

TEST(FirstIsland, TheLaunchTakesEveryStepInOrder) {
  Road road;
  GameDriver game(Scenario::InTestHome());
  if (!game.RunUntilPlaying()) {
    road.Stop(Format("The game did not get to play: it is in {0}", game.state()));
    ROAD_ENDS(road);
  }

  std::vector<std::string> steps;
  for (const Log::Entry& entry : road.entries()) {
    if (entry.message.starts_with("ProgramDirector begun ")) steps.push_back(entry.message.substr(22));
  }
  EXPECT_THAT(steps, testing::ElementsAre("Preload", "LoadingLoaderScene", "Engagement", "InitialisingFiler",
                                          "ShowSaveWarningScreen", "PlayfabLogin", "LoadingGlobalSaveData",
                                          "LoadingIslandSaveData", "ShowingSplash", "LoadingMainScene", "BuildingLevel",
                                          "RunningGame"));
  ROAD_ENDS(road);
}

TEST(FirstIsland, ANewMonarchLightsTheCampfire) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f);
  if (!campfire) road.Stop("The first island has no campfire to pay for");
  if (!campfire) ROAD_ENDS(road);
  game->Show("campfire-before");
  game->SetCoins(10);
  const float campX = campfire->object()->x();
  const bool isPaid = game->PayFor(campfire);
  game->Run(2.f);
  game->Show("campfire-after");
  ROAD_SKIPS_IF_BLOCKED(road);
  EXPECT_TRUE(isPaid);

  // The fire that was paid for burns where it was lit, by day as well as by night.
  const Ref<Fire> hearth = game->Nearest<Fire>(campX);
  ASSERT_TRUE(hearth && std::abs(hearth->object()->x() - campX) < 0.5f) << "no fire at the camp";
  EXPECT_TRUE(hearth->isBurning());
  EXPECT_FALSE(hearth->burnsAtNightOnly) << "it would go out by day";
  ROAD_ENDS(road);
}

// Launches a new campaign as far as its intro; false, with the road stopped, when it never begins.
bool ReachTheIntro(GameDriver& game, Road& road) {
  const bool isInIntro = game.RunUntil(
      [&] {
        if (game.state() == GameState::Intro) return true;
        game.PressOnTowardsPlay();
        return false;
      },
      180.f);
  game.ReleaseKeys();
  if (!isInIntro) road.Stop(Format("The intro never began: the game is in {0}", game.state()));
  return isInIntro;
}

// The camera rests on two deer while the clock stands; it starts when the monarch rides through the trigger on the way
// from the landing to the camp.
TEST(FirstIsland, TheIntroWaitsForTheMonarchToRideTowardsTheCamp) {
  Road road;
  GameDriver game(Scenario::InTestHome());
  if (!ReachTheIntro(game, road)) ROAD_ENDS(road);
  EXPECT_EQ(Scenes::FindComponents<Deer>().size(), 2u);
  const Director& clock = *game.managers()->director;
  const float hour = clock.currentTime();

  // Moves go unheard for two seconds and the unresponsive period; the first one after them ends the intro.
  const Ref<IntroSequence> intro = game.managers()->game->GetComponent<IntroSequence>();
  const float landed = game.monarch()->x();
  game.Steer(1);
  game.Run(2.f + intro->unresponsivePeriod - 0.1f);
  EXPECT_EQ(game.state(), GameState::Intro);
  EXPECT_NEAR(game.monarch()->x(), landed, 0.01f);
  EXPECT_TRUE(game.RunUntil([&] { return game.state() == GameState::Playing; }, 0.2f + intro->panDelay + 0.1f));
  game.Steer(0);

  game.Run(10.f);
  EXPECT_FALSE(clock.playing);
  EXPECT_EQ(clock.currentTime(), hour);

  const std::optional<float> trigger = game.managers()->game->playerStartX;
  ASSERT_TRUE(trigger.has_value());
  EXPECT_LT(game.monarch()->x(), *trigger) << "the monarch starts beyond the trigger";
  EXPECT_LT(*trigger, game.managers()->dominion->campfirePosition) << "the trigger is not on the way to the camp";
  EXPECT_TRUE(game.RunUntil(
      [&] {
        game.Steer(1);
        return clock.playing;
      },
      60.f));
  game.ReleaseKeys();
  game.Run(5.f);
  EXPECT_GT(clock.currentTime(), hour);
  ROAD_ENDS(road);
}

// A deer that has gone before the monarch first moves does not keep the other from fleeing, nor the intro from ending.
// The menu can be opened while the intro plays, and the intro goes on once it is closed.
TEST(FirstIsland, TheMenuOpensDuringTheIntroAndTheIntroGoesOnAfterIt) {
  Road road;
  GameDriver game(Scenario::InTestHome());
  if (!ReachTheIntro(game, road)) ROAD_ENDS(road);
  game.Run(1.f);
  game.Tap(KeyCode::Tab);
  EXPECT_TRUE(game.RunUntil([] { return Menu::IsMenuShown(); }, 2.f)) << "the menu did not open";
  EXPECT_EQ(game.state(), GameState::Menu);
  game.Tap(KeyCode::Escape);
  EXPECT_TRUE(game.RunUntil([&] { return game.state() == GameState::Intro && !Menu::IsMenuShown(); }, 2.f));
  ROAD_ENDS(road);
}

TEST(FirstIsland, TheIntroEndsAndItsOtherDeerFleesWhenOneDeerHasGone) {
  Road road;
  GameDriver game(Scenario::InTestHome());
  if (!ReachTheIntro(game, road)) ROAD_ENDS(road);
  const std::vector<Ref<Deer>> deer = Scenes::FindComponents<Deer>();
  ASSERT_EQ(deer.size(), 2u);
  const Ref<IntroSequence> intro = game.managers()->game->GetComponent<IntroSequence>();
  game.Run(2.f + intro->unresponsivePeriod + 0.1f);
  DestroyImmediate(deer[0]->object());
  ASSERT_TRUE(deer[1]);
  EXPECT_FALSE(deer[1]->isRunningAway()) << "it grazes until the monarch moves";
  game.Steer(1);
  EXPECT_TRUE(game.RunUntil([&] { return deer[1] && deer[1]->isRunningAway(); }, 0.5f)) << "the other deer stays";
  EXPECT_TRUE(game.RunUntil([&] { return game.state() == GameState::Playing; }, intro->panDelay + 0.5f));
  game.Steer(0);
  ROAD_ENDS(road);
}

// The intro looks at the title, with its first line under the letters and, once the monarch has stood a while, the
// control to move by, each clear of the letters and of each other. The line has a shadow, to read over sky and leaves.
TEST(FirstIsland, TheIntroductionAndTheMoveHintStandClearOfTheTitle) {
  Road road;
  GameDriver game(Scenario::InTestHome());
  if (!ReachTheIntro(game, road)) ROAD_ENDS(road);
  const Ref<IntroSequence> intro = game.managers()->game->GetComponent<IntroSequence>();
  game.Run(intro->moveHintDelay + 2.f);
  const Ref<TutorialManager> tutorial = game.managers()->tutorial;
  const Ref<InfoText> introduction = tutorial->GetInfoTextForType(Hint::Introduction);
  ASSERT_TRUE(introduction);
  const Ref<TextMesh> line = introduction->GetComponentInChildren<TextMesh>();
  ASSERT_TRUE(line && !line->text.empty());
  const Rect words = line->bounds();
  const Ref<TextMesh> shadow = line->FindChild("Shadow")->GetComponent<TextMesh>();
  EXPECT_EQ(shadow->text, line->text) << "the line has its shadow";
  EXPECT_NEAR(shadow->color.a, 0.7f * line->color.a, 0.01f);
  const Ref<InfoText> move = tutorial->GetInfoTextForType(Hint::Move);
  ASSERT_TRUE(move && move->glyph->activeInHierarchy());
  EXPECT_GT(move->glyph->alpha(), 0.5f) << "the move hint shows";
  const Rect control = move->glyph->bounds();
  EXPECT_FALSE(words.Overlaps(control));
  if (const char* folder = std::getenv("HEARTHWARD_SHOTS")) game.TakePicture(Format("{0}/intro-move-hint.png", folder));

  const Ref<Title> title = Scenes::FindComponent<Title>();
  ASSERT_TRUE(title);
  int letters = 0;
  for (const Ref<SpriteRenderer>& piece : title->GetComponentsInChildren<SpriteRenderer>()) {
    ++letters;
    EXPECT_FALSE(words.Overlaps(piece->bounds())) << piece->name();
    EXPECT_FALSE(control.Overlaps(piece->bounds())) << piece->name();
  }
  EXPECT_GT(letters, 0);
  ROAD_ENDS(road);
}

TEST(FirstIsland, ADayLastsFourMinutes) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Director& clock = *game->managers()->director;
  EXPECT_EQ(clock.secondsPerInGameHour, 10.f);
  const int day = clock.TotalDaysInReign();
  const float hour = clock.currentTime();
  game->Run(GameDriver::daySeconds / 2.f);
  EXPECT_NEAR(clock.currentTime(), std::fmod(hour + 12.f, 24.f), 0.1f);
  game->Run(GameDriver::daySeconds / 2.f);
  EXPECT_EQ(clock.TotalDaysInReign(), day + 1);
  ROAD_ENDS(road);
}

// A building site scattered on the ground of one of the camp's shops would take its payment over, and the monarch
// standing there could pay only for the site. This seed's scatter puts a tower's site where the bow shop stands, unless
// the shops' ground is kept clear of sites.
TEST(FirstIsland, TheCampsShopsAreEachPaidWhereTheyStand) {
  Scenario game({.seed = 4});
  ASSERT_TRUE(game.LightTheCamp());
  game.managers()->tutorial->CompleteTutorial();
  game.managers()->payables->SetPayableBlock(false);
  game.managers()->payables->SetExclusivePayable({});
  game.Run(3.f);
  const std::vector<Ref<PayableShop>> shops = Scenes::FindComponents<PayableShop>();
  ASSERT_EQ(shops.size(), 2u) << "the bow shop and the hammer shop";
  for (const Ref<PayableShop>& shop : shops) {
    game.Teleport(shop->PlayerPayPoint());
    game.Run(0.5f);
    const Ref<Payable> chosen = game.monarch()->selectedPayable;
    EXPECT_EQ(chosen, shop) << shop->tag() << " gives way to " << (chosen ? chosen->name() : std::string("nothing"));
  }
}

}  // namespace
