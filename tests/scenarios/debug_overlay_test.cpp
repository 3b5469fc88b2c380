/*
 * Presses the developer overlay's own buttons and checks what they do to the running game. The
 * DebugOverlay fixture launches a game for each of its tests, and Overlay finds buttons by their
 * path below DebugTools, clicks them and runs a frame so that the effect can be read. The overlay
 * starts closed, so a test that presses its buttons calls Open first. Two tests put a RawPeer at
 * the other end of a connection, once as host and once as partner, to see which side carries out a
 * spawn. The last test needs no game and feeds the error list directly.
 */
#include <optional>
#include <thread>

#include "buildings/construction/workable_building.h"
#include "citizens/workable_tree.h"
#include "citizens/worker.h"
#include "debug/custom_logger.h"
#include "debug/debug_button.h"
#include "debug/debug_cheats.h"
#include "debug/debug_tools.h"
#include "economy/payable_upgrade.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/units/boss.h"
#include "enemies/units/troll.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/render/font.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/raw_peer.h"
#include "net/static_calls.h"
#include "net/transport/engine_net_router.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "scenarios/road.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"
#include "units/wallet/wallet.h"

namespace {

/// The developer overlay of the running game, pressed by the names of its buttons.
class Overlay {
 public:
  // Throws if the scene holds no DebugTools, since at() checks its index. The Scenario is kept by
  // reference and must outlive this object.
  explicit Overlay(Scenario& game) : _game(game), tools(Scenes::FindComponents<DebugTools>(true).at(0)) {}

  /// Quick presses of the Debug key, as a person would make them.
  void PressDebug(int times) {
    // With 21 frames after each tap, the fifth press comes at least 84 frames after the first. The
    // presses must stay close enough together for the overlay to count them as one series.
    for (int press = 0; press < times; ++press) {
      _game.Tap(KeyCode::F1);
      for (int frame = 0; frame < 21; ++frame) _game.Frame();
    }
  }

  // TextOf uses the result of Find unchecked, so it is meant for paths that are sure to exist;
  // Press reports a missing one by its path.
  Ref<SceneObject> Find(std::string_view path) const { return tools->FindChild(path); }
  std::string TextOf(std::string_view path) const { return Find(path)->GetComponent<Text>()->text; }
  void Press(std::string_view path) {
    // A failed ASSERT returns from Press alone: the test is marked as failed, but its body goes on
    // with the next line.
    const Ref<SceneObject> found = Find(path);
    ASSERT_TRUE(found) << path;
    found->GetComponent<Button>()->Click();
    _game.Frame();
  }

  /// The copies that code made of a list's first button.
  std::vector<Ref<Button>> CopiesIn(std::string_view path) const {
    // The button that the others are copied from is itself among the children and is told apart by
    // its name. A list that has not been filled therefore gives an empty vector.
    std::vector<Ref<Button>> buttons = Find(path)->GetComponentsInChildren<Button>(true);
    std::erase_if(buttons, [](const Ref<Button>& button) { return button->name() == "Prototype"; });
    return buttons;
  }

 private:
  Scenario& _game;

 public:
  Ref<DebugTools> tools;
};

/// How opaque the object shows: its image's alpha times that of every group it lies in.
float ShownOpacity(const SceneObject& object) {
  // An image with alpha 0.8 in a group of 0.5, itself in a group of 1, gives 0.4, and one group at
  // 0 anywhere above hides it altogether. The walk begins at the parent, so a group on the object
  // itself does not count. The object must have an Image.
  float opacity = object.GetComponent<Image>()->shownColor().a;
  for (Ref<SceneObject> at = object.parent(); at; at = at->parent()) {
    if (const Ref<CanvasGroup> group = at->GetComponent<CanvasGroup>()) opacity *= group->alpha;
  }
  return opacity;
}

// One button flips these four together, so they are compared together and one that lags behind is
// caught. They are static and outlive a single game, so a test that turns them on has to turn them
// off again.
void ExpectSwitches(bool on) {
  EXPECT_EQ(Wallet::InfiniteMoney, on);
  EXPECT_EQ(WorkableBuilding::AllAutoBuild, on);
  EXPECT_EQ(WorkableTree::s_autoChopTrees, on);
  EXPECT_EQ(PayableUpgrade::DebugDisableCooldown, on);
}

/// The game on its first island, and its overlay.
class DebugOverlay : public testing::Test {
 protected:
  // The launch has already been tried when the members were initialised; the overlay can only be
  // built here, once there is a game to search. A fatal failure in SetUp keeps GoogleTest from
  // running the test's body.
  void SetUp() override {
    ROAD_REQUIRES_LAUNCH(road, game);
    overlay.emplace(*game);
    ASSERT_TRUE(overlay->tools);
  }

