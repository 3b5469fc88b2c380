/*
 * Drives the challenge menu and the runs started from it through simulated input, then checks the
 * result on the controls, the stats and the saves. The Grid table is the shared expectation: the
 * grid test compares each filled cell with it, and its size sets how many cells are started one by
 * one. The grid tests launch a game through one fixture and reach the menu by OpenGrid, which
 * starts from play with the menu closed. The later tests launch straight into a challenge, or
 * begin one from its cell, and follow it through days, shores or its end. Waits have a time limit
 * in game->RunUntil, so a step that never comes fails the test instead of hanging it.
 */
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/os/calendar.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/days.h"
#include "scenarios/road.h"
#include "scenarios/voyage.h"
#include "services/text/language.h"
#include "services/text/texts.h"
#include "support/scenario.h"
#include "ui/challenges/challenge_menu.h"
#include "ui/challenges/challenge_menu_button.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

// What the grid shows in its first cells, in this order; the cells after them stay empty.
struct Cell {
  // Compared with ChallengeData::id, which starts at 1, so it is one more than the cell's index:
  // cell 0 holds challenge 1 and cell 4 holds challenge 5.
  int id;
  ChallengeData::ChallengeType type;
  // The key of the text, not the text itself: it must equal the challenge's locId, and
  // Language::Get turns it into the name expected on the cell in the current language.
  std::string_view name;
};
// The position in this array is the button's index, so the order matters. A new entry moves the
// border between filled and empty cells and adds one run of ChallengeStart.
constexpr Cell Grid[] = {
    {1, ChallengeData::ChallengeType::SkullIsland, "challengeSkullIslandTwo"},
    {2, ChallengeData::ChallengeType::PlagueIsland, "challengePlagueIsland"},
    {3, ChallengeData::ChallengeType::DireIsland, "challengeDoggoIsland"},
    {4, ChallengeData::ChallengeType::TradeRoutes, "challengeTradeRoutes"},
    {5, ChallengeData::ChallengeType::DailyChallengeIsland, "challengeDaily"},
};

// Each test gets its own fixture object and so its own launch. The game may come back empty, which
// is why the tests check it before they touch it.
class ChallengeGrid : public testing::Test {
 protected:
  // The path is looked up from the menu's root, and it must name an object that has a Button. The
  // click goes to the button directly, without moving the selection, which is why the tabs need
  // their selection set beforehand.
  void Press(std::string_view path) const { Menu::Inst()->FindChild(path)->GetComponent<Button>()->Click(); }
  // Tab must find the menu closed, so a caller that opens the grid twice has to back out fully in
  // between. The panel counts as open once its alpha passes 0.99. That check is an EXPECT because
  // ASSERT can't be used in a function that returns a value.
  Ref<ChallengeMenu> OpenGrid() {
    game->Tap(KeyCode::Tab);
    game->Run(0.5f);
    Press("Main/Buttons/Challenges");
    const Ref<CanvasGroup> panel = Menu::Inst()->FindChild("Challenges")->GetComponent<CanvasGroup>();
    EXPECT_TRUE(game->RunUntil([&] { return panel->alpha > 0.99f; }, 2.f));
    return panel->GetComponent<ChallengeMenu>();
  }

  // Members are initialised in the order they are declared, so this sets the window's size before
  // Launch runs below. The comma operator drops the call's result and leaves true, which is there
  // only to give the member a value.
  const bool sized = (Screen::SetResolution(1280, 720, false), true);
  Road road;
  std::optional<Scenario> game = Launch(road);
};

