/*
 * Plays the part of the consoles, Steam and the phone services, and checks what the platform
 * layers make of it. A typical test spawns the engagement object with one layer on it, signs a
 * user in or scripts a mishap for a named request, starts a routine or calls the layer's handler,
 * and then runs frames or seconds before it looks at the outcome. The device's platform and the
 * services behind Inst() are shared by the whole process, so what a test sets there outlives the
 * call that set it.
 */
#include "common/scene/managers.h"
#include "engine/os/device.h"
#include "platform/engagement.h"
#include "platform/phones/android_manager.h"
#include "platform/phones/social_platform.h"
#include "platform/playstation/ps4_session_manager.h"
#include "platform/service_line.h"
#include "platform/stats/stats.h"
#include "platform/steam_platform_manager.h"
#include "platform/switch/switch_manager.h"
#include "platform/xbox/xbox_manager.h"
#include "routine/events/skein_behaviour_time.h"
#include "routine/routine.h"
#include "scenarios/road.h"
#include "support/testing.h"
#include "ui/menu/menu.h"
#include "units/little_world.h"

namespace {

// The platform is set before the object is spawned, because a layer that finds itself on another
// platform switches itself off. It stays set after the return, so a test that must not leave it
// behind puts another one back itself.
Ref<SceneObject> SpawnEngagement(RuntimePlatform platform, std::string_view layer) {
  if (!SkeinBehaviourTime::anyExist()) SkeinBehaviourTime::CreateDefault();
  Device::setPlatform(platform);
  // The layer's name becomes the only component listed here. "XboxManager" gives "components:
  // {XboxManager: {}}}", where the last braces close the layer's empty settings, the component
  // list and the object, in that order.
  return Spawn("{extends: Prefabs/Managers/Engagement, name: Engagement, components: {" + std::string(layer) +
               ": {}}}");
}

// The user's id is the console's number 7 written as text, not the longer UID. Once the user is
// gone the id is an empty text.
TEST(XboxManager, FollowsTheConsolesUser) {
  SpawnEngagement(RuntimePlatform::XboxOne, "XboxManager");
  XboxManager& xbox = *XboxManager::Inst();
  XboxServices& console = XboxServices::Inst();
  console.SignIn({.Id = 7, .UID = "2533274792", .GameDisplayName = "Ruler"});
  EXPECT_TRUE(xbox.userSignedIn());
  EXPECT_EQ(xbox.GetUsername(), "Ruler");
  EXPECT_EQ(xbox.GetUserID(), "7");
  // Kept so that the step below is measured against it, whatever number the count has reached by
  // now.
  const int index = xbox.userIndex();

  xbox.InvalidateCurrentUser();
  EXPECT_FALSE(xbox.userSignedIn());
  EXPECT_EQ(xbox.GetUserID(), "");
  // Dropping the user moves the index on by one, so whoever still holds the old index can tell
  // that it is out of date.
  EXPECT_EQ(xbox.userIndex(), index + 1);
}

// A game session that never comes, or that the service refuses, fails the lobby at its seven seconds: a refusal is
// only logged, and nothing answers the lobby sooner.
TEST(XboxManager, ALobbyWhoseGameSessionNeverComesFailsAfterSevenSeconds) {
  SpawnEngagement(RuntimePlatform::XboxOne, "XboxManager");
  XboxServices::Inst().SignIn({.Id = 7, .UID = "2533274792", .GameDisplayName = "Ruler"});
  // One routine serves all three runs, so the test also shows that a lobby that has ended can be
  // started again.
  const ISkeinReturn<bool>& lobby = XboxManager::Inst()->StartGenericLobby;

  (void)lobby->Start();
  // A healthy run comes first: it succeeds within three seconds, so the failures below come from
  // the mishaps and not from the setup.
  ASSERT_TRUE(RunUntil([&] { return lobby->completed(); }, 3.f));
  EXPECT_TRUE(lobby->peekReturnValue());

  for (const ServiceLine::Mishap& mishap : {ServiceLine::Mishap{.silent = true}, ServiceLine::Mishap{.error = 42}}) {
    SCOPED_TRACE(mishap.silent ? "silent" : "refused");
    const LogCapture log;
    // The mishap must be in place before the start, since the lobby makes its request while it
    // runs.
    ServiceLine::Script("Xbox.JoinGame", mishap);
    (void)lobby->Start();
    // The two waits close in on the limit from both sides: at 6.8 seconds the lobby still runs,
    // and at 7.2 it has failed.
    RunSeconds(6.8f);
    EXPECT_FALSE(lobby->completed());
    RunSeconds(0.4f);
    ASSERT_TRUE(lobby->completed());
    EXPECT_FALSE(lobby->peekReturnValue());
    // The capture is made anew on each turn, so the count belongs to this mishap alone: one line
    // for the refusal, none for the silence.
    EXPECT_EQ(log.Count("Failed to join game: error 42: The service refused the request"), mishap.silent ? 0 : 1);
  }
}

// A lobby that the console refuses because the session is full is told to the player on the curtain, not in a dialog.
TEST(XboxManager, AFullSessionIsToldOnTheCurtainAndNotInADialog) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  // Kept to be put back at the end, because the game was launched as a desktop one and only this
  // part of it plays the console.
  const RuntimePlatform desktop = Device::platform();
  Device::setPlatform(RuntimePlatform::XboxOne);
  const Ref<XboxManager> xbox = XboxManager::Inst();  // the start screen's, switched off on the desktop
  xbox->setEnabled(true);
  XboxServices::Inst().SignIn({.Id = 7, .UID = "2533274792", .GameDisplayName = "Ruler"});
  game->Run(0.5f);
  ServiceLine::Script("Xbox.AddLocalUser", {.error = 0x80190190});
  const LogCapture log;
  (void)xbox->StartGenericLobby->Start();
  // The log line marks the moment of the refusal. Looking for a dialog any earlier would prove
  // nothing.
  ASSERT_TRUE(game->RunUntil([&] { return log.Contains("Failed to join lobby:"); }, 5.f));
  // One more second gives a dialog the time to open, so that its absence below means something.
  game->Run(1.f);
  EXPECT_FALSE(Menu::Inst()->showGenericDialog->running());
  EXPECT_EQ(log.Count(" Dialog"), 0);
  // The layer is switched off again and the platform put back before the road ends, as both were
  // found.
  xbox->setEnabled(false);
  Device::setPlatform(desktop);
  ROAD_ENDS(road);
}