  /// Opens it by quick presses, as many as a release build wants.
  [[nodiscard]] bool Open() {
    // Gives the outcome back instead of asserting it, so that the ASSERT_TRUE stands in the test
    // and ends the test itself.
    overlay->PressDebug(5);
    return overlay->tools->IsOpen();
  }

  // The order of these three matters. Launch needs the road while game is being initialised, and
  // members are destroyed in reverse, so the overlay goes before the Scenario it refers to.
  Road road;
  std::optional<Scenario> game = Launch(road);
  std::optional<Overlay> overlay;
};

// Follows one session from the closed overlay through its cheats to closing and reopening it. The
// steps build on each other: the money, the time scale and the switches are each left in a known
// state for what comes next.
TEST_F(DebugOverlay, OpensOnQuickPressesAndItsCheatsChangeMoneyTimeAndSwitches) {
  // The camera's keys do nothing before the overlay has first been open: any fault would fail the road.
  for (const KeyCode key : {KeyCode::O, KeyCode::Alpha1, KeyCode::Alpha5}) {
    game->Tap(key);
    game->Run(0.2f);
  }
  EXPECT_FALSE(overlay->tools->IsOpen());
  Ref<SceneObject> opener;
  // The in-game button is recognised by the method it calls, so this holds wherever the button
  // sits below the overlay.
  for (const Ref<Button>& button : overlay->tools->GetComponentsInChildren<Button>(true)) {
    if (button->clickMethod == "OnInGameButton") opener = button->object();
  }
  ASSERT_TRUE(opener);
  EXPECT_EQ(ShownOpacity(*opener), 0.f) << "the in-game button hides with the overlay";
  // The raycast needs up-to-date rectangles, so the layout is arranged here and not left to a
  // later frame.
  Layout::ArrangeAll();
  EXPECT_EQ(Canvas::Raycast(CanvasSpace::Of(*opener).ScreenRect().center()), opener) << "and can still be touched";

  // In the pause menu the presses do nothing.
  game->Tap(KeyCode::Tab);
  game->Run(0.1f);
  ASSERT_TRUE(Menu::IsMenuShown());
  overlay->PressDebug(5);
  EXPECT_FALSE(overlay->tools->IsOpen()) << "not in the menu";
  // Escape is tapped anew at every check until the menu has gone, for five seconds at most.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        game->Tap(KeyCode::Escape);
        return !Menu::IsMenuShown();
      },
      5.f));
  game->Run(1.f);

  overlay->PressDebug(4);
  EXPECT_FALSE(overlay->tools->IsOpen()) << "a release build wants five";
  // The pause parts these four presses from the five in Open, which should count as a series of
  // their own.
  game->Run(1.f);
  ASSERT_TRUE(Open());
  game->Run(0.1f);
  EXPECT_GT(ShownOpacity(*opener), 0.f) << "the in-game button shows while open";
  EXPECT_EQ(overlay->TextOf("Readouts/Line/Ping"), "PING: -") << "offline";
  EXPECT_FALSE(overlay->Find("Main/Actions/Realm/BuildSettlement")->GetComponent<DebugButton>()->availableToClient)
      << "a client may not press what only the host may do";
  game->Show("debug overlay");

  const Ref<Wallet> purse = game->monarch()->wallet();
  game->SetCoins(3);
  const int gems = purse->gems();
  overlay->Press("Main/Actions/Monarch/GiveCoins");
  EXPECT_EQ(purse->coins(), 13);
  overlay->Press("Main/Actions/Monarch/GiveGems");
  EXPECT_EQ(purse->gems(), gems + 1);
  // The purse is left four short of full, so a gift of ten would overshoot by six if it were not
  // capped.
  game->SetCoins(purse->maxCoins - 4);
  overlay->Press("Main/Actions/Monarch/GiveCoins");
  EXPECT_EQ(purse->coins(), purse->maxCoins) << "no more than the purse holds";

  // Eight presses go once round the speeds and come back to 1; the ninth leaves 1.5. The pause
  // below relies on that: resuming at 1.5 can be told from falling back to the normal speed.
  for (const float scale : {1.5f, 2.f, 3.f, 5.f, 10.f, 0.f, 0.5f, 1.f, 1.5f}) {
    overlay->Press("Main/Actions/Time/Timescale");
    EXPECT_EQ(Time::timeScale(), scale);
  }
  game->Tap(KeyCode::P);
  game->Frame();
  EXPECT_EQ(Time::timeScale(), 0.f) << "P pauses";
  EXPECT_TRUE(overlay->tools->IsOpen()) << "and the overlay keeps working";
  game->Run(0.5f);
  game->Tap(KeyCode::P);
  game->Frame();
  EXPECT_EQ(Time::timeScale(), 1.5f) << "and resumes at the chosen speed";
  // From 1.5, seven presses pass 2, 3, 5, 10, 0 and 0.5 and end at 1, so that the rest of the test
  // runs at normal speed.
  for (int press = 0; press < 7; ++press) overlay->Press("Main/Actions/Time/Timescale");
  EXPECT_EQ(Time::timeScale(), 1.f);

  ExpectSwitches(false);
  overlay->Press("Main/Actions/Realm/AutoBuildEnabled");
  ExpectSwitches(true);
  EXPECT_TRUE(overlay->TextOf("Main/Actions/Realm/AutoBuildEnabled").starts_with("[X] "));
  overlay->Press("Main/Actions/Realm/AutoBuildEnabled");
  ExpectSwitches(false);

  opener->GetComponent<Button>()->Click();
  game->Frame();
  EXPECT_FALSE(overlay->tools->IsOpen()) << "the in-game button closes it";
  EXPECT_EQ(ShownOpacity(*opener), 0.f) << "and hides itself while the frame rate is not shown";
  opener->GetComponent<Button>()->Click();
  game->Frame();
  EXPECT_TRUE(overlay->tools->IsOpen()) << "and opens it again";
  EXPECT_GT(ShownOpacity(*opener), 0.f);
  ROAD_ENDS(road);
}

