#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/system/cl_arguments.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/content/json.h"
#include "engine/core/utf8.h"
#include "engine/os/device.h"
#include "engine/os/files.h"
#include "engine/os/preferences.h"
#include "flow/game.h"
#include "platform/cloud/checksum_record.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/cloud/save_resolve.h"
#include "platform/service_line.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "scenarios/road.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"

namespace {

namespace fs = std::filesystem;
using Saves = PlayfabManager::PlayfabSavesResult;

constexpr const char* Username = "monarch";
constexpr const char* Email = "monarch@example.org";
constexpr const char* Password = "crown-of-oak-17";

fs::path StoreFolder() { return TestFolder() + "/cloud"; }

/// The game, launched with a folder for its cloud store.
std::optional<Scenario> LaunchWithCloud(Road& road) {
  const std::string folder = StoreFolder().string();
  const char* const arguments[] = {"hearthward", "+cloudStore", folder.c_str()};
  CLArguments::SetCommandLine(3, arguments);
  return Launch(road);
}

/// Another launch of the game, in a process of its own, as on another device or at the next start. It is forked before
/// this process starts anything, waits until `Begin`, then launches in `home` with the same cloud store and plays.
class OtherLaunch {
 public:
  OtherLaunch(const std::string& home, const std::function<void(GameDriver&)>& play) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()), 1)
        << "a launch is forked, which needs a process without threads";
    _child = fork();
    if (_child == 0) {
      close(ends[1]);
      char go = 0;
      if (read(ends[0], &go, 1) != 1) std::_Exit(0);  // never begun
      int failed = 1;
      try {
        const std::string folder = StoreFolder().string();
        const char* const arguments[] = {"hearthward", "+cloudStore", folder.c_str()};
        CLArguments::SetCommandLine(3, arguments);
        GameDriver game({.home = home});
        if (!game.RunUntilPlaying()) throw std::runtime_error("the other launch did not get to play");
        play(game);
        failed = testing::Test::HasFailure();
      } catch (const std::exception& error) {
        std::fprintf(stderr, "The other launch failed: %s\n", error.what());
      }
      std::_Exit(failed);
    }
    close(ends[0]);
    _go = ends[1];
  }
  ~OtherLaunch() {
    if (_go >= 0) close(_go);
    if (_child > 0) waitpid(_child, nullptr, 0);
  }

  /// Lets it launch, and waits for its end. False when it failed.
  [[nodiscard]] bool Run() {
    const char go = 1;
    EXPECT_EQ(write(_go, &go, 1), 1);
    close(_go);
    _go = -1;
    int status = 0;
    waitpid(_child, &status, 0);
    _child = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t _child = -1;
  int _go = -1;
};

PlayfabManager& Cloud() { return *PlayfabManager::Inst(); }
LoginScreens& Screens() { return *LoginScreens::Inst(); }
/// Switched on, and not faded out.
bool Showing(const Ref<SceneObject>& panel) {
  if (!panel || !panel->activeInHierarchy()) return false;
  const Ref<CanvasGroup> group = panel->GetComponent<CanvasGroup>();
  return !group || group->alpha == 1.f;
}

/// The message panel shows the text of the key, in the menu's capitals.
bool Says(const std::string& key) {
  return Showing(Screens().Error) && Utf8::ToUpper(Screens().ErrorMessage->text) == Utf8::ToUpper(Language::Get(key));
}

/// The menu, which opens the login panel unasked the first time.
[[nodiscard]] bool OpenMenu(GameDriver& game) {
  game.Tap(KeyCode::Tab);
  return game.RunUntil([] { return Menu::IsMenuShown(); }, 5.f);
}

[[nodiscard]] bool OpenLogin(GameDriver& game) {
  if (!Menu::IsMenuShown() && !OpenMenu(game)) return false;
  game.Run(1.f);  // the menu's opening
  if (!Showing(Screens().Login)) Menu::Inst()->showMainPanel->SetArg2(Menu::MainButtonPress::Login);
  return game.RunUntil([] { return Showing(Screens().Login); }, 5.f);
}