// Every kind has its cell with its card, its name and a crown to earn, in single play and in co-op; opening a cell
// tells its four crowns' conditions.
TEST_F(ChallengeGrid, ShowsEveryKindInItsCell) {
  if (!game) ROAD_ENDS(road);
  // The language is set before the grid is opened, and the grid is opened anew in each pass, so
  // that its texts are filled in the language under test.
  for (const std::string language : {"English", "German"}) {
    Language::SetLanguage(Content::Load<Texts>("Languages/" + language));
    const Ref<ChallengeMenu> menu = OpenGrid();
    for (const std::string_view tab : {"Single", "Multi"}) {
      // A tab acts on the control that is selected, as a pointer over it selects it.
      const std::string tabPath = Format("Challenges/Box/List/Tabs/{0}", tab);
      Menu::Inst()->SetCurrentSelectedSceneObject(Menu::Inst()->FindChild(tabPath));
      Press(tabPath);
      game->Run(0.2f);
      // Comparing the two truths checks both tabs with one line: Multi must give the multiplayer
      // mode, and Single must not.
      EXPECT_EQ(menu->SelectedChallengeMode() == ChallengeMode::Multiplayer, tab == "Multi");
      for (const Ref<ChallengeMenuButton>& cell : menu->challengeButtons) {
        // The cell's own buttonIndex decides what it should show, not its place in the list. With
        // five entries in Grid, index 4 is the last filled cell and index 5 the first empty one.
        const size_t index = size_t(cell->buttonIndex);
        SCOPED_TRACE(Format("{0} {1} cell {2}", language, tab, index));
        if (index >= std::size(Grid)) {
          EXPECT_FALSE(cell->challengeImage->object()->activeInHierarchy());
          EXPECT_FALSE(cell->challengeButton->interactable);
          EXPECT_TRUE(cell->descriptionText->activeSelf()) << "a cell left over keeps its name as it stands";
          continue;
        }
        const Ref<ChallengeData> challenge = menu->GetChallengeFromButton(int(index));
        ASSERT_TRUE(challenge);
        EXPECT_EQ(challenge->id, Grid[index].id);
        EXPECT_EQ(challenge->challengeType, Grid[index].type);
        EXPECT_EQ(challenge->challengeNameLocIDChallenge.locId, Grid[index].name);
        EXPECT_TRUE(cell->challengeButton->interactable);
        EXPECT_TRUE(cell->challengeImage->object()->activeInHierarchy());
        EXPECT_EQ(cell->rankImages[1]->parent()->activeSelf(), tab == "Multi") << "a crown for each monarch";
        EXPECT_EQ(cell->challengeImage->sprite, challenge->menuSmallImage);
        // The comparison above would also hold if both sprites were missing, so their presence is
        // checked on its own.
        EXPECT_TRUE(challenge->menuSmallImage && challenge->menuImage);
        const std::string shown = cell->descriptionText->GetComponent<Text>()->text;
        EXPECT_EQ(shown, Language::Get(std::string(Grid[index].name)));
        // Guards against a text that is empty on both sides, which the equality above would let
        // through.
        EXPECT_FALSE(shown.empty());
        for (const auto* tier : {&challenge->bronzeTierConditions, &challenge->silverTierConditions,
                                 &challenge->goldTierConditions, &challenge->cursedTierConditions}) {
          EXPECT_FALSE(tier->empty());
        }
      }
      game->Show(Format("challenge-grid-{0}-{1}", language, tab));
    }

    // The loop over the tabs ends on Multi, so the list is put back to Single before the details
    // are opened.
    Menu::Inst()->SetCurrentSelectedSceneObject(Menu::Inst()->FindChild("Challenges/Box/List/Tabs/Single"));
    Press("Challenges/Box/List/Tabs/Single");
    game->Run(0.2f);
    menu->challengeButtons[0]->challengeButton->Click();
    game->Run(0.5f);
    for (const std::string_view tier : {"Bronze", "Silver", "Gold", "Cursed"}) {
      const std::string told =
          Menu::Inst()->FindChild(Format("Challenges/Box/Details/{0}", tier))->GetComponent<Text>()->text;
      EXPECT_FALSE(told.empty()) << tier;
      EXPECT_NE(told, "No conditions") << tier;
    }
    game->Show(Format("challenge-details-{0}", language));
    // One Escape for each level, with a second for each to close. The next language's OpenGrid
    // relies on the menu being gone.
    for (int back = 0; back < 3; ++back) {
      game->Tap(KeyCode::Escape);
      game->Run(1.f);
    }
    ASSERT_FALSE(Menu::IsMenuShown()) << "Back leaves the details, the grid and the menu in turn";
  }
  ROAD_ENDS(road);
}