// The first press marks the trees less than 25 units from the campfire, the second those less than
// 30. Comparing the marked trees with all trees in a band shows that none was missed, and a count
// of zero beyond it shows that none was marked too soon.
TEST_F(DebugOverlay, TheRadiusCutFellsTheTreesNearTheCampfireReachingFurtherEachTime) {
  ASSERT_TRUE(Open());

  const float campfire = game->managers()->dominion->campfirePosition;
  // The near edge belongs to the band and the far edge does not, so a tree at exactly 25 counts in
  // 25 to 30 and not in 0 to 25. Distance is taken on both sides of the fire.
  const auto marked = [&](float from, float to) {
    return std::ranges::count_if(Scenes::FindComponents<WorkableTree>(), [&](const Ref<WorkableTree>& tree) {
      const float distance = std::abs(tree->x() - campfire);
      return distance >= from && distance < to && tree->IsMarked();
    });
  };
  const auto trees = [&](float from, float to) {
    return std::ranges::count_if(Scenes::FindComponents<WorkableTree>(), [&](const Ref<WorkableTree>& tree) {
      const float distance = std::abs(tree->x() - campfire);
      return distance >= from && distance < to;
    });
  };
  // Both bands must hold trees, or the comparisons below would pass by matching zero with zero.
  ASSERT_GT(trees(0.f, 25.f), 0) << "the camp has woods about it";
  ASSERT_GT(trees(25.f, 30.f), 0);
  ASSERT_EQ(marked(0.f, 1000.f), 0);

  overlay->Press("Main/Actions/Realm/CutdownAllTreesRadius");
  EXPECT_EQ(marked(0.f, 25.f), trees(0.f, 25.f));
  EXPECT_EQ(marked(25.f, 1000.f), 0);
  overlay->Press("Main/Actions/Realm/CutdownAllTreesRadius");
  EXPECT_EQ(marked(0.f, 30.f), trees(0.f, 30.f));
  EXPECT_EQ(marked(30.f, 1000.f), 0);
  ROAD_ENDS(road);
}