void LogIn(const std::string& user) {
  Screens().EmailLogin->text = user;
  Screens().PasswordLogin->text = Password;
  Screens().OnLoginClick();
}

/// The code of the latest confirmation mail.
std::string ConfirmationCode() {
  const std::string mail = Files::ReadText(Cloud().service().folder() / "outbox.txt");
  const std::string mark = "+cloudConfirm ";
  const size_t at = mail.rfind(mark);
  if (at == std::string::npos) return "";
  return mail.substr(at + mark.size(), mail.find('\n', at) - at - mark.size());
}

/// The account's id, from its first login on.
std::string accountId;

/// Every file that the cloud holds for the account, by name.
std::map<std::string, Bytes> CloudFiles() {
  std::map<std::string, Bytes> files;
  const fs::path folder = Cloud().service().folder() / "files" / accountId;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename()] = Files::Read(entry.path());
  return files;
}

/// What the account's user data holds under a key.
std::string CloudValue(const std::string& key) {
  CloudStore store(Cloud().service().folder());
  store.Authenticate(store.LoginWithUsername(Username, Password).sessionTicket);
  const CloudUserData data = store.GetUserData({key});
  const std::string* text = data.Find(key);
  return text ? *text : "";
}

/// The same files as this device keeps.
void ExpectLocalFilesEqualTheCloud(GameDriver& game) {
  const std::map<std::string, Bytes> cloud = CloudFiles();
  ASSERT_FALSE(cloud.empty());
  for (const auto& [name, content] : cloud) {
    const ISkeinReturn<std::string, LoadResult> load = Filer::TryLoad();
    (void)load->Start(name);
    ASSERT_TRUE(game.RunUntil([&] { return load->completed(); }, 5.f)) << name;
    EXPECT_EQ(load->peekReturnValue().stream, content) << name;
  }
}

[[nodiscard]] bool Save(GameDriver& game) {
  const auto save = game.managers()->game->saveGameWithFailurePrompt;
  (void)save->Start();
  return game.RunUntil([&] { return save->completed(); }, 20.f);
}

/// Registers, confirms the address and logs in, which sends this device's saves to the cloud.
void RegisterAndLogIn(Scenario& game) {
  ASSERT_TRUE(Save(game));
  bool registered = false;
  std::string refusal;
  Cloud().RegisterAccount(
      Username, Email, Password, [&] { registered = true; },
      [&](const PlayFabError& error) { refusal = error.ToString(); });
  ASSERT_TRUE(game.RunUntil([&] { return registered; }, 5.f)) << refusal << " in " << Cloud().service().folder();
  Cloud().Logout(true);
  ASSERT_TRUE(OpenLogin(game));
  game.Show("cloud-login");

  LogIn(Email);
  ASSERT_TRUE(game.RunUntil([] { return Showing(Screens().Error); }, 5.f));
  EXPECT_TRUE(Says("playfabAccountVerificationPending")) << Screens().ErrorMessage->text;
  EXPECT_TRUE(Showing(Screens().ResendButton));
  game.Show("cloud-verification");
  Screens().OnResendClick();
  ASSERT_TRUE(game.RunUntil([] { return !Showing(Screens().Error); }, 5.f));

  bool confirmed = false;
  Cloud().service().Send(
      "ConfirmEmail", &CloudStore::ConfirmEmail, [&](bool known) { confirmed = known; }, {}, ConfirmationCode());
  ASSERT_TRUE(game.RunUntil([&] { return confirmed; }, 5.f));
  LogIn(Email);
  ASSERT_TRUE(game.RunUntil([] { return Cloud().isVerified() && Cloud().tryCheckSaves->completed(); }, 20.f));
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::UpToDate);
  accountId = Cloud().PlayFabId;
}

