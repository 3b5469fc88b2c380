#include <optional>

#include "buildings/castle/castle.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/wreck_placeholder.h"
#include "citizens/pets/dog.h"
#include "citizens/pets/dog_spawn.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/scene/application.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/road.h"
#include "scenarios/voyage.h"
#include "soldiers/archer.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "support/testing.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "units/wallet/wallet.h"

namespace {

// Sailing away opens the map, which waits a moment and slides to the land that has just come within reach. The island
// being left cannot be chosen, and there is no closing the map without choosing.
TEST(SailingAway, TheMapSlidesToTheNextLandAndMustBeAnswered) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Ref<Boat> boat = MoorTheBoat(*game);
  ASSERT_TRUE(boat);
  game->monarch()->wallet()->setGems(3);
  boat->numArchers = {int(CarryForwardToolType::None), int(CarryForwardToolType::None)};  // aboard
  ASSERT_TRUE(game->PayFor(game->Nearest<BoatSailPosition>()));

  const int purse = game->monarch()->wallet()->coins();
  const Ref<Menu> menu = Menu::Inst();
  // Once the boat is away the screen darkens; the notice follows four seconds later, and Pay is heard three seconds
  // after that, which opens the map.
  const Ref<InterfaceOverlay> overlay = game->managers()->game->interfaceOverlay;
  const Ref<Image> vignette = overlay->FindChild("Vignette")->GetComponent<Image>();
  const Ref<Text> notice = overlay->FindChild("Result")->GetComponent<Text>();
  ASSERT_TRUE(game->RunUntil([&] { return vignette->activeInHierarchy() && vignette->alpha() > 0.f; }, 90.f))
      << "the game is in " << static_cast<int>(game->state());
  const float darkened = Time::time();
  ASSERT_TRUE(game->RunUntil([&] { return notice->activeInHierarchy() && notice->crossFadedAlpha() > 0.f; }, 10.f));
  EXPECT_NEAR(Time::time() - darkened, 4.f, 0.1f);
  game->Run(2.8f);
  game->Tap(KeyCode::S);
  game->Run(0.4f);
  EXPECT_EQ(game->state(), GameState::SailingAway);
  EXPECT_EQ(menu->MapState(), MapTimelineState::Closed) << "too soon";
  ASSERT_TRUE(game->RunUntil(
      [&] {
        game->Tap(KeyCode::S);
        return menu->MapState() != MapTimelineState::Closed;
      },
      5.f));
  const int coinsAboard = game->monarch()->coins();
  EXPECT_EQ(CampaignSaveData::current()->FurthestUnlockedLand(), 1) << "the next land is reached for the first time";
  const Ref<MapTimelineMenu> map = menu->mapTimelineMenu;
  const Ref<RectTransform> lands = map->FindChild("Frame/Map/Scroll/Window/Lands")->GetComponent<RectTransform>();
  const float start = lands->anchoredPosition.x;
  game->Run(0.4f);
  EXPECT_NEAR(lands->anchoredPosition.x, start, 0.01f) << "it waits half a second";
  EXPECT_TRUE(game->RunUntil([&] { return std::abs(lands->anchoredPosition.x + 250.f) < 2.f; }, 10.f))
      << "it reached " << lands->anchoredPosition.x;
  game->Show("sailing-away-map");

  game->Tap(KeyCode::Escape);
  game->Run(1.f);
  EXPECT_NE(menu->MapState(), MapTimelineState::Closed) << "Escape does not close it";
  map->OnButtonLeft();
  // A slow frame does not fling the strip beyond its lands.
  Application::Frame(0.25f);
  EXPECT_GE(lands->anchoredPosition.x, -260.f);
  EXPECT_LE(lands->anchoredPosition.x, 10.f);
  game->Run(1.f);
  map->OnButtonConfirm();
  game->Run(1.f);
  EXPECT_NE(menu->MapState(), MapTimelineState::Closed) << "the island being left cannot be chosen";