// The Spawn tab has two lists and swaps between them at each press. This test counts the copies in
// each list through switching, unloading and refilling, to show that no button is made twice.
TEST_F(DebugOverlay, SpawnsSixAheadOfTheMonarchAndKeepsItsPanelsTheSameSizeWhenRebuilt) {
  ASSERT_TRUE(Open());

  overlay->Press("Main/Tabs/Spawn");
  const std::vector<Ref<Button>> spawns = overlay->CopiesIn("Main/Spawn");
  ASSERT_FALSE(spawns.empty());
  EXPECT_TRUE(overlay->Find("Main/Spawn")->activeInHierarchy());
  overlay->Press("Main/Tabs/Spawn");
  EXPECT_TRUE(overlay->Find("Main/SpawnMore")->activeInHierarchy()) << "a second press shows the second list";
  EXPECT_FALSE(overlay->CopiesIn("Main/SpawnMore").empty());
  overlay->Press("Main/Tabs/Spawn");
  EXPECT_EQ(overlay->CopiesIn("Main/Spawn").size(), spawns.size()) << "a list is filled once";

  const auto worker = std::ranges::find_if(
      spawns, [](const Ref<Button>& button) { return button->GetComponent<Text>()->text == "WORKER"; });
  ASSERT_NE(worker, spawns.end());
  // The monarch's horizontal scale carries the direction he faces: at x = 20 with a scale of -1,
  // the spot ahead is 14.
  const float facing = game->monarch()->localScale().x;
  const float ahead = game->monarch()->x() + 6.f * facing;
  (*worker)->Click();
  game->Frame();
  // The island may have workers of its own, so the one nearest to the expected spot is taken.
  const Ref<Worker> spawned = game->Nearest<Worker>(ahead);
  ASSERT_TRUE(spawned);
  EXPECT_NEAR(spawned->x(), ahead, 0.1f) << "six units ahead of where the monarch faces";
  game->Show("debug spawn");

  // Unloading empties both lists, not only the one filled last, so that filling them again makes no second copies.
  const size_t more = overlay->CopiesIn("Main/SpawnMore").size();
  // From here on only the size of the earlier list is used, since unloading removes the buttons it
  // refers to.
  overlay->Press("Main/Tabs/Memory");
  overlay->Press("Main/Memory/Controls/UnloadSpawnPanelMemory");
  EXPECT_TRUE(overlay->CopiesIn("Main/Spawn").empty());
  EXPECT_TRUE(overlay->CopiesIn("Main/SpawnMore").empty());
  // A single press is enough for both lists to be full again.
  overlay->Press("Main/Tabs/Spawn");
  EXPECT_EQ(overlay->CopiesIn("Main/Spawn").size(), spawns.size());
  EXPECT_EQ(overlay->CopiesIn("Main/SpawnMore").size(), more);

  // Each press on this tab builds the slots anew; old buttons left behind would show as 18 on the
  // second round.
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    overlay->Press("Main/Tabs/Saves");
    EXPECT_EQ(overlay->CopiesIn("Main/Saves/Slots").size(), 9u) << "rebuild " << rebuild;
  }
  ROAD_ENDS(road);
}