/// The requests sent to any service, and when.
struct Sent {
  std::string request;
  double at;
};
std::vector<Sent> sent;
void Record(std::string_view request) { sent.push_back({std::string(request), Time::realTimeAsDouble()}); }

std::vector<Sent> SentNamed(std::string_view request) {
  std::vector<Sent> named;
  for (const Sent& one : sent) {
    if (one.request == request) named.push_back(one);
  }
  return named;
}

TEST(CloudHomes, ALoginAfterConfirmingTheAddressSendsTheSavesAndIsRememberedWithoutItsPassword) {
  OtherLaunch nextStart(Scenario::home(), [](GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return Cloud().tryAutoLogin->completed(); }, 30.f)) << "logs in unasked";
    EXPECT_EQ(Cloud().tryAutoLogin->peekReturnValue(), PlayfabManager::PlayFabLoginResult::Success);
    EXPECT_TRUE(Cloud().isVerified());
    EXPECT_FALSE(Showing(Screens().Login));
  });
  Road road;
  std::optional<Scenario> game = LaunchWithCloud(road);
  if (!game) ROAD_ENDS(road);
  RegisterAndLogIn(*game);
  ExpectLocalFilesEqualTheCloud(*game);
  EXPECT_EQ(CloudValue(PlayfabManager::CURRENT_SESSION_DEVICE_ID), Device::UniqueId()) << "the login claims the saves";
  EXPECT_TRUE(PlayfabManager::IsUserSignedIn());
  game.reset();
  EXPECT_TRUE(nextStart.Run());

  for (const fs::path& folder : {fs::path(Scenario::home()), StoreFolder()}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(Files::ReadText(entry.path()).find(Password), std::string::npos) << entry.path();
    }
  }
  for (const Log::Entry& entry : road.entries()) EXPECT_EQ(entry.message.find(Password), std::string::npos);
  ROAD_ENDS(road);
}

/// Another device has logged in since: this device's next save finds its session gone and changes nothing, and its
/// next login finds two sets of saves and asks which to keep.
void ExpectSupersededAndLogInAgain(Scenario& game) {
  const std::map<std::string, Bytes> before = CloudFiles();
  const std::string stamp = CloudValue(PlayfabManager::SAVE_TIME_STAMP);

  // In the middle of play, with the menu closed.
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (Menu::IsMenuShown()) game.Tap(KeyCode::Escape);
        return game.isPlaying();
      },
      10.f));
  game.Run(2.f);
  ASSERT_TRUE(Save(game));
  ASSERT_TRUE(game.RunUntil([] { return Showing(Screens().Error); }, 20.f));
  EXPECT_FALSE(Menu::IsMenuShown());
  EXPECT_TRUE(Says("playfabSessionExpired")) << Screens().ErrorMessage->text;
  game.Show("cloud-session-expired");
  EXPECT_FALSE(Cloud().LoggedIn);
  game.Run(2.f);
  EXPECT_EQ(CloudFiles(), before);
  EXPECT_EQ(CloudValue(PlayfabManager::SAVE_TIME_STAMP), stamp);
  EXPECT_EQ(CloudValue(PlayfabManager::TRANSACTION_STATUS), "True");
  game.Tap(KeyCode::Return);  // as a player answers it, in play
  ASSERT_TRUE(game.RunUntil([] { return !Showing(Screens().Error); }, 2.f));

  ASSERT_TRUE(OpenLogin(game));
  LogIn(Username);
  ASSERT_TRUE(game.RunUntil([] { return Showing(SaveResolve::Init->SaveResolveScreen); }, 20.f));
  game.Show("cloud-conflict");
}

/// As if another device had logged in.
void SupersedeAndLogInAgain(Scenario& game) {
  {
    CloudStore elsewhere(Cloud().service().folder());
    elsewhere.Authenticate(elsewhere.LoginWithUsername(Username, Password).sessionTicket);
    elsewhere.UpdateUserData({{PlayfabManager::CURRENT_SESSION_DEVICE_ID, "another device"}});
  }
  ExpectSupersededAndLogInAgain(game);
}