TEST(XboxManager, SetsTheUsersPresence) {
  SpawnEngagement(RuntimePlatform::XboxOne, "XboxManager");
  XboxServices& console = XboxServices::Inst();
  console.SignIn({.Id = 7, .UID = "2533274792", .GameDisplayName = "Ruler"});
  XboxManager& xbox = *XboxManager::Inst();
  xbox.SetPresence("Playing");
  RunFrames(3);
  EXPECT_EQ(console.presence, "Playing");
}

// The component is taken from the object and not from Inst(), as the layer under test is one that
// does not stay in service.
TEST(XboxManager, OnAnotherPlatformItSwitchesItselfOff) {
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::Android, "XboxManager");
  EXPECT_FALSE(engagement->GetComponent<XboxManager>()->enabled());
  EXPECT_FALSE(XboxServices::Inst().eventsManifest);
}

TEST(PS4SessionManager, InvitationsAreTakenOneAtATimeAndCachedBeforeAnIsland) {
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::PS4, "PS4SessionManager");
  PS4SessionManager& session = *engagement->GetComponent<PS4SessionManager>();
  LogCapture log;
  session.OnInviteAccepted(PS4Invitation{.sessionId = "friends-session"});
  std::string id;
  ASSERT_TRUE(session.PollFastJoinSessionId(id));
  EXPECT_EQ(id, "friends-session");
  // Asking does not use the invitation up: the second poll still answers yes.
  EXPECT_TRUE(session.PollFastJoinSessionId(id));

  // While one invitation is kept, a second is dropped with a line in the log, and the first
  // session's id stays.
  session.OnInviteAccepted(PS4Invitation{.sessionId = "another"});
  EXPECT_EQ(log.Count("Ignored simultaneous invite"), 1);
  session.PollFastJoinSessionId(id);
  EXPECT_EQ(id, "friends-session");
  session.LeaveLobby({});
  EXPECT_FALSE(session.TreatAsWasClient());
}