// The enemy list also offers enemies in a certain state: each entry is a mark that calls its enemies up ahead.
TEST_F(DebugOverlay, TheEnemyListCallsUpAToughTrollAMaskedBossAndABandOfTrolls) {
  ASSERT_TRUE(Open());
  // The first press shows the plain list and the second the one with the enemies, whose buttons
  // are collected below.
  overlay->Press("Main/Tabs/Spawn");
  overlay->Press("Main/Tabs/Spawn");
  const std::vector<Ref<Button>> spawns = overlay->CopiesIn("Main/SpawnMore");
  // A label that is missing fails the test, but the ASSERT returns only from this lambda.
  const auto press = [&](std::string_view label) {
    const auto button = std::ranges::find_if(
        spawns, [&](const Ref<Button>& each) { return each->GetComponent<Text>()->text == label; });
    ASSERT_NE(button, spawns.end()) << label;
    (*button)->Click();
    game->Frame();
  };
  const auto trolls = [] { return Scenes::FindComponents<Troll>(); };
  const float ahead = game->monarch()->x() + 6.f * game->monarch()->localScale().x;

  // With no troll about beforehand, the single one found after the press must be the one called
  // up.
  ASSERT_TRUE(trolls().empty());
  press("TOUGHTROLLSWAP");
  ASSERT_EQ(trolls().size(), 1u);
  const Ref<Troll> tough = trolls()[0];
  EXPECT_NEAR(tough->x(), ahead, 0.5f);
  EXPECT_EQ(tough->GetComponent<Damageable>()->hitPoints(), tough->toughTrollHealth);
  // The health is right straight after the press, while the mask is looked for a frame later.
  game->Frame();
  EXPECT_TRUE(tough->mask()) << "a tough troll wears a mask";

  // The tough troll is still there, so the band is measured as the increase over this count. It
  // may be one to three strong.
  const size_t before = trolls().size();
  press("TROLLBAND");
  EXPECT_EQ(trolls().size(), before) << "the band comes a moment after its call";
  game->Run(1.f);
  const size_t band = trolls().size() - before;
  EXPECT_GE(band, 1u);
  EXPECT_LE(band, 3u);
  game->Show("debug troll band");

  press("TOUGHBOSSSWAP");
  const std::vector<Ref<Boss>> bosses = Scenes::FindComponents<Boss>();
  ASSERT_EQ(bosses.size(), 1u);
  game->Frame();
  // Levels count from zero here: level 2 takes its hit points from the entry at index 2.
  EXPECT_EQ(bosses[0]->level, 2);
  EXPECT_EQ(bosses[0]->GetComponent<Damageable>()->hitPoints(), bosses[0]->levelInfos[2].hitPoints);
  ROAD_ENDS(road);
}

// On a partner's game the entry only asks the host for itself: the host's own entry calls up the troll and toughens it,
// so the host is asked for no plain troll, and nothing is spawned or toughened here.
TEST_F(DebugOverlay, AToughTrollOnAPartnersGameIsTheHostsToCallUp) {
  // The peer plays the host and the game joins it as a client. Once the catch-up has been declared
  // complete, the game must no longer hold authority over the world, or the presses below would
  // spawn things locally.
  RawPeer host(*game);
  ASSERT_TRUE(host.Listen());
  NetworkBigBoss::engineNetRouter()->ConnectToIP("127.0.0.1", host.transport.port());
  ASSERT_TRUE(host.Await(Transport::Notice::Kind::Connected, {}, 10.f));
  host.Send(NetworkMessageCodes::INITIAL_CRPC_CATCHUP_COMPLETE);
  host.Idle(0.2f);
  ASSERT_FALSE(NetworkBigBoss::HasWorldAuth());

  ASSERT_TRUE(Open());
  overlay->Press("Main/Tabs/Spawn");
  overlay->Press("Main/Tabs/Spawn");
  // Messages from the connection itself have already arrived, so only those after this index can
  // be answers to the clicks.
  const size_t before = host.received.size();
  for (const Ref<Button>& button : overlay->CopiesIn("Main/SpawnMore")) {
    const std::string& label = button->GetComponent<Text>()->text;
    if (label == "TOUGHTROLLSWAP" || label == "TOUGHBOSSSWAP") button->Click();
  }
  host.Idle(0.5f);
  std::vector<std::string> asked;
  for (size_t index = before; index < host.received.size(); ++index) {
    const Transport::Notice& notice = host.received[index];
    // Other traffic may come in meanwhile. Only static calls with the code of DebugSpawn are kept;
    // the message id is tested first, so that no other kind of body is read as a StaticRPCMessage.
    if (notice.messageId != ToBits(NetworkMessageCodes::STATIC_ROOT_RPC) ||
        Deserialize<StaticRPCMessage>(notice.body).rpcCode != StaticCalls::DebugSpawn.code)
      continue;
    // The name of the entry is looked for in the raw bytes of the body. A request for anything
    // else becomes "other" and makes the list differ from the expected pair.
    const std::string body(notice.body.begin(), notice.body.end());
    asked.push_back(body.find("ToughTrollSwap") != std::string::npos  ? "troll entry"
                    : body.find("ToughBossSwap") != std::string::npos ? "boss entry"
                                                                      : "other");
  }
  // Sorting makes the comparison independent of the order in which the list holds the two buttons.
  std::ranges::sort(asked);
  EXPECT_EQ(asked, (std::vector<std::string>{"boss entry", "troll entry"}));
  EXPECT_TRUE(Scenes::FindComponents<Troll>().empty());
  EXPECT_TRUE(Scenes::FindComponents<Boss>().empty());
  ROAD_ENDS(road);
}