// Two homes that share the store are two devices. The second, logging in before it has saved, takes the first one's
// saves as they are; the first may then no longer change them.
TEST(CloudHomes, ASecondHomeTakesTheSavesUnaskedAndTheFirstMayThenNotChangeThem) {
  OtherLaunch secondHome(TestFolder() + "/second-home", [](GameDriver& game) {
    const std::string firstHome = CloudValue(PlayfabManager::CURRENT_SESSION_DEVICE_ID);
    ASSERT_NE(firstHome, Device::UniqueId());
    ASSERT_TRUE(OpenLogin(game));
    LogIn(Username);
    ASSERT_TRUE(game.RunUntil([] { return Cloud().isVerified() && Cloud().tryCheckSaves->completed(); }, 30.f));
    EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::UpToDate);
    EXPECT_FALSE(Showing(SaveResolve::Init->SaveResolveScreen)) << "nothing to ask";
    accountId = Cloud().PlayFabId;
    ExpectLocalFilesEqualTheCloud(game);
    EXPECT_EQ(CloudValue(PlayfabManager::CURRENT_SESSION_DEVICE_ID), Device::UniqueId());
  });
  Road road;
  std::optional<Scenario> game = LaunchWithCloud(road);
  if (!game) ROAD_ENDS(road);
  RegisterAndLogIn(*game);
  ASSERT_TRUE(secondHome.Run());
  ExpectSupersededAndLogInAgain(*game);
  ROAD_ENDS(road);
}

// The quit popup over an open login screen closes the login screen first and stands over the main panel. With none
// open it closes nothing, though the login screens' object stays up with the menu: No leaves the main panel each time.
TEST(CloudHomes, TheQuitPopupClosesALoginScreenOnlyWhileOneIsOpen) {
  Road road;
  std::optional<Scenario> game = LaunchWithCloud(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(OpenLogin(*game));
  const Ref<Menu> menu = Menu::Inst();
  const Ref<SceneObject> popup = menu->FindChild("ConfirmQuit");
  const auto askAndSayNo = [&] {
    menu->ShowConfirmQuitPopup();
    game->Run(0.5f);
    EXPECT_TRUE(popup->activeInHierarchy());
    EXPECT_FALSE(Showing(Screens().Login));
    EXPECT_TRUE(menu->FindChild("Main")->activeInHierarchy()) << "the main panel stays under it";
    menu->FindChild("ConfirmQuit/Box/Answers/No")->GetComponent<Button>()->Click();
    game->Run(1.f);
    EXPECT_FALSE(popup->activeInHierarchy());
    EXPECT_TRUE(Menu::IsMenuShown());
  };

  askAndSayNo();
  ASSERT_TRUE(Screens().object()->activeInHierarchy());
  askAndSayNo();
  ROAD_ENDS(road);
}

/// Each file as this device keeps it, by name.
std::map<std::string, Bytes> LocalFiles(GameDriver& game, const std::map<std::string, Bytes>& names) {
  std::map<std::string, Bytes> files;
  for (const auto& [name, content] : names) {
    const ISkeinReturn<std::string, LoadResult> load = Filer::TryLoad();
    (void)load->Start(name);
    EXPECT_TRUE(game.RunUntil([&] { return load->completed(); }, 5.f)) << name;
    files[name] = load->peekReturnValue().stream;
  }
  return files;
}

/// The game launched with a cloud store, on an account whose address is confirmed, holding this device's saves.
class CloudSaves : public testing::Test {
 protected:
  void SetUp() override {
    ROAD_REQUIRES_LAUNCH(road, game);
    RegisterAndLogIn(*game);
  }

  /// Either choice on the conflict screen ends with the same files on both sides.
  void ChooseOnTheConflictScreen(bool download);

  Road road;
  std::optional<Scenario> game = LaunchWithCloud(road);
};

void CloudSaves::ChooseOnTheConflictScreen(bool download) {
  SupersedeAndLogInAgain(*game);
  const Ref<Game> run = game->managers()->game;
  download ? SaveResolve::Init->OnDownloadClick() : SaveResolve::Init->OnUploadClick();
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 20.f));
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::UpToDate);
  if (download) {
    EXPECT_TRUE(game->RunUntil([&] { return !run; }, 20.f)) << "the island is built again from what came";
    ASSERT_TRUE(game->RunUntilPlaying());
  }
  ExpectLocalFilesEqualTheCloud(*game);
  EXPECT_EQ(CloudValue(PlayfabManager::CURRENT_SESSION_DEVICE_ID), Device::UniqueId());
  ROAD_ENDS(road);
}