  // By the keyboard alone, as a player presses on: the next island, and the voyage there.
  ASSERT_TRUE(game->PressOnUntil([&] { return menu->MapState() == MapTimelineState::Closed; }, 20.f));
  // With no lighthouse to steer by the boat is wrecked on the shore, and the monarch lands beside the wreck.
  ASSERT_TRUE(game->RunUntil([&] { return game->state() == GameState::Loading; }, 30.f));
  ASSERT_TRUE(game->RunUntil([&] { return game->state() != GameState::Loading; }, 120.f));
  const Ref<WreckPlaceholder> wrecked = game->Nearest<WreckPlaceholder>();
  ASSERT_TRUE(wrecked);
  EXPECT_NEAR(game->managers()->dominion->playerOne->x(), wrecked->x() + 0.5f, 0.01f);
  EXPECT_EQ(game->monarch()->wallet()->coins(), purse) << "the purse came along";
  // Counted on the shore: the ride to the camp may pass a chest of gems, or a coin.
  EXPECT_EQ(game->monarch()->gems(), 3) << "the gems came along";
  EXPECT_EQ(game->monarch()->coins(), coinsAboard) << "the coins sail along";
  ASSERT_TRUE(game->RunUntilPlaying());
  EXPECT_EQ(game->managers()->game->currentLand, 1);
  EXPECT_EQ(Scenes::FindComponents<Archer>().size(), 2u) << "and the passengers";
  game->Show("sailing-away-landed");
  ROAD_ENDS(road);
}

// A dog called aboard mills about behind the boat as it casts off, but waits on the pier for its leap rather than
// walking out over the water after the hull.
TEST(SailingAway, TheDogWaitsOnThePierAsTheBoatCastsOff) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Ref<Boat> boat = MoorTheBoat(*game);
  ASSERT_TRUE(boat);
  const Ref<BoatSailPosition> pier = game->Nearest<BoatSailPosition>();
  const float seaward = pier->x() > game->managers()->dominion->campfirePosition ? 1.f : -1.f;
  Ref<DogSpawn> spawn = game->Nearest<DogSpawn>();
  if (!spawn) spawn = game->Spawn("Prefabs/Characters/DogSpawn", pier->x() - 6.f * seaward)->GetComponent<DogSpawn>();
  ASSERT_TRUE(spawn);
  spawn->FreeDog(1);
  game->Run(0.2f);
  const Ref<Dog> dog = game->Nearest<Dog>();
  ASSERT_TRUE(dog);
  dog->setX(pier->x() - 2.f * seaward);
  game->Run(0.5f);
  ASSERT_TRUE(game->PayFor(pier));

  float furthest = -Mathf::Infinity, boatOut = -Mathf::Infinity;
  const bool leapt = game->RunUntil(
      [&] {
        if (dog->parent() == boat->body) return true;
        furthest = std::max(furthest, (dog->x() - pier->x()) * seaward);
        boatOut = std::max(boatOut, (boat->x() - pier->x()) * seaward);
        return false;
      },
      60.f);
  ASSERT_TRUE(leapt) << "the dog never leapt aboard";
  EXPECT_GT(boatOut, 2.f) << "the boat was still at the pier";
  EXPECT_LT(furthest, 0.5f) << "the dog walked out past the pier, at most a stride's overshoot";
}

// A boat without a lighthouse to steer by lands by the wreck; an island whose record holds no wreck lands its monarch
// at home, as an heir would, with all that sailed with him.
TEST(SailingAway, AnIslandWithoutItsWreckLandsTheVoyageAtHome) {
  const std::string archersBefore = InAnotherLaunch([](GameDriver& game) {
    const Ref<WreckPlaceholder> wreck = game.Nearest<WreckPlaceholder>();
    if (!wreck) return ADD_FAILURE() << "the island has no wreck", std::string();
    Destroy(wreck->object());
    game.Teleport(game.managers()->dominion->campfirePosition + 30.f);
    CampaignSaveData::current()->carryForward = {
        .present = true, .coins1 = 7, .gems1 = 2, .crownedP1 = true, .numArchers = {int(CarryForwardToolType::None)}};
    game.Frame();
    return SaveAndWait(game) ? std::to_string(Scenes::FindComponents<Archer>().size()) : std::string();
  });
  ASSERT_FALSE(archersBefore.empty());

  const LogCapture log;
  Scenario game;
  const Dominion& dominion = *game.managers()->dominion;
  ASSERT_FALSE(dominion.wreckPlaceholder);
  EXPECT_TRUE(log.Contains("no wreck"));
  const float home = dominion.castle ? dominion.castle->x() : dominion.campfirePosition;
  EXPECT_NEAR(dominion.playerOne->x(), home, 3.f);
  EXPECT_EQ(game.monarch()->coins(), 7) << "the purse came along";
  EXPECT_EQ(game.monarch()->gems(), 2);
  EXPECT_EQ(Scenes::FindComponents<Archer>().size(), std::stoul(archersBefore) + 1) << "and the passenger";
  EXPECT_FALSE(CampaignSaveData::current()->carryForward.present) << "the voyage is over";
}

}  // namespace