// The other half: the host, asked for the entry by its partner, calls up one troll ahead of its own monarch and
// toughens it.
TEST_F(DebugOverlay, AToughTrollAPartnerAsksForIsCalledUpAndToughenedByTheHost) {
  // Port 0 lets the system choose a free port, so the peer has to ask for the real one through
  // hostingPort().
  EngineNetRouter::port = 0;
  ASSERT_TRUE(NetworkBigBoss::engineNetRouter()->StartHostingCore());
  RawPeer partner(*game);
  ASSERT_TRUE(partner.Join(static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort())));
  partner.Idle(0.2f);
  ASSERT_TRUE(NetworkBigBoss::HasWorldAuth());
  ASSERT_TRUE(Scenes::FindComponents<Troll>().empty());

  // The expected place is worked out from the host's monarch, while the request below names a spot
  // 30 units to his right. A troll six units ahead of him shows that the host uses its own place
  // and not the one sent.
  const float ahead = game->monarch()->x() + 6.f * game->monarch()->localScale().x;
  // The buffer is shared and static: it has to be prepared before the write, and Written() then
  // gives the bytes for the message.
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write("ToughTrollSwap", game->monarch()->position() + Vector3(30.f, 0.f, 0.f), -1);
  partner.SendStatic(StaticCalls::DebugSpawn.code, ByteBuffer::Written());
  partner.Idle(0.3f);
  const std::vector<Ref<Troll>> trolls = Scenes::FindComponents<Troll>();
  ASSERT_EQ(trolls.size(), 1u);
  EXPECT_NEAR(trolls[0]->x(), ahead, 0.5f);
  EXPECT_EQ(trolls[0]->GetComponent<Damageable>()->hitPoints(), trolls[0]->toughTrollHealth);
  EXPECT_TRUE(trolls[0]->mask()) << "a tough troll wears a mask";
  ROAD_ENDS(road);
}

// A place the island lacks keeps its button, but the button cannot be pressed. The two jumps
// afterwards land exactly on the campfire and ten units to the west of the cave.
TEST_F(DebugOverlay, TeleportsToThePlacesTheIslandHasAndStopsShortOfACave) {
  ASSERT_TRUE(Open());
  overlay->Press("Main/Tabs/Teleport");
  game->Frame();
  const auto usable = [&](std::string_view place) {
    return overlay->Find(Format("Main/Teleport/{0}", place))->GetComponent<Button>()->interactable;
  };
  EXPECT_TRUE(usable("Campfire"));
  EXPECT_TRUE(usable("RightCave")) << "the first island's cliff has its cave in the east";
  EXPECT_FALSE(usable("LeftCave")) << "and none in the west";
  EXPECT_FALSE(usable("Lighthouse"));
  game->Show("debug teleport");

  const float campfire = game->managers()->dominion->campfirePosition;
  overlay->Press("Main/Teleport/Campfire");
  EXPECT_FLOAT_EQ(game->monarch()->x(), campfire);

  // Searching from a point 1000 units east of the fire picks the eastern cave, even if another
  // portal of this kind were nearer to the camp.
  const Ref<BombablePortal> cave = game->Nearest<BombablePortal>(campfire + 1000.f);
  ASSERT_TRUE(cave);
  overlay->Press("Main/Teleport/RightCave");
  EXPECT_FLOAT_EQ(game->monarch()->x(), cave->x() - 10.f) << "ten short of it";
  ROAD_ENDS(road);
}