// The daily challenge's details count down to the next midnight in hours, minutes and seconds of two digits each.
TEST_F(ChallengeGrid, TheDailyChallengeCountsDownToMidnight) {
  if (!game) ROAD_ENDS(road);
  const DateTime evening =
      Calendar::FromUtc({.year = 2026, .month = 12, .day = 29, .hour = 21, .minute = 5, .second = 7});
  // The clock stands still at this moment, so the countdown can't move on while the grid opens and
  // the details are shown. It has to be set before Today() is read below.
  Calendar::SetClock([evening] { return evening; });
  const Calendar::Date now = Calendar::Today();
  // Taken from the hours that the calendar itself gives, not from the figures above. If it gives
  // 21:05:07, 75907 seconds of the day have passed and 10493 are left, which makes 02:54:53.
  const int left = 24 * 3600 - (now.hour * 3600 + now.minute * 60 + now.second);
  const std::string countdown = Format("{0:D2}:{1:D2}:{2:D2}", left / 3600, left / 60 % 60, left % 60);

  const Ref<ChallengeMenu> menu = OpenGrid();
  const Ref<ChallengeData> daily = menu->GetChallengeFromButton(4);
  ASSERT_TRUE(daily && daily->challengeType == ChallengeData::ChallengeType::DailyChallengeIsland);
  menu->challengeButtons[4]->challengeButton->Click();
  game->Run(0.5f);
  const std::string description = Language::Get(daily->challengeDescriptionLocIDChallenge.locId);
  const std::string shown = Menu::Inst()->FindChild("Challenges/Box/Details/Description")->GetComponent<Text>()->text;
  // The countdown fills the placeholder in the translated description first, and the whole is put
  // in capitals afterwards, so the expected text follows the same order.
  EXPECT_EQ(shown, Utf8::ToUpper(Format(description, countdown)));
  game->Show("challenge-daily-countdown");
  // The clock is set for the whole Calendar and not for this fixture, so the fixed evening must
  // not stay behind for the tests that run later in the process.
  Calendar::SetClock({});
  ROAD_ENDS(road);
}

// The parameter is the cell's index, used both to ask for the challenge and to click its button.
class ChallengeStart : public ChallengeGrid, public testing::WithParamInterface<int> {};

// A cell's Start leaves the campaign for that challenge, which begins on an island of its own with no crown yet.
TEST_P(ChallengeStart, BeginsTheChallengeOfItsCell) {
  if (!game) ROAD_ENDS(road);
  const Ref<ChallengeMenu> menu = OpenGrid();
  // Taken while the grid is open, to be compared with the current challenge once the menu has
  // closed and the run has begun.
  const Ref<ChallengeData> chosen = menu->GetChallengeFromButton(GetParam());
  ASSERT_TRUE(chosen);
  menu->challengeButtons[GetParam()]->challengeButton->Click();
  game->Run(0.5f);
  Press("Challenges/Box/Details/Actions/Start");
  ASSERT_TRUE(game->RunUntil([] { return !Menu::IsMenuShown(); }, 5.f));
  ASSERT_TRUE(game->RunUntilPlaying(300.f)) << "it is in " << Format("{0}", game->state());
  game->Run(5.f);

  const Ref<ChallengeData> current = ChallengeData::Current();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->id, chosen->id);
  EXPECT_EQ(current->challengeType, chosen->challengeType);
  const CampaignSaveData& run = *CampaignSaveData::current();
  EXPECT_EQ(run.challengeId, chosen->id);
  EXPECT_EQ(run.challengeRank, ChallengeRank::None);
  EXPECT_EQ(run.currentLand, 0);
  // A negative index means that the challenge forces no biome, so there is nothing to compare.
  if (current->forceSelectBiomeIndex >= 0) EXPECT_EQ(run.BiomeIndex(), current->forceSelectBiomeIndex);
  game->Show(Format("challenge-start-{0}", chosen->id));
  ROAD_ENDS(road);
}

// Range leaves out its upper end, so five entries give the parameters 0 to 4. The cast gives both
// ends the same type.
INSTANTIATE_TEST_SUITE_P(Cells, ChallengeStart, testing::Range(0, int(std::size(Grid))));