// In a running game an invitation is joined only after the account check, which answers no without a service.
TEST(PS4SessionManager, AnInvitationInAGameJoinsOnlyAnAccountThatMayPlayOnline) {
  // The world is what sets this test apart from the one before it: with a game running, the
  // invitation goes to the account check and is not kept for a later poll.
  LittleWorld world;
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::PS4, "PS4SessionManager");
  PS4SessionManager& session = *engagement->GetComponent<PS4SessionManager>();
  int joins = 0;
  // Counts the requests to join, so that a refused account can be seen to cause none.
  session.JoinRoomBySession.Subscribe(engagement, [&](const std::string&) { ++joins; });
  LogCapture log;
  session.OnInviteAccepted(PS4Invitation{.sessionId = "friends-session"});
  RunFrames(3);
  EXPECT_EQ(log.Count("The account may not play online"), 1);
  EXPECT_EQ(joins, 0);
  std::string id;
  EXPECT_FALSE(session.PollFastJoinSessionId(id)) << "nothing is kept for later";
}

TEST(PS4SessionManager, SignallingBeforeARoomIsKeptUntilTheNextJoinAnswer) {
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::PS4, "PS4SessionManager");
  PS4SessionManager& session = *engagement->GetComponent<PS4SessionManager>();
  PS4RoomUpdate update;
  update.reason = PS4RoomUpdate::Reason::MemberSignallingChanged;
  update.member = {.roomMemberId = 2, .signallingEstablished = true, .ipAddress = 0x7f000001, .port = 37200};
  session.OnRoomRefreshed(&update);
  // The next line reads through the cached value, so the test has to stop here if there is none.
  ASSERT_TRUE(session.cachedHostInfo);
  EXPECT_EQ(session.cachedHostInfo->port, 37200);
  // The answer is an error and carries no room, and the cached host is dropped all the same.
  // Signalling kept from one attempt therefore cannot reach the next.
  session.PostLobbyJoined(PS4RoomResponse{{.isError = true}, std::nullopt});
  EXPECT_FALSE(session.cachedHostInfo);
}

TEST(PS4SessionManager, TheAvailabilityAnswerSaysWhetherPlayIsAllowed) {
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::PS4, "PS4SessionManager");
  PS4SessionManager& session = *engagement->GetComponent<PS4SessionManager>();
  // A return code of zero allows play and asks for no dialog. The other code below turns both
  // around, which also shows that the later answer replaces the earlier one.
  session.OnAvailabilityUpdate({.returnCode = 0});
  EXPECT_TRUE(session.restrictionStateAllowed);
  EXPECT_FALSE(session.showFailureDialogFromAvailbilityResult);
  session.OnAvailabilityUpdate({.returnCode = 0x80550018});
  EXPECT_FALSE(session.restrictionStateAllowed);
  EXPECT_TRUE(session.showFailureDialogFromAvailbilityResult);
  // Without a service nobody may host: the lobby answers no at once.
  (void)session.openLobby->Start();
  RunFrames(1);
  EXPECT_TRUE(session.openLobby->completed());
  EXPECT_FALSE(session.openLobby->peekReturnValue());
}

TEST(SteamPlatformManager, AddressesGoBetweenTextAndNumbers) {
  // The first part of the address takes the highest byte: 127 is 0x7f, the two zeros fill the
  // middle and 1 is the lowest byte.
  EXPECT_EQ(SteamPlatformManager::IPConvert("127.0.0.1"), 0x7f000001u);
  // IPConvert goes both ways by the type of its argument, so the nested call must give back the
  // text it began with. The list holds both ends of the range.
  for (const char* address : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "192.168.1.20"}) {
    EXPECT_EQ(SteamPlatformManager::IPConvert(SteamPlatformManager::IPConvert(address)), address);
  }
  // In turn: nothing, too few parts, too many, a part above 255, letters, and a trailing blank.
  // They must throw, not yield some other address.
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1.2.3.4 "}) {
    EXPECT_THROW(SteamPlatformManager::IPConvert(std::string(bad)), std::invalid_argument) << bad;
  }
  // Nothing here starts Steam, and both calls still answer with a fixed text.
  EXPECT_EQ(SteamPlatformManager::LocalUsername(), "--");
  EXPECT_EQ(SteamPlatformManager::GetSteamAuthTicket(), "");
}