// The director panel's four columns keep to boxes of their own, side by side between the tabs and the readouts. What
// does not fit (the schedule runs ten days ahead) is cut at a column's edges, after its last whole line.
TEST_F(DebugOverlay, TheDirectorPanelKeepsItsColumnsApartAndClearOfTheTabsAndReadouts) {
  ASSERT_TRUE(Open());
  overlay->Press("Main/Tabs/Director");
  game->Frame();
  game->Show("debug director");

  // Boxes with different parents can only be compared once they are all in screen space.
  const auto screenBox = [&](std::string_view path) {
    return overlay->Find(path)->GetComponent<RectTransform>()->space().ScreenRect();
  };
  const Rect panel = screenBox("Main/Director");
  EXPECT_FALSE(panel.Overlaps(screenBox("Readouts/Line")));
  EXPECT_FALSE(panel.Overlaps(screenBox("Main/Tabs")));
  std::vector<std::pair<std::string_view, Rect>> columns;
  for (const std::string_view column : {"Schedule", "Spawning", "Tracks", "Plays"}) {
    SCOPED_TRACE(column);
    const Ref<SceneObject> box = overlay->Find(Format("Main/Director/{0}Column", column));
    ASSERT_TRUE(box->GetComponent<RectMask>()) << "what runs past the column is drawn";
    const Ref<Text> label = box->FindChild(column)->GetComponent<Text>();
    ASSERT_FALSE(label->text.empty());
    // The margin is counted twice, once for each side of the text.
    EXPECT_LE(label->preferredSize().x + 2.f * label->margin, box->GetComponent<RectTransform>()->rect().width)
        << "today's longest line is cut";
    // A box 300 high with lines of 20 holds exactly 15; at 310 it would hold 15.5, and half a line
    // would show at the edge.
    const float lines = box->GetComponent<RectTransform>()->rect().height / label->font->LineHeight(label->fontSize);
    EXPECT_FLOAT_EQ(lines, std::round(lines)) << "the last line shown is cut through";

    const Rect drawn = box->GetComponent<RectTransform>()->space().ScreenRect();
    EXPECT_GE(drawn.xMin(), panel.xMin());
    EXPECT_LE(drawn.xMax(), panel.xMax());
    EXPECT_GE(drawn.yMin(), panel.yMin());
    EXPECT_LE(drawn.yMax(), panel.yMax());
    // Each column is compared with those before it, so the four make six pairs and each pair is
    // checked once.
    for (const auto& [other, taken] : columns) EXPECT_FALSE(drawn.Overlaps(taken)) << "over " << other;
    columns.emplace_back(column, drawn);
  }
  ROAD_ENDS(road);
}

// Two unrelated panels in one session. First a save is made to fail on purpose, and the prompt
// must come up; then a log longer than its window is scrolled.
TEST_F(DebugOverlay, AFakedSaveFailureRaisesThePromptAndTheDecayLogShowsThirtyLinesAtATime) {
  ASSERT_TRUE(Open());

  overlay->Press("Main/Tabs/Saves");
  overlay->Press("Main/Saves/Global/ToggleFakeSaveFailure");
  game->Frame();
  EXPECT_EQ(overlay->TextOf("Main/Saves/Global/ToggleFakeSaveFailure"), "DISABLE FAKE SAVE FAILURE");
  const std::vector<Ref<Button>> slots = overlay->CopiesIn("Main/Saves/Slots");
  // The slot button is found by its label, so its place among the nine does not matter.
  const auto saveDefault = std::ranges::find_if(
      slots, [](const Ref<Button>& button) { return button->GetComponent<Text>()->text == "SAVE DEFAULT"; });
  ASSERT_NE(saveDefault, slots.end());
  (*saveDefault)->Click();
  EXPECT_TRUE(game->RunUntil([] { return Menu::Inst()->showSaveFailurePrompt->running(); }, 5.f))
      << "the save fails, and the player is asked what to do";
  game->Show("debug save failure");
  // The switch is static, so it is cleared as soon as the prompt has been seen, before anything
  // else is saved.
  Filer::fakeSaveFailure = false;

  std::string log;
  // Forty lines are more than the thirty shown, which leaves room to scroll: the window holds 1 to
  // 30 first and 4 to 33 after one press.
  for (int line = 1; line <= 40; ++line) log += Format("line {0}\n", line);
  overlay->tools->SetDecayLog(log);
  overlay->Press("Main/Tabs/Decay");
  overlay->Press("Main/Decay/Controls/DecayShowLog");
  // Gives the number of line breaks and the first line; together they fix both the size of the
  // window and where it begins. The panel shows its text in capitals.
  const auto shown = [&] {
    const std::string text = overlay->TextOf("Main/Decay/Log");
    return std::pair(std::ranges::count(text, '\n'), text.substr(0, text.find('\n')));
  };
  EXPECT_EQ(shown(), std::pair(30l, std::string("LINE 1")));
  overlay->Press("Main/Decay/Controls/DecayScrollLogDown");
  EXPECT_EQ(shown(), std::pair(30l, std::string("LINE 4"))) << "it scrolls by three";
  ROAD_ENDS(road);
}