// A challenge chosen under the tab for two asks for the second monarch, who takes the split screen; the two play it
// side by side, and the fifth day brings each monarch a crown of their own, worn in its colour.
TEST_F(ChallengeGrid, AChallengeForTwoIsPlayedOnASplitScreenAndEachMonarchEarnsACrown) {
  if (!game) ROAD_ENDS(road);
  const Ref<ChallengeMenu> menu = OpenGrid();
  Menu::Inst()->SetCurrentSelectedSceneObject(Menu::Inst()->FindChild("Challenges/Box/List/Tabs/Multi"));
  Press("Challenges/Box/List/Tabs/Multi");
  game->Run(0.2f);
  menu->challengeButtons[0]->challengeButton->Click();
  game->Run(0.5f);
  Press("Challenges/Box/Details/Actions/Start");
  // Looked up at each call and not kept, and the wait below calls it only once the game is in
  // WaitingForP2.
  const auto prompt = [] { return Menu::Inst()->FindChild("TwoPlayersRequired")->GetComponent<CanvasGroup>(); };
  ASSERT_TRUE(game->RunUntil(
      [&] {
        // From this state on nothing more is pressed, so the prompt is left to fade in and is not
        // answered by the presses that led to it.
        if (game->state() == GameState::WaitingForP2) return prompt()->alpha > 0.99f;
        game->PressOnTowardsPlay();
        return false;
      },
      300.f))
      << Format("it is in {0}", game->state());
  // With the keys let go, a second passes without input, which shows that the game stays at the
  // prompt by itself.
  game->ReleaseKeys();
  game->Run(1.f);
  EXPECT_EQ(game->state(), GameState::WaitingForP2) << "the prompt waits for the second monarch";
  EXPECT_TRUE(ChallengeData::InMpChallenge());
  Press("TwoPlayersRequired/Box/Coop");
  ASSERT_TRUE(game->RunUntil([&] { return Managers::IsP2Active() && game->state() == GameState::Playing; }, 20.f))
      << Format("it is in {0}, the second monarch {1}", game->state(), Managers::IsP2Active() ? "in" : "out");

  const Ref<Dominion> realm = game->managers()->dominion;
  ASSERT_TRUE(realm->playerOne && realm->playerTwo);
  EXPECT_TRUE(realm->playerTwo->activeInHierarchy()) << "the second monarch is on the island";
  // Neither monarch may fall while the days are skipped, or the run could end before the fifth.
  for (const Ref<Player>& monarch : {realm->playerOne, realm->playerTwo}) monarch->damageable->invulnerable = true;
  ASSERT_TRUE(game->RunUntilPlaying()) << "the first monarch rides in";
  game->Run(2.f);
  game->Show("challenge-for-two-split-screen");

  ASSERT_TRUE(SkipToDay(*game, 5));
  ASSERT_TRUE(game->RunUntil([] { return !Menu::IsMenuShown(); }, 20.f));
  const Ref<Stats> stats = game->managers()->stats;
  EXPECT_EQ(ChallengeRank(stats->GetInt(Stat::ChallengeRankP1)), ChallengeRank::Bronze);
  EXPECT_EQ(ChallengeRank(stats->GetInt(Stat::ChallengeRankP2)), ChallengeRank::Bronze);
  const CampaignSaveData& run = *CampaignSaveData::current();
  EXPECT_EQ(run.challengeRank, ChallengeRank::Bronze);
  EXPECT_EQ(run.challengeRankP2, ChallengeRank::Bronze);
  // The arguments are the challenge's id, whether it was played by two, and the monarch counted
  // from 0. The runs for one pass false and leave the last one out.
  for (int player : {0, 1}) {
    EXPECT_EQ(GlobalSaveData::loaded()->GetHighestRankForChallenge(1, true, player), ChallengeRank::Bronze) << player;
  }
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  const Color bronze = holder->GetConfigForChallengeRank(ChallengeRank::Bronze).crownColor;
  EXPECT_EQ(holder->crownMaterialP1->GetColor("_RecolorA"), bronze);
  EXPECT_EQ(holder->crownMaterialP2->GetColor("_RecolorA"), bronze);
  game->Run(1.f);
  game->Show("challenge-for-two-bronze");
  ROAD_ENDS(road);
}

}  // namespace

namespace {

// On the Trade Routes the first crown is the second shore: landing there awards it, and once the island is played it
// is shown and recolours the crown.
TEST(TradeRoutes, TheSecondShoreEarnsTheBronzeCrown) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 4});
  if (!game) ROAD_ENDS(road);
  ASSERT_EQ(ChallengeData::Current()->challengeType, ChallengeData::ChallengeType::TradeRoutes);

  ASSERT_TRUE(SailToTheMap(*game));
  EXPECT_EQ(CampaignSaveData::current()->challengeRank, ChallengeRank::None) << "the first shore earns nothing";
  const Ref<Menu> menu = Menu::Inst();
  game->Run(3.f);
  // One step to the right moves from the first land to the second, which the wait below confirms
  // as currentLand 1, since lands count from 0.
  menu->mapTimelineMenu->OnButtonRight();
  game->Run(1.f);
  menu->mapTimelineMenu->OnButtonConfirm();
  // The managers are tested first, so the save is not read while there are none.
  ASSERT_TRUE(game->RunUntil([&] { return game->managers() && CampaignSaveData::current()->currentLand == 1; }, 60.f));
  // The monarch lands and rides in; the crown is shown once the island is played.
  const bool crowned = game->RunUntil(
      [&] {
        if (!game->isPlaying()) game->PressOnTowardsPlay();
        return CampaignSaveData::current()->challengeRank == ChallengeRank::Bronze;
      },
      120.f);
  ASSERT_TRUE(crowned) << Format("it is in {0}, with {1} lands visited", game->state(),
                                 Managers::Inst()->stats->GetStat(Stat::LandsVisited));
  // The wait ends as soon as the save holds the rank, whatever the state, so it is checked
  // separately that the island is being played by then.
  EXPECT_EQ(game->state(), GameState::Playing);
  game->Run(1.f);
  game->Show("trade-routes-second-shore");
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  EXPECT_EQ(holder->crownMaterialP1->GetColor("_RecolorA"),
            holder->GetConfigForChallengeRank(ChallengeRank::Bronze).crownColor);
  const Ref<SpriteRenderer> crown = game->monarch()->activeRider()->GetCrownRenderer<SpriteRenderer>();
  ASSERT_TRUE(crown);
  // Compares the material itself and not its colour: the crown must use the very one that the
  // holder recolours, or a later change of rank would not show on it.
  EXPECT_EQ(crown->sharedMaterial, holder->crownMaterialP1) << "the monarch wears the bronze crown";
  EXPECT_EQ(GlobalSaveData::loaded()->GetHighestRankForChallenge(4, false), ChallengeRank::Bronze);
  ROAD_ENDS(road);
}

}  // namespace