TEST(SwitchManager, ResultFlagsAreTestedTogether) {
  using SwitchManagerX::NNResult;
  EXPECT_TRUE(SwitchManagerX::Is(NNResult::PathNotFound, NNResult::PathNotFound));
  EXPECT_FALSE(SwitchManagerX::Is(NNResult::Success, NNResult::PathNotFound, NNResult::TargetNotFound,
                                  NNResult::PathAlreadyExists));
  // An unrecognised result passes for neither success nor a missing path.
  EXPECT_FALSE(SwitchManagerX::Is(NNResult::Unrecognised, NNResult::Success, NNResult::PathNotFound));
}

// The Switch's storage routines never read what they are given, so nothing of it is kept, and a setter is ignored too.
TEST(SwitchManager, KeepsNoArgumentOfItsStorageRoutines) {
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::Switch, "SwitchManager");
  SwitchManager& storage = *engagement->GetComponent<SwitchManager>();
  const auto exists = storage.TryGetExistsRoutine();
  (void)exists->Start(std::string("global-v35"));
  EXPECT_EQ(exists->arg0(), "");
  const auto save = storage.TrySaveRoutine();
  (void)save->Start(std::string("global-v35"), std::string("Title"), std::string("Details"), ToBytes("settings"));
  // Set after the start, this would show up in the joined text below if the routine kept it.
  save->SetArg1("Another");
  // The three texts are joined because the sum is empty only when each of them is.
  EXPECT_EQ(save->arg0() + save->arg1() + save->arg2(), "");
  EXPECT_TRUE(save->arg3().empty());
  // Leaves the desktop platform behind, so that what follows does not run as a Switch.
  Device::setPlatform(RuntimePlatform::Linux);
}

// The phone's services keep the score of each statistic that has a board, once the user has signed in: the days
// ruled, the biggest purse and the five escape times, and nothing else.
TEST(AndroidManager, ReportsTheStatisticsThatHaveBoards) {
  LittleWorld world;
  const Ref<SceneObject> engagement = SpawnEngagement(RuntimePlatform::Android, "AndroidManager");
  const Ref<AndroidManager> android = engagement->GetComponent<AndroidManager>();
  // On its own platform the layer must stay switched on, or the checks for an empty score list
  // would pass for the wrong reason.
  ASSERT_TRUE(android && android->isActiveAndEnabled());
  SocialPlatform::Inst().localUser.authenticated = true;  // as the services' own sign-in leaves it
  ASSERT_TRUE(android->userSignedIn());

  // One statistic with its new value. Without a board the change must send no score at all.
  struct Change {
    Stat stat;
    float value;
    std::optional<std::string> board;
  };
  for (const Change& change :
       {Change{Stat::Day, 7.f, "CgkIhearthwardLB01"}, Change{Stat::FastestEscapeLandTwo, 310.f, "CgkIhearthwardLB04"},
        Change{Stat::GreedIslandsDefeated, 2.f, std::nullopt}, Change{Stat::KilledEnemies, 12.f, std::nullopt},
        Change{Stat::Hour, 5.f, std::nullopt}}) {
    SCOPED_TRACE(EnumName(change.stat));
    // Emptied on each turn, so that a score left by the statistic before it is not taken for this
    // one's.
    SocialPlatform::Inst().scores.clear();
    Managers::Inst()->stats->SetStat(change.stat, change.value);
    if (change.board) {
      // The statistic is a float and the score a whole number: 310.f is expected as 310.
      EXPECT_EQ(SocialPlatform::Inst().scores[*change.board], static_cast<int>(change.value));
    } else {
      EXPECT_TRUE(SocialPlatform::Inst().scores.empty());
    }
  }
}

// The phone's services may report a sign-in before the menu exists.
TEST(AndroidManager, ASignInBeforeTheMenuExistsOnlyCatchesUpTheUser) {
  LittleWorld world;
  SpawnEngagement(RuntimePlatform::Android, "AndroidManager");
  // Makes sure of the premise: with a menu in the scene the test would say nothing about an early
  // sign-in.
  ASSERT_FALSE(Scenes::FindComponent<Menu>(true));
  SocialPlatform::Inst().localUser.authenticated = true;
  Engagement::Inst()->CatchupToFastSignin(0);
  EXPECT_TRUE(Engagement::Inst()->UserIndexUpToDate());
}

}  // namespace