TEST_F(CloudSaves, ASupersededDeviceChangesNothingAndThenTakesTheCloudsSavesWhenAsked) {
  ChooseOnTheConflictScreen(true);
}
TEST_F(CloudSaves, ASupersededDeviceChangesNothingAndThenSendsItsOwnSavesWhenAsked) {
  ChooseOnTheConflictScreen(false);
}

// A download that only puts away a file the cloud does not have brings nothing new, and leaves the island as it is.
TEST_F(CloudSaves, ADownloadThatOnlyDeletesLeavesTheIslandAsItIs) {
  Cloud().Logout(false);
  const std::string stray = "island-v35-c1-l0";  // another slot's island, never sent
  const auto save = Filer::TrySave();
  (void)save->Start(stray, std::string(), std::string(), Bytes{1, 2, 3});
  ASSERT_TRUE(game->RunUntil([&] { return save->completed(); }, 5.f));
  ASSERT_TRUE(SaveLoadResultX::IsSuccess(save->peekReturnValue()));

  ASSERT_TRUE(OpenLogin(*game));
  LogIn(Username);
  ASSERT_TRUE(game->RunUntil([] { return Showing(SaveResolve::Init->SaveResolveScreen); }, 20.f)) << "the sides differ";
  const Ref<Game> run = game->managers()->game;
  SaveResolve::Init->OnDownloadClick();
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 20.f));
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::UpToDate);
  const auto exists = Filer::TryGetExists();
  (void)exists->Start(stray);
  ASSERT_TRUE(game->RunUntil([&] { return exists->completed(); }, 5.f));
  EXPECT_FALSE(exists->peekReturnValue()) << "the cloud's side was taken";
  game->Run(5.f);
  EXPECT_TRUE(run) << "the island was not built again";
  ROAD_ENDS(road);
}

// Nothing of this device's is touched before every file has come.
TEST_F(CloudSaves, ADownloadBrokenMidwayLeavesTheLocalFilesAsTheyWere) {
  SupersedeAndLogInAgain(*game);
  const std::map<std::string, Bytes> before = LocalFiles(*game, CloudFiles());
  ServiceLine::Script("Get", {.httpStatus = 500, .after = 1});
  SaveResolve::Init->OnDownloadClick();
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 30.f));
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::FailedInfo);
  EXPECT_EQ(LocalFiles(*game, CloudFiles()), before);
  EXPECT_NE(before, CloudFiles()) << "the two sides differed";
  ASSERT_TRUE(game->RunUntil([] { return Showing(Screens().Error); }, 2.f));
  Screens().OnErrorOkClick();
  game->Run(0.5f);
  EXPECT_FALSE(game->managers()->game->blockStateProgression) << "the island goes on once the message is gone";
  ROAD_ENDS(road);
}