// Places a cave 60 units east of the campfire and presses the one button that sets up the attack
// on it. The monarch must arrive at once, the troops and the bomb within the next second and a
// half.
TEST_F(DebugOverlay, TheCaveScenarioBringsAnArmyAndABombBeforeTheCave) {
  const float campfire = game->managers()->dominion->campfirePosition;
  const Ref<SceneObject> cave = game->Spawn("Prefabs/Enemies/PortalCliff", campfire + 60.f);
  game->Run(0.5f);
  ASSERT_TRUE(Open());
  // A lambda cannot easily be given a type by name at the call, so the type travels inside an
  // empty std::type_identity value.
  const auto count = [](auto type) { return Scenes::FindComponents<typename decltype(type)::type>().size(); };
  // The camp may already have workers and archers, so they are counted before the press and only
  // the increase is checked. The knights are checked as a total of three.
  const size_t workers = count(std::type_identity<Worker>()), archers = count(std::type_identity<Archer>());

  overlay->Press("Main/Actions/Realm/GoToCave");
  game->Run(0.2f);
  EXPECT_NEAR(game->monarch()->x(), cave->x() - 20.f, 0.5f) << "twenty short of the cave";
  EXPECT_EQ(game->monarch()->localScale().x, 1.f) << "and facing it";
  game->Run(1.5f);
  EXPECT_EQ(count(std::type_identity<Worker>()), workers + 3);
  EXPECT_EQ(count(std::type_identity<Archer>()), archers + 12);
  const std::vector<Ref<Knight>> knights = Scenes::FindComponents<Knight>();
  ASSERT_EQ(knights.size(), 3u);
  for (const Ref<Knight>& knight : knights) {
    const Ref<Wallet> purse = knight->GetComponentInChildren<Wallet>();
    EXPECT_EQ(purse->coins(), purse->maxCoins) << "with full purses";
  }
  EXPECT_TRUE(Scenes::FindComponent<Bomb>()) << "and a bomb";
  overlay->Press("Main/Tabs/Close");
  game->Run(0.5f);
  game->Show("debug cave");
  ROAD_ENDS(road);
}

// A small object made for the test holds the logger and, in its child Panel, the text it writes
// to. Each error ends with a line break, and the warning between the two must leave no trace.
TEST(CustomLogger, ListsErrorsOldestFirstAndNoWarnings) {
  const Ref<SceneObject> logger = Spawn(R"(
components: {CustomLogger: {panel: ./Panel}}
children: [{name: Panel, components: {Text: {}}}]
)");
  LogCapture log;
  Log::Error("the first went wrong");
  Log::Warning("a mere warning");
  Log::Error("then the second");
  EXPECT_EQ(logger->GetComponentInChildren<Text>()->text, "the first went wrong\nthen the second\n");
  // Another thread's error is listed on the main thread, in the next frame.
  std::thread([] { Log::Error("then one from a worker"); }).join();
  RunFrames();
  EXPECT_EQ(logger->GetComponentInChildren<Text>()->text,
            "the first went wrong\nthen the second\nthen one from a worker\n");
}

}  // namespace