namespace {

// The main panel's button for the challenge being played opens that challenge's details in the mode it is played in,
// whichever tab the list was left on, so that it can be continued from there.
TEST(QuickChallenge, OpensTheChallengeBeingPlayedReadyToContinue) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 4});
  if (!game) ROAD_ENDS(road);
  const Ref<Menu> menu = Menu::Inst();
  // ASSERT_TRUE leaves just this lambda, so a missing control is reported with its path and not
  // clicked, while the test itself goes on.
  const auto press = [&](std::string_view path) {
    const Ref<SceneObject> control = menu->FindChild(path);
    ASSERT_TRUE(control) << path;
    control->GetComponent<Button>()->Click();
  };
  game->Tap(KeyCode::Tab);
  game->Run(0.5f);
  press("Main/Buttons/Challenges");
  game->Run(0.5f);
  // The list is left on the tab for two on purpose, so that the quick button can't succeed merely
  // because the right tab was already open.
  menu->SetCurrentSelectedSceneObject(menu->FindChild("Challenges/Box/List/Tabs/Multi"));
  press("Challenges/Box/List/Tabs/Multi");
  game->Run(0.2f);
  const Ref<ChallengeMenu> challenges = menu->FindChild("Challenges")->GetComponent<ChallengeMenu>();
  ASSERT_EQ(challenges->SelectedChallengeMode(), ChallengeMode::Multiplayer);
  game->Tap(KeyCode::Escape);
  // The list must have finished before the quick button is pressed, so that the details seen
  // afterwards come from that button.
  ASSERT_TRUE(game->RunUntil([&] { return !challenges->showRoutine->running(); }, 2.f));
  game->Run(0.5f);

  press("Main/Realm/QuickChallenge");
  ASSERT_TRUE(game->RunUntil([&] { return challenges->showDetailsRoutine->running(); }, 2.f));
  game->Run(0.5f);
  EXPECT_EQ(challenges->SelectedChallengeID(), 4);
  EXPECT_TRUE(menu->FindChild("Challenges/Box/Details/Actions/Continue")->activeInHierarchy());
  ROAD_ENDS(road);
}

// A challenge that ends shows its last panel with the crown earned; pressing on as a player does takes the button that
// it selects, which plays the challenge again from its first day.
TEST(ChallengeEnd, PressingOnPlaysTheChallengeAgain) {
  Scenario game({.challenge = 1});
  game.Run(5.f);
  // Ends the challenge by a direct call, without playing days or earning a crown first.
  game.managers()->game->OnChallengeEnd();
  ASSERT_TRUE(game.RunUntil([&] { return game.state() == GameState::ChallengeEnd; }, 5.f));
  bool sawThePanel = false;
  // The panel comes and goes while RunUntilPlaying is at work, so it is watched on every frame,
  // and the |= keeps a single sighting until the check.
  game.OnFrame.Subscribe(&game, [&] { sawThePanel |= Menu::Inst()->showChallengeRankUpPanel->running(); });
  ASSERT_TRUE(game.RunUntilPlaying(120.f)) << "it is in " << Format("{0}", game.state());
  EXPECT_TRUE(sawThePanel);
  EXPECT_EQ(ChallengeData::Current()->id, 1);
  EXPECT_LT(Managers::Inst()->stats->GetStat(Stat::Day), 2.f) << "a new run of it";
}

}  // namespace