// A device without saves of its own takes the cloud's without asking, and leaves alone what is no save of this edition.
TEST_F(CloudSaves, ADeviceWithoutSavesTakesTheCloudsUnasked) {
  Cloud().Logout(false);
  for (const auto& [name, content] : CloudFiles()) {
    const ISkeinReturn<std::string, SaveLoadResult> remove = Filer::TryDelete();
    (void)remove->Start(name);
    ASSERT_TRUE(game->RunUntil([&] { return remove->completed(); }, 5.f)) << name;
  }
  Preferences::DeleteKey(PlayfabManager::SAVE_TIME_STAMP);
  const fs::path stored = Cloud().service().folder() / "files" / accountId;
  for (const char* stray : {"global-v34", "notes.txt"}) Files::Replace(stored / stray, std::string_view("not ours"));

  ASSERT_TRUE(OpenLogin(*game));
  LogIn(Username);
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->running(); }, 10.f));
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 30.f));
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::UpToDate);
  EXPECT_FALSE(Showing(SaveResolve::Init->SaveResolveScreen));
  for (const char* stray : {"global-v34", "notes.txt"}) {
    EXPECT_TRUE(fs::exists(stored / stray)) << stray;
    fs::remove(stored / stray);
    const auto exists = Filer::TryGetExists();
    (void)exists->Start(std::string(stray));
    ASSERT_TRUE(game->RunUntil([&] { return exists->completed(); }, 5.f));
    EXPECT_FALSE(exists->peekReturnValue()) << stray << " came down";
  }
  ExpectLocalFilesEqualTheCloud(*game);
  ROAD_ENDS(road);
}

TEST_F(CloudSaves, SavesOfANewerVersionInTheCloudAreLeftToThePlayer) {
  const std::map<std::string, Bytes> before = CloudFiles();
  {
    CloudStore elsewhere(Cloud().service().folder());
    elsewhere.Authenticate(elsewhere.LoginWithUsername(Username, Password).sessionTicket);
    elsewhere.UpdateUserData({{PlayfabManager::CURRENT_CLOUD_SAVE_DATA_VERSION, "10"}});
  }
  Cloud().Logout(false);
  ASSERT_TRUE(OpenLogin(*game));
  LogIn(Username);
  const Ref<SaveResolve> resolve = SaveResolve::Init;
  ASSERT_TRUE(game->RunUntil([&] { return Showing(resolve->VersionResolveScreen); }, 20.f));
  game->Show("cloud-version");
  resolve->OnLogoutClick();
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 20.f));
  EXPECT_FALSE(Cloud().LoggedIn);
  EXPECT_EQ(CloudFiles(), before);
  ROAD_ENDS(road);
}

// One save is one transaction: the cloud is marked unfinished, both files travel together, and the marks close it.
TEST_F(CloudSaves, ASaveMarksTheCloudUnfinishedSendsBothFilesTogetherAndClosesIt) {
  ServiceLine::OnRequest.Subscribe(&Record);
  ASSERT_TRUE(Save(*game));
  ASSERT_TRUE(game->RunUntil([] { return !Cloud().HasTransactions(); }, 20.f));
  game->Run(1.f);  // for the answer to the closing write

  std::vector<std::string> names;
  for (const Sent& one : sent) {
    if (one.request != "GetUserData") names.push_back(one.request);
  }
  EXPECT_THAT(names, testing::ElementsAre("UpdateUserData", "AbortUploads", "InitiateUploads", "Put", "Put",
                                          "FinalizeUploads", "UpdateUserData"));
  EXPECT_EQ(CloudValue(PlayfabManager::CURRENT_CLOUD_SAVE_DATA_VERSION), "9");
  EXPECT_EQ(CloudValue(PlayfabManager::TRANSACTION_STATUS), "True");
  EXPECT_EQ(CloudValue(PlayfabManager::SAVE_TIME_STAMP), Preferences::GetString(PlayfabManager::SAVE_TIME_STAMP));
  ExpectLocalFilesEqualTheCloud(*game);
  ROAD_ENDS(road);
}

