/*
 * Checks the game's linked table of routine descriptors against values written down by hand. Tests
 * find a descriptor by its default name, through Row where exactly one is expected and through
 * RowsNamed where there may be two or none, and then compare its gotos, wait capacity, log limits,
 * owner and arguments. Larger sets run as a table of expected values in a loop, with the routine's
 * name in the failure text. Nothing here starts a routine; the descriptors are just read.
 */
#include <bit>

#include "routine/routine.h"
#include "routine/support/analysis.h"
#include "support/testing.h"

namespace {

using SkeinDynamicSupport::IServer;

// Scans the whole table and compares names exactly. An unknown name gives an empty list and a name
// shared by two routines gives both, so the caller decides which count is right.
std::vector<std::shared_ptr<const IServer>> RowsNamed(std::string_view name) {
  std::vector<std::shared_ptr<const IServer>> rows;
  for (const auto& row : SkeinDynamicSupportAssemblies::LinkedServers()) {
    if (row->defaultName == name) rows.push_back(row);
  }
  return rows;
}

// Takes a name that exactly one routine bears. The list made here ends with the call, so the
// returned reference relies on the table to go on owning the row.
const IServer& Row(std::string_view name) {
  const auto rows = RowsNamed(name);
  // Neither none nor two can be returned as one reference, so both throw; GoogleTest then reports
  // the test as failed, with the count and the name.
  if (rows.size() != 1) throw std::runtime_error(Format("{0} rows named {1}", rows.size(), name));
  return *rows.front();
}

// What a goto to each id finds: the resume point of its section, or none, which ends the routine.
TEST(GameRows, GotoIdsFindTheSectionsOfTheirOwnRoutineOnly) {
  const IServer& pikeman = Row("Pikeman.Behaviour");
  EXPECT_EQ(pikeman.GetGotoPCFromID(4), IServer::EndedPC) << "Guarding is declared but has no section";
  EXPECT_EQ(pikeman.GetGotoNameFromID(8), "Pursuing");
  EXPECT_EQ(pikeman.GetGotoNameFromID(64), "Grabbed");

  // An id has its meaning within one routine: 4 is Retreat here, while the pikeman has no section
  // for it.
  const IServer& troll = Row("Troll.Behaviour");
  EXPECT_EQ(troll.GetGotoNameFromID(4), "Retreat");
  EXPECT_EQ(troll.GetGotoIDFromName("PlayerControl"), 256);
  EXPECT_EQ(troll.GetGotoIDFromName("Grabbed"), 0) << "a state of other routines";

  const IServer& run = Row("Game.Run");
  // Resume points are compared with one another and not with fixed numbers. Sections lie in body
  // order and not in the order of their ids: 2, then 2048, then 4.
  EXPECT_GT(run.GetGotoPCFromID(2048), run.GetGotoPCFromID(2)) << "WaitingForP2 lies after Playing";
  EXPECT_LT(run.GetGotoPCFromID(2048), run.GetGotoPCFromID(4)) << "and before Menu";
  EXPECT_EQ(run.GetGotoPCFromID(4096), IServer::EndedPC);

  const IServer& program = Row("ProgramDirector.Run");
  EXPECT_EQ(program.GetGotoIDFromName("Preload"), 8192);
  EXPECT_EQ(program.GetGotoIDFromName("ForceDisconnect"), 0);
  EXPECT_EQ(program.GetGotoPCFromID(1024), IServer::EndedPC);
  EXPECT_EQ(program.initialWaitCapacity, 3);
}

TEST(GameRows, TwoRoutinesOfOneNameAreTwoRowsAndOwnerlessOnesKeepNoOwner) {
  // Row would throw on this name, which two routines share.
  const auto fades = RowsNamed("Engagement.FadeSprite");
  ASSERT_EQ(fades.size(), 2u);
  // The type of the state object tells the two apart where the name cannot.
  EXPECT_NE(fades[0]->iteratorType, fades[1]->iteratorType);
  for (const std::string_view name :
       {"EngineNetRouter.SendLeadNowAndDisconnect", "Game.ShowCinematicRoutine", "Ninja.doPreFishing",
        "Pikeman.doPostFishing", "ShopPlanner.DespawnBuildingRoutine"}) {
    EXPECT_FALSE(Row(name).hasThis) << name;
  }
  // The counterpart to the list above: this routine of the Ninja does have an owner, so ownership
  // goes by the routine and not by the first part of its name.
  EXPECT_TRUE(Row("Ninja.doFishingAction").hasThis);
}

// The console layers' routines are those of their tables; their dialogs and the join from outside are the console's.
TEST(GameRows, TheConsoleLayersHaveTheirOwnRoutinesAndNoneOfTheConsoles) {
  for (const std::string_view name : {"PS4SessionManager.CheckPSPlus", "PS4SessionManager.NotifyPSPlusUsage"})
    EXPECT_FALSE(Row(name).hasThis) << name;
  for (const std::string_view name : {"PS4SessionManager.TestPlusBeforeJoining", "XboxManager.CheckOnlinePrivilege"})
    EXPECT_TRUE(Row(name).hasThis) << name;
  EXPECT_EQ(Row("PS4SessionManager.HandleNetworkLoss").argCount, 1);
  EXPECT_EQ(Row("XboxManager.CheckOnlinePrivilege").argCount, 0);
  // Absence is asked through RowsNamed, as Row would throw before anything could be compared.
  for (const std::string_view name : {"PS4DialogManager.ShowMessage", "PS4DialogManager.ShowSignIn",
                                      "PS4SessionManager.HandleJoinInjection", "PS4SessionManager.PrepareSessionJoin"})
    EXPECT_TRUE(RowsNamed(name).empty()) << name;
}

// An argument that a routine's body never reads has no field: it counts among the arguments, and the digest shows it
// unnamed.
TEST(GameRows, ArgumentsThatTheirBodiesNeverReadHaveNoField) {
  // One flag for each argument, in declared order: true where it has a field. In
  // XboxManager.Filer.IAgent.TrySave the first and the fourth of four have one.
  const std::pair<std::string_view, std::vector<bool>> rows[] = {
      {"PS4SessionManager.HandleNetworkLoss", {false}},
      {"SwitchManager.Filer.IAgent.TryLoad", {false}},
      {"SwitchManager.Filer.IAgent.TrySave", {false, false, false, false}},
      {"SwitchManager.Filer.IAgent.TryDelete", {false}},
      {"SwitchManager.Filer.IAgent.TryGetExists", {false}},
      {"XboxManager.Filer.IAgent.TrySave", {true, false, false, true}},
      {"PS4SessionManager.HandlePlayTogether", {true}},
  };
  for (const auto& [name, stored] : rows) {
    const IServer& row = Row(name);
    // The counts must agree before the loop indexes by the expected list; a check that merely
    // noted the difference would let it go on to slots that are no arguments or do not exist.
    ASSERT_EQ(row.argCount, std::ssize(stored)) << name;
    // The arguments take the first slots, so an argument's index is also its slot's index, and a
    // null address means that it has no field.
    for (size_t index = 0; index < stored.size(); ++index)
      EXPECT_EQ(row.slots.at(index).address != nullptr, stored[index]) << name << " argument " << index;
  }
  using SkeinDynamicSupport::IteratorMethodInfo;
  std::string digest;
  int warnings = 0;
  IteratorMethodInfo::Warning kinds{};
  // The description is built from a shared pointer, which Row does not give. The loop above has
  // already found this name exactly once, so the list has a front.
  IteratorMethodInfo(RowsNamed("XboxManager.Filer.IAgent.TrySave").front()).GetDigest(digest, warnings, kinds);
  EXPECT_THAT(digest, testing::HasSubstr("filename, std.basic_string<char> [unused], std.basic_string<char> [unused], "
                                         "std.vector<unsigned char> stream"));
}

// The guide's and the units' rows: waits, logging, arguments, and their gotos in the order of their sections.
TEST(GameRows, GuideAndUnitBehavioursKeepTheirWaitsLogsAndStatesInBodyOrder) {
  struct Expected {
    std::string_view name;
    int waits;
    bool logged;
    int arguments;
    // Ids with their names, from the first section of the body to the last. An empty list stands
    // for a routine without gotos.
    std::vector<std::pair<int, std::string_view>> gotosInBodyOrder;
  };
  // The order within a goto list matters and is not that of the ids: in the Archer's, 32768 comes
  // second and 2 fourth. Sorting the entries by id would break the check of resume points below.
  const Expected rows[] = {
      {"Ghost.BeckonDirectionRoutine", 1, false, 0, {}},
      {"Ghost.BeckonTextRoutine", 5, false, 0, {}},
      {"Ghost.Behaviour",
       5,
       true,
       0,
       {{1, "GetValidHint"}, {8, "WaitForPlayer"}, {16, "NewHint"}, {4, "MoveToObject"}}},
      {"Ghost.ChasePlayerRoutine", 5, false, 0, {}},
      {"Ghost.DefaultMovementRoutine", 5, false, 0, {}},
      {"Ghost.HangAroundPlayerMovementRoutine", 5, false, 0, {}},
      {"Ghost.ProximityCoinDropping", 1, false, 0, {}},
      {"Ghost.SetBeckonTextPosition", 1, false, 2, {}},
      {"Ghost.SetObjectPositionAndText", 1, false, 3, {}},
      {"Ghost.ShowObjectText", 1, false, 0, {}},
      {"GhostHintTrigger.Behaviour", 5, false, 0, {}},
      {"Archer.Behaviour",
       5,
       true,
       0,
       {{1, "Stand"},
        {32768, "PlayerControl"},
        {1024, "InFormation"},
        {2, "FollowKnight"},
        {4, "GoToTower"},
        {8192, "SwitchWeapons"},
        {4096, "GrabShield"},
        {8, "GoToWall"},
        {2048, "FreeRuler"},
        {16384, "GoToOfferingPillar"},
        {16, "Hunt"},
        {32, "GrabCoin"},
        {64, "Flee"},
        {128, "Held"},
        {256, "Grabbed"},
        {512, "Inert"}}},
      {"Beggar.Behaviour",
       5,
       false,
       0,
       {{16, "PlayerControl"}, {1, "Idle"}, {2, "GrabCoin"}, {4, "Duck"}, {8, "GoToBaker"}}},
      {"Boar.Behaviour",
       5,
       true,
       0,
       {{32, "Appear"},
        {16, "Roar"},
        {1, "Chase"},
        {8, "Stunned"},
        {4, "Charge"},
        {64, "PlayerControl"},
        {2, "Retreat"}}},
      {"CrownStealer.Behaviour",
       5,
       true,
       1,
       {{16, "Frozen"}, {1, "Chase"}, {32, "PlayerControl"}, {2, "GrabLoot"}, {4, "Retreat"}, {8, "Charge"}}},
      {"Crusher.Behaviour",
       5,
       true,
       1,
       {{256, "PlayerControl"},
        {1, "Approach"},
        {2, "WindUp"},
        {4, "Charge"},
        {8, "Bump"},
        {16, "Stunned"},
        {32, "GetUp"},
        {64, "BackUp"},
        {128, "Retreat"}}},
      {"Dog.Behaviour",
       5,
       true,
       0,
       {{1, "Follow"}, {2, "StartIdle"}, {4, "Idle"}, {8, "Bark"}, {16, "Howl"}, {32, "PickedUp"}, {64, "JumpOnBoat"}}},
      {"Farmer.Behaviour",
       5,
       false,
       0,
       {{1, "Idling"},
        {512, "PlayerControl"},
        {256, "Attacking"},
        {2, "Fleeing"},
        {8, "Farming"},
        {16, "Sheltering"},
        {32, "Foraging"},
        {64, "Grabbed"},
        {4, "ShouldEmbark"},
        {128, "Inert"}}},
      {"Fisher.FishingRoutine", 5, false, 0, {{1, "WaitingForFish"}, {2, "Fishing"}}},
      {"GreedWall.AttackBehaviour", 5, false, 0, {}},
  };
  for (const Expected& expected : rows) {
    SCOPED_TRACE(expected.name);
    const IServer& row = Row(expected.name);
    EXPECT_EQ(row.initialWaitCapacity, expected.waits);
    // Logging shows as a pair of limits: 50 and 500 when it is on, -1 and -1 when it is off.
    EXPECT_EQ(row.logInitialCapacity, expected.logged ? 50 : -1);
    EXPECT_EQ(row.logMaximumLength, expected.logged ? 500 : -1);
    EXPECT_EQ(row.argCount, expected.arguments);
    EXPECT_EQ(row.usesGoto(), !expected.gotosInBodyOrder.empty());
    // Starting from the value for no section makes the first comparison prove that the first state
    // has one; after that each resume point must lie beyond the one before.
    int previous = IServer::EndedPC;
    int ids = 0;
    for (const auto& [id, name] : expected.gotosInBodyOrder) {
      EXPECT_GT(row.GetGotoPCFromID(id), previous) << name;
      previous = row.GetGotoPCFromID(id);
      EXPECT_EQ(row.GetGotoNameFromID(id), name);
      EXPECT_EQ(row.GetGotoIDFromName(name), id);
      // Gathers the routine's ids into one mask: for the fisher's 1 and 2 that is 3.
      ids |= id;
    }
    // Every other single bit, and ids that are no single bit, find nothing.
    for (const int id : {0, 2, 3, 65536}) {
      // Skips an id that is the routine's own. The mask alone cannot tell: with 1 and 2 declared,
      // 3 & 3 is not zero, yet 3 is no single bit and must still find nothing. The id 0 overlaps
      // with no mask, so it is tested for each row.
      if (ids & id && std::has_single_bit(static_cast<unsigned>(id))) continue;
      EXPECT_EQ(row.GetGotoPCFromID(id), IServer::EndedPC) << id;
      EXPECT_EQ(row.GetGotoNameFromID(id), "") << id;
    }
    // Idle is a state of the beggar and the dog, Idling one of the farmer, so the same name is the
    // routine's own in one row and foreign in another.
    for (const std::string_view other : {"Idle", "Idling", "MoveToPlayer", "Guarding", ""}) {
      bool own = false;
      for (const auto& [id, name] : expected.gotosInBodyOrder) own = own || name == other;
      if (!own) EXPECT_EQ(row.GetGotoIDFromName(other), 0) << other;
    }
  }
}

// The menu panels' and the platform services' rows: no gotos and no log; their waits, owners and stored arguments.
TEST(GameRows, PanelAndServiceRowsKeepTheirWaitsOwnersAndStoredArguments) {
  struct Expected {
    std::string_view name;
    int waits;
    bool owned;
    // Its length is the number of arguments, and its entries say which of them have a field:
    // {true, false} is two arguments, the second without one.
    std::vector<bool> stored;
  };
  const Expected rows[] = {
      {"ModalHandler.FadePanel", 5, true, {true, true, true}},
      {"ProximityListHandler.Open", 5, true, {true, true, true}},
      {"SaveDataPanel.Run", 5, true, {true, true}},
      {"SaveIconPanel.ScrollRoutine", 5, true, {}},
      {"SaveWarningScreen.ShowWarningScreen", 5, true, {}},
      {"StatsPanel.LingerAndHide", 5, true, {true}},
      {"StatsPanel.Play", 5, true, {true, true}},
      {"TwoPlayersRequiredPrompt.ShowTwoPlayersRequiredPrompt", 5, false, {true}},
      {"MockUserProfile.InitiateSignIn", 5, true, {}},
      {"PlayfabManager.RunTransaction", 1, true, {}},
      // The login keeps the service's error, so that a failed login does not read as a success.
      {"PlayfabManager.TryAutoLogin", 5, true, {true}},
      {"PlayfabManager.TryCheckSaves", 1, true, {}},
      {"PlayfabManager.TryDeleteFile", 1, true, {true}},
      {"PlayfabManager.TryDownloadFiles", 1, true, {true}},
      {"PlayfabManager.TryGetCloudAndLocalSaves", 1, true, {true, true}},
      {"PlayfabManager.TryUploadFile", 1, true, {true}},
      {"PlayfabManager.WaitForTransaction", 5, true, {}},
      {"RichPresence.PresenceUpdate", 1, true, {true, false}},
      {"SaveResolve.ShowSaveResolveScreen", 5, true, {true, true, true}},
      {"SaveResolve.ShowVersionResolveScreen", 5, true, {true}},
  };
  for (const Expected& expected : rows) {
    SCOPED_TRACE(expected.name);
    const IServer& row = Row(expected.name);
    EXPECT_EQ(row.initialWaitCapacity, expected.waits);
    EXPECT_EQ(row.hasThis, expected.owned);
    EXPECT_EQ(row.logInitialCapacity, -1);
    EXPECT_EQ(row.logMaximumLength, -1);
    EXPECT_FALSE(row.usesGoto());
    // 1 is the lowest id that a state can have; without gotos even that finds no section.
    EXPECT_EQ(row.GetGotoPCFromID(1), IServer::EndedPC);
    EXPECT_EQ(row.GetGotoIDFromName(""), 0);
    // Ends the test on a wrong count, before the loop below reads slots by an index taken from the
    // expected list.
    ASSERT_EQ(row.argCount, std::ssize(expected.stored));
    for (size_t index = 0; index < expected.stored.size(); ++index)
      EXPECT_EQ(row.slots.at(index).address != nullptr, expected.stored[index]) << "argument " << index;
  }
}

}  // namespace

// Each routine of the game comes once: the registry adds every descriptor it counts to an empty map.
TEST(GameRows, TheRegistryAddsEveryDescriptorItCountsUnderItsOwnStateObject) {
  // The map has to start out empty, since its whole size is compared. Two descriptors under one
  // key would share an entry and leave the size below the count.
  SkeinDynamicSupport::ServerMap servers;
  SkeinDynamicSupportAssembly::GetServers(servers);
  EXPECT_EQ(std::ssize(servers), SkeinDynamicSupportAssembly::GetServerCount());
}