// A refusal that may pass is tried again, twice, five seconds apart; any other ends the attempt at once.
TEST_F(CloudSaves, OnlyAPassingRefusalOfTheFirstWriteIsTriedAgain) {
  ServiceLine::OnRequest.Subscribe(&Record);
  for (const auto& [status, attempts] : {std::pair{408, 3}, std::pair{500, 1}}) {
    sent.clear();
    ServiceLine::Script("UpdateUserData", {.httpStatus = status, .times = 3});
    ASSERT_TRUE(Save(*game));
    game->Run(20.f);  // the mirror rests after a failed attempt that may pass
    const std::vector<Sent> writes = SentNamed("UpdateUserData");
    ASSERT_EQ(writes.size(), size_t(attempts)) << status;
    for (size_t i = 1; i < writes.size(); ++i) EXPECT_NEAR(writes[i].at - writes[i - 1].at, 5.0, 0.5) << status;
    EXPECT_TRUE(SentNamed("InitiateUploads").empty()) << status;
    ServiceLine::Script("UpdateUserData", {.times = 0});
  }
  ROAD_ENDS(road);
}

// A logout in the middle of a save leaves its transaction open while cloud saves are off; the next login starts from
// nothing, so no change of the earlier session is sent in the new one's name.
TEST_F(CloudSaves, ATransactionThatALogoutCutsOffStaysOpenUntilTheNextLogin) {
  Cloud().BeginTransaction("SaveGame");
  Cloud().Logout(false);
  Cloud().EndTransaction("SaveGame");
  EXPECT_TRUE(Cloud().HasTransactions()) << "with cloud saves off the name stays open";
  bool loggedIn = false;
  Cloud().UsernameLogin(Username, Password, [&] { loggedIn = true; }, {});
  ASSERT_TRUE(game->RunUntil([&] { return loggedIn; }, 5.f));
  EXPECT_FALSE(Cloud().HasTransactions());
  ROAD_ENDS(road);
}

// A request that cannot leave the device is answered while the check is still asking; that answer cannot wake it, so
// the check sleeps out its five seconds and then fails as on any refusal.
TEST_F(CloudSaves, AReadRefusedBeforeItLeavesIsTakenOnlyWhenItsWaitRunsOut) {
  Cloud().service().ForgetAllCredentials();
  const double start = Time::realTimeAsDouble();
  (void)Cloud().tryCheckSaves->Start();
  ASSERT_TRUE(game->RunUntil([] { return Cloud().tryCheckSaves->completed(); }, 20.f));
  EXPECT_NEAR(Time::realTimeAsDouble() - start, 5.0, 0.5);
  EXPECT_EQ(Cloud().tryCheckSaves->peekReturnValue(), Saves::FailedInfo);
  EXPECT_FALSE(Cloud().LoggedIn);
  ROAD_ENDS(road);
}

// Checking the local files writes the record back in its own form, whatever it dropped; without a record there is
// nothing to check.
TEST(CloudChecksums, CheckingTheLocalFilesStoresTheRecordAgainEvenWhenItKeepsEveryEntry) {
  using ChecksumRecord::LOCAL_CHECKSUM;
  const std::vector<FileMetadata> local = {{.FileName = "global-v35", .MD5Checksum = "\"m\""}};
  Preferences::DeleteKey(LOCAL_CHECKSUM);
  ChecksumRecord::ValidateSaveFileMetaData(local);
  EXPECT_FALSE(Preferences::HasKey(LOCAL_CHECKSUM));

  Preferences::SetString(
      LOCAL_CHECKSUM,
      R"({ "data" : [ { "FileName" : "global-v35", "MD5Checksum" : "\"m\"", "ETagChecksum" : "\"e\"" } ] })");
  ChecksumRecord::ValidateSaveFileMetaData(local);
  EXPECT_EQ(Preferences::GetString(LOCAL_CHECKSUM),
            Json::Write(ChecksumDataCollection{{{"global-v35", "\"m\"", "\"e\""}}}));
  Preferences::DeleteKey(LOCAL_CHECKSUM);
}

}  // namespace
