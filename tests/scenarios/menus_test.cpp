#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "common/color/color_functions.h"
#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/method_binding.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/input/controller.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "routine/core/skein4r.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/voyage.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "services/text/texts.h"
#include "support/scenario.h"
#include "ui/day_label.h"
#include "ui/heraldry/blazon_editor.h"
#include "ui/heraldry/coat_of_arms.h"
#include "ui/heraldry/shield_status.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"
#include "ui/slots/save_data_panel.h"
#include "world/cave/cave_helper.h"

namespace {

struct MenuSize {
  int width, height;
};

class Menus : public testing::TestWithParam<MenuSize> {
 protected:
  Ref<Menu> menu() const { return Menu::Inst(); }
  Ref<CanvasGroup> Panel(std::string_view name) const { return menu()->FindChild(name)->GetComponent<CanvasGroup>(); }
  void Press(std::string_view path) const { menu()->FindChild(path)->GetComponent<Button>()->Click(); }

  // Every label that shows keeps its lines inside its box.
  void ExpectTextsFit(const Ref<CanvasGroup>& panel) const {
    int labels = 0;
    for (const Ref<Text>& label : panel->GetComponentsInChildren<Text>()) {
      if (label->text.empty()) continue;
      ++labels;
      const Vector2 needed = label->preferredSize();
      const Rect box = label->GetComponent<RectTransform>()->rect();
      EXPECT_LE(needed.x, box.width + 0.5f) << label->name() << ": " << label->text;
      EXPECT_LE(needed.y, box.height + 0.5f) << label->name() << ": " << label->text;
    }
    EXPECT_GE(labels, 3) << panel->name();
  }

  void Look(std::string_view panelName, std::string_view language) const {
    const Ref<CanvasGroup> panel = Panel(panelName);
    ASSERT_TRUE(game.RunUntil([&] { return panel->alpha > 0.99f; }, 2.f)) << panelName;
    ExpectTextsFit(panel);
    game.Show(Format("menu-{0}x{1}-{2}-{3}", GetParam().width, GetParam().height, language, panelName));
  }

  // The reign's and the island's days stand as numerals under the shield, clear of the monarch and the shield.
  void ExpectDaysBesideTheMonarch() const {
    const Ref<Director> director = game.managers()->director;
    const auto text = [&](std::string_view path) { return menu()->FindChild(path)->GetComponent<Text>(); };
    EXPECT_EQ(text("Main/Realm/Days")->text, DayNumeral(director->TotalDaysInReign()));
    EXPECT_EQ(text("Main/Realm/Days/Island")->text, DayNumeral(director->CurrentIslandDays()));
    EXPECT_FALSE(text("Main/Realm/Days")->text.empty());

    const Rect days = text("Main/Realm/Days")->GetComponent<RectTransform>()->space().ScreenRect();
    const Rect shield = menu()
                            ->FindChild("Main/Realm/Shield")
                            ->GetComponentInChildren<Image>()
                            ->GetComponent<RectTransform>()
                            ->space()
                            .ScreenRect();
    EXPECT_LT(days.yMax(), shield.yMin() + 0.5f) << "under the shield";
    const Camera& view = *CameraMarshaller::Inst()->GetCamera(0)->camera();
    for (const float up : {0.25f, 0.75f, 1.25f}) {
      const Vector2 monarch = view.WorldToScreenPoint(Vector2(game.monarch()->position()) + Vector2(0.f, up));
      EXPECT_FALSE(days.Contains(monarch)) << "not over the monarch";
    }
  }

  const bool sized = (Screen::SetResolution(GetParam().width, GetParam().height, false), true);
  mutable Scenario game;
};

TEST_P(Menus, PauseOpensPanelsThatBackClosesOneByOne) {
  game.managers()->director->SetTotalDaysInReign(38);  // the longest numeral below fifty
  for (const std::string language : {"English", "German"}) {
    Language::SetLanguage(Content::Load<Texts>("Languages/" + language));
    game.Tap(KeyCode::Tab);
    game.Run(0.1f);
    ASSERT_TRUE(Menu::IsMenuShown());
    EXPECT_FALSE(menu()->FindChild("ConfirmQuit")->activeInHierarchy()) << "Tab pauses without asking";
    EXPECT_EQ(Time::timeScale(), 0.f);
    Look("Main", language);
    ExpectDaysBesideTheMonarch();

    Press("Main/Buttons/Options");
    game.Run(0.1f);
    EXPECT_LT(Panel("Options")->alpha, 0.99f) << "the options fade in";
    game.Run(0.12f);
    EXPECT_GT(Panel("Options")->alpha, 0.99f);
    Look("Options", language);

    game.Tap(KeyCode::Escape);
    game.Run(0.5f);
    EXPECT_EQ(Panel("Options")->alpha, 0.f);
    EXPECT_TRUE(Menu::IsMenuShown());
    EXPECT_EQ(Panel("Main")->alpha, 1.f) << "Back closes only the options";
    EXPECT_EQ(menu()->GetComponent<CanvasGroup>()->alpha, 1.f) << "and the menu around the main panel stays in sight";

    for (const auto& [button, panel] : {std::pair("Campaign", "Campaigns"), std::pair("Challenges", "Challenges"),
                                        std::pair("Multiplayer", "Networking")}) {
      Press(Format("Main/Buttons/{0}", button));
      Look(panel, language);
      game.Tap(KeyCode::Escape);
      game.Run(0.5f);
    }

    menu()->FindChild("Main")->GetComponentInChildren<ShieldStatus>()->editorButton->Click();
    const Ref<BlazonEditor> editor = menu()->GetComponentInChildren<BlazonEditor>(true);
    ASSERT_TRUE(game.RunUntil([&] { return editor->GetComponent<CanvasGroup>()->alpha > 0.99f; }, 2.f));
    ExpectTextsFit(editor->GetComponent<CanvasGroup>());
    game.Show(Format("menu-{0}x{1}-{2}-BlazonEditor", GetParam().width, GetParam().height, language));
    game.Tap(KeyCode::Escape);
    game.Run(0.5f);

    Press("Main/Buttons/Credits");
    game.Run(12.f);
    game.Show(Format("menu-{0}x{1}-{2}-Credits", GetParam().width, GetParam().height, language));
    game.Tap(KeyCode::Escape);
    ASSERT_TRUE(game.RunUntil([] { return !Credits::Inst()->playing(); }, 10.f)) << "the credits stop at Back";
    EXPECT_TRUE(Menu::IsMenuShown());

    game.Tap(KeyCode::Escape);
    game.Run(0.1f);
    EXPECT_EQ(Time::timeScale(), 1.f) << "Back again resumes play";
    game.Run(0.6f);
    EXPECT_FALSE(menu()->object()->activeSelf()) << "and the menu is off 0.6 s later";
  }

  game.Tap(KeyCode::Escape);
  game.Run(0.5f);
  EXPECT_TRUE(Menu::IsMenuShown());
  EXPECT_TRUE(menu()->FindChild("ConfirmQuit")->activeInHierarchy()) << "Escape pauses and asks whether to quit";
}

// A panel that is backed out of while it still fades in closes all the same, and the menu after it: Back may come in
// the very frame of the press, or any frame after it.
TEST(MenuBackOut, APanelLeftAsItOpensStillCloses) {
  Scenario game;
  for (const char* button : {"Campaign", "Challenges", "Options", "Multiplayer"}) {
    for (int frames = 0; frames < 4; ++frames) {
      game.Tap(KeyCode::Tab);
      const Ref<CanvasGroup> main = Menu::Inst()->FindChild("Main")->GetComponent<CanvasGroup>();
      ASSERT_TRUE(game.RunUntil([&] { return main->alpha > 0.99f; }, 2.f));
      Menu::Inst()->FindChild(Format("Main/Buttons/{0}", button))->GetComponent<Button>()->Click();
      for (int i = 0; i < frames; ++i) game.Frame();
      Menu::Inst()->OnCancel();
      game.Run(0.5f);
      Menu::Inst()->OnCancel();
      game.Run(0.7f);
      EXPECT_FALSE(Menu::IsMenuShown()) << button << " left " << frames << " frames after the press";
      EXPECT_EQ(Time::timeScale(), 1.f) << button << " left " << frames << " frames after the press";
    }
  }
}

// Credits left to roll to their end give the panel under them back its place: one Back then closes the menu.
TEST(MenuBackOut, CreditsThatRollToTheirEndLeaveOneBackToCloseTheMenu) {
  Scenario game;
  game.Tap(KeyCode::Tab);
  ASSERT_TRUE(game.RunUntil([] { return Menu::IsMenuShown(); }, 2.f));
  game.Run(0.5f);
  const Ref<Menu> menu = Menu::Inst();
  (void)Credits::Inst()->Play()->Call(2.f, 1.f, menu->targetDepth);
  game.Frame();
  EXPECT_EQ(menu->targetDepth.value(), 2);
  ASSERT_TRUE(game.RunUntil([] { return !Credits::Inst()->playing(); }, 20.f));
  EXPECT_EQ(menu->targetDepth.value(), 1);
  game.Tap(KeyCode::Escape);
  game.Run(0.8f);
  EXPECT_FALSE(Menu::IsMenuShown()) << "one Back closes the menu";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Menus, testing::Values(MenuSize{1280, 720}, MenuSize{1920, 1080}),
                         [](const auto& size) { return Format("{0}x{1}", size.param.width, size.param.height); });

}  // namespace

namespace {

std::string CoopQuestion(const Menu& menu, const char* panel) {
  return menu.FindChild(Format("{0}/Box/Question", panel))->GetComponent<LocalizedText>()->textID;
}

// The menu's split-screen button asks first, in its own words, and a yes brings the second monarch onto a screen of its
// own; the button then asks, as plainly, whether to leave it.
TEST(SplitScreen, TheMenuStartsItAfterAYes) {
  Scenario game;
  game.Run(48.f);  // by then the title's letters have faded from the grass
  game.Tap(KeyCode::Tab);
  game.Run(0.5f);
  const Ref<Menu> menu = Menu::Inst();
  EXPECT_EQ(menu->FindChild("Main/Buttons/SplitScreen")->GetComponent<LocalizedText>()->textID, "menuCoop");
  menu->FindChild("Main/Buttons/SplitScreen")->GetComponent<Button>()->Click();
  const Ref<CanvasGroup> prompt = menu->FindChild("CoopPrompt")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 2.f));
  EXPECT_EQ(CoopQuestion(*menu, "CoopPrompt"), "menuCoop") << "No controller was plugged in";
  game.Show("split-screen-prompt");
  game.Run(1.f);
  game.Tap(KeyCode::Return);
  ASSERT_TRUE(game.RunUntil([] { return Managers::IsP2Active() && !Menu::IsMenuShown(); }, 10.f));
  game.Run(6.f);
  game.Show("split-screen");

  game.Tap(KeyCode::Tab);
  game.Run(0.5f);
  EXPECT_EQ(menu->FindChild("Main/Buttons/SplitScreen")->GetComponent<LocalizedText>()->textID, "menuCoopEnd")
      << "While it is on, the split-screen button offers to end it";
  menu->FindChild("Main/Buttons/StopCoop")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([&] { return menu->showCoopEndPrompt->running(); }, 2.f));
  EXPECT_EQ(CoopQuestion(*menu, "CoopEndPrompt"), "menuCoopEnd") << "and none was lost";
}

}  // namespace

namespace {

using Files = std::map<std::string, std::filesystem::file_time_type>;

Files FilesIn(const std::string& folder) {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "log.txt") {
      files[entry.path().string()] = entry.last_write_time();
    }
  }
  return files;
}

std::vector<std::string> Changed(const Files& before, const Files& after) {
  std::vector<std::string> changed;
  for (const auto& [file, time] : after) {
    if (!before.contains(file) || before.at(file) != time) changed.push_back(file);
  }
  return changed;
}

class OptionsPanel : public testing::Test {
 public:
  void Open() {
    game->Tap(KeyCode::Tab);
    game->Run(1.f);
    Press("Main/Buttons/Options");
    game->Run(0.5f);
  }
  // The options, then the main panel.
  void Close() {
    game->Tap(KeyCode::Escape);
    game->Run(0.5f);
    game->Tap(KeyCode::Escape);
    game->Run(1.f);
  }
  void Press(std::string_view path) const { Menu::Inst()->FindChild(path)->GetComponent<Button>()->Click(); }
  std::string Shown(std::string_view picker) const {
    return Menu::Inst()->FindChild(Format("Options/Box/{0}/Value", picker))->GetComponent<Text>()->text;
  }
  float Mixer(const std::string& parameter) const {
    return Content::Load<AudioMixer>("Audio/MainMixer")->GetFloat(parameter);
  }

  /// Plays a first launch in a process of its own, which ends with it, so that the test's own launch after it starts
  /// from what that one left on disk alone. False when one of its checks failed.
  template <class FirstLaunch>
  static bool Before(FirstLaunch firstLaunch) {
    const pid_t child = fork();
    if (child == 0) {
      {
        OptionsPanel first;
        first.game.emplace();
        firstLaunch(first);
      }
      _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void TestBody() override {}

  std::optional<Scenario> game;
};

// Sound and music go by tenths; the mixer hears decibels, and the choice is kept with the device's settings only.
TEST_F(OptionsPanel, VolumesStepByTenthsAndAreKeptInTheGlobalFileOnly) {
  const bool firstLaunchPassed = Before([](OptionsPanel& first) {
    EXPECT_NEAR(first.Mixer("MusicVol"), -7.96f, 0.01f) << "full music is played at 0.4";

    Files before = FilesIn(Scenario::home());
    first.Open();
    first.Close();
    EXPECT_EQ(Changed(before, FilesIn(Scenario::home())), std::vector<std::string>()) << "nothing was pressed";

    first.Open();
    for (int press = 0; press < 3; ++press) {
      first.Press("Options/Box/Sound/Left");
      first.game->Run(0.1f);
    }
    EXPECT_EQ(first.Shown("Sound"), "7");
    EXPECT_NEAR(first.Mixer("SFXVol"), 20.f * std::log10(0.7f), 0.01f);
    first.Press("Options/Box/Music/Left");
    first.game->Run(0.1f);
    before = FilesIn(Scenario::home());
    first.Close();
    const std::vector<std::string> written = Changed(before, FilesIn(Scenario::home()));
    ASSERT_EQ(written.size(), 1u) << ::testing::PrintToString(written);
    EXPECT_THAT(written.front(), testing::HasSubstr("global"));
  });
  ASSERT_TRUE(firstLaunchPassed);

  game.emplace();
  Open();
  EXPECT_EQ(Shown("Sound"), "7") << "after a relaunch";
  EXPECT_EQ(Shown("Music"), "9");
}

// A blazon typed into the options paints the shield, and the realm keeps it.
TEST_F(OptionsPanel, ABlazonColoursTheShieldAndIsKept) {
  const auto hex = [](Color colour) { return ColorFunctions::ColorToHex(Color32(colour)).substr(2); };
  const auto expectCoat = [&](const char* when) {
    const CoatOfArms& coat = CampaignSaveData::current()->coatOfArms();
    EXPECT_EQ(hex(coat.primaryColor), "DD0000") << when;
    EXPECT_EQ(hex(coat.secondaryColor), "202020") << when;
    EXPECT_EQ(hex(coat.emblemColor), "E5E5E5") << when;
    EXPECT_EQ(coat.patternIndex, 4) << when;
    EXPECT_EQ(coat.emblemIndex, 1) << when;
  };
  const bool firstLaunchPassed = Before([&](OptionsPanel& first) {
    first.Open();
    const Ref<InputField> words = Menu::Inst()->FindChild("Options/Box/Blazon/Words")->GetComponent<InputField>();
    words->text = "gules chevron sable stag argent";
    MethodBinding::Call(words->changeMethod, *words, words->text);
    first.game->Run(0.1f);
    first.Press("Options/Box/Blazon/Set");
    first.game->Run(0.5f);
    expectCoat("once set");
    first.Close();
  });
  ASSERT_TRUE(firstLaunchPassed);

  game.emplace();
  expectCoat("after a relaunch");
}

// A blazon that ends in a colour word which begins with another is read as the whole word the player typed.
TEST_F(OptionsPanel, ABlazonEndingInOrangeGivesAnOrangeEmblem) {
  game.emplace();
  Open();
  const Ref<InputField> words = Menu::Inst()->FindChild("Options/Box/Blazon/Words")->GetComponent<InputField>();
  words->text = "gules chevron sable stag orange";
  MethodBinding::Call(words->changeMethod, *words, words->text);
  game->Run(0.1f);
  Press("Options/Box/Blazon/Set");
  game->Run(0.5f);
  const CoatOfArms& coat = CampaignSaveData::current()->coatOfArms();
  EXPECT_EQ(ColorFunctions::ColorToHex(Color32(coat.emblemColor)).substr(2), "FFA500");
  EXPECT_EQ(ColorFunctions::ColorToHex(Color32(coat.primaryColor)).substr(2), "DD0000");
}

// The next language shows at once on the open panel, and is the one that the game starts in next time.
TEST_F(OptionsPanel, AnotherLanguageShowsAtOnceAndAfterARelaunch) {
  const auto title = [] { return Menu::Inst()->FindChild("Options/Box/Title")->GetComponent<Text>()->text; };
  const bool firstLaunchPassed = Before([&](OptionsPanel& first) {
    first.Open();
    EXPECT_EQ(title(), "OPTIONS");
    first.Press("Options/Box/Language/Right");
    first.game->Run(0.1f);
    EXPECT_EQ(title(), "OPTIONEN");
    EXPECT_EQ(first.Shown("Language"), "Deutsch");
    first.Close();
  });
  ASSERT_TRUE(firstLaunchPassed);

  game.emplace();
  Open();
  EXPECT_EQ(title(), "OPTIONEN");
}

// Down and up go from each row to the next one shown, whichever arrow of a row holds the selection. A highlighted
// arrow is drawn larger than its row; it still leads to the row just under or over it.
TEST_F(OptionsPanel, DownAndUpGoToTheNextRowShown) {
  game.emplace();
  Screen::SetResolution(3840, 2160, false);  // wide enough for the zoom arrows to show
  game->Run(0.5f);
  Open();
  const auto path = [](const Ref<SceneObject>& control) {
    return control ? Format("{0}/{1}", control->parent()->name(), control->name()) : std::string("nothing");
  };
  struct Move {
    KeyCode key;
    std::vector<std::string> rows;  // each one moves to the one after it
  };
  const Move moves[] = {
      {KeyCode::DownArrow,
       {"Sound/Left", "Music/Left", "Language/Left", "Zoom/Left", "Split/Left", "Box/FullScreen", "Blazon/Words"}},
      {KeyCode::DownArrow,
       {"Sound/Right", "Music/Right", "Language/Right", "Zoom/Right", "Split/Right", "Box/FullScreen"}},
      {KeyCode::DownArrow, {"Blazon/Set", "Box/Back"}},
      {KeyCode::UpArrow,
       {"Box/Back", "Blazon/Words", "Box/FullScreen", "Split/Left", "Zoom/Left", "Language/Left", "Music/Left",
        "Sound/Left"}},
      {KeyCode::UpArrow, {"Split/Right", "Zoom/Right", "Language/Right", "Music/Right", "Sound/Right"}},
      {KeyCode::UpArrow, {"Blazon/Set", "Box/FullScreen"}},
  };
  for (const Move& move : moves) {
    for (size_t row = 0; row + 1 < move.rows.size(); ++row) {
      const std::string& from = move.rows[row];
      const Ref<SceneObject> control =
          Menu::Inst()->FindChild(Format("Options/Box/{0}", from.starts_with("Box/") ? from.substr(4) : from));
      ASSERT_TRUE(control && control->activeInHierarchy()) << from;
      control->GetComponent<Selectable>()->Select();
      game->Run(0.2f);  // the arrow grows to its highlighted size
      game->Tap(move.key);
      game->Run(0.4f);
      EXPECT_EQ(path(EventSystem::current()->currentSelected()), move.rows[row + 1])
          << (move.key == KeyCode::DownArrow ? "down" : "up") << " from " << from;
    }
  }
  Screen::SetResolution(1280, 720, false);
}

// A row's arrows answer a sideways push while either of them is selected, whichever arrow holds the selection, and
// light up together; with the selection on another row they let the push be.
TEST_F(OptionsPanel, ASidewaysPushPressesTheArrowOfItsSideWhileTheRowIsSelected) {
  game.emplace();
  Open();
  const Ref<SceneObject> left = Menu::Inst()->FindChild("Options/Box/Sound/Left");
  const Ref<SceneObject> right = Menu::Inst()->FindChild("Options/Box/Sound/Right");
  left->GetComponent<Selectable>()->Select();
  game->Run(0.3f);
  EXPECT_FLOAT_EQ(right->localScale().x, 1.5f) << "the partner shows highlighted";
  ASSERT_EQ(Shown("Sound"), "10");

  struct Push {
    KeyCode key;
    const char* selected;
    const char* shown;
  };
  const Push pushes[] = {
      {KeyCode::LeftArrow, "Sound/Left", "9"},  {KeyCode::LeftArrow, "Sound/Left", "8"},
      {KeyCode::RightArrow, "Sound/Left", "9"}, {KeyCode::LeftArrow, "Box/Back", "9"},
      {KeyCode::RightArrow, "Box/Back", "9"},
  };
  for (const Push& push : pushes) {
    const std::string_view selected = push.selected;
    Menu::Inst()
        ->FindChild(Format("Options/Box/{0}", selected.starts_with("Box/") ? selected.substr(4) : selected))
        ->GetComponent<Selectable>()
        ->Select();
    game->Run(0.2f);
    game->Tap(push.key);
    game->Run(0.3f);
    EXPECT_EQ(Shown("Sound"), push.shown) << push.selected;
    if (selected.starts_with("Sound/")) {
      EXPECT_EQ(EventSystem::current()->currentSelected(), left) << "a push keeps the selection where it was";
    }
  }
}

}  // namespace

namespace {

// A save that cannot be written asks what to do; once the folder is mended, trying again saves and closes the menu.
TEST(SaveFromTheMenu, AFailedSaveIsAskedAboutAndTriedAgain) {
  Scenario game;
  const std::filesystem::path saves = Scenario::home() + "/Release";
  const std::filesystem::path island = saves / "island-v35-c0-l0";
  ASSERT_TRUE(game.RunUntil([&] { return std::filesystem::exists(island); }, 30.f)) << "the first save";
  const auto savedAt = std::filesystem::last_write_time(island);

  game.Tap(KeyCode::Escape);
  game.Run(1.f);
  const Ref<Menu> menu = Menu::Inst();
  std::filesystem::rename(saves, saves.string() + ".away");
  {
    std::ofstream blocker(saves);
  }
  menu->FindChild("Main/Buttons/Save")->GetComponent<Button>()->Click();
  const Ref<CanvasGroup> prompt = menu->FindChild("Save Failure Prompt")->GetComponent<CanvasGroup>();
  {
    const LogCapture log(LogCapture::ExpectFaults);
    ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 10.f));
  }
  game.Show("save-failure");

  std::filesystem::remove(saves);
  std::filesystem::rename(saves.string() + ".away", saves);
  game.Run(0.5f);
  menu->FindChild("Save Failure Prompt/Box/TryAgain")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([] { return !Menu::IsMenuShown(); }, 10.f));
  EXPECT_GT(std::filesystem::last_write_time(island), savedAt);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// The quit confirmation over the main panel: No closes it alone, Yes saves and quits.
TEST(SaveFromTheMenu, TheQuitConfirmationClosesAloneOnNoAndSavesAndQuitsOnYes) {
  Scenario game;
  const std::filesystem::path island = Scenario::home() + "/Release/island-v35-c0-l0";
  ASSERT_TRUE(game.RunUntil([&] { return std::filesystem::exists(island); }, 30.f)) << "the first save";
  const auto savedAt = std::filesystem::last_write_time(island);
  game.Tap(KeyCode::Escape);
  game.Run(1.f);
  const Ref<Menu> menu = Menu::Inst();
  const auto popup = menu->FindChild("ConfirmQuit");
  const auto answer = [&](std::string_view button) {
    menu->ShowConfirmQuitPopup();
    game.Run(0.5f);
    ASSERT_TRUE(popup->activeInHierarchy());
    EXPECT_TRUE(menu->FindChild("Main")->activeInHierarchy()) << "the main panel stays under it";
    menu->FindChild(Format("ConfirmQuit/Box/Answers/{0}", button))->GetComponent<Button>()->Click();
    game.Run(1.f);
  };

  answer("No");
  EXPECT_FALSE(popup->activeInHierarchy());
  EXPECT_TRUE(Menu::IsMenuShown());
  EXPECT_FALSE(Application::isQuitting());
  answer("Yes");
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_FALSE(popup->activeInHierarchy());
  EXPECT_GT(std::filesystem::last_write_time(island), savedAt);
}

// The save made before another slot is played holds the menu still; when it fails, its prompt still takes the keys.
TEST(SaveFromTheMenu, AFailedSaveBeforeAnotherSlotIsAnsweredFromTheKeys) {
  Scenario game;
  const std::filesystem::path saves = Scenario::home() + "/Release";
  ASSERT_TRUE(game.RunUntil([&] { return std::filesystem::exists(saves / "island-v35-c0-l0"); }, 30.f));
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  const Ref<Menu> menu = Menu::Inst();
  menu->FindChild("Main/Buttons/Campaign")->GetComponent<Button>()->Click();
  game.Run(1.f);

  std::filesystem::rename(saves, saves.string() + ".away");
  {
    std::ofstream blocker(saves);
  }
  menu->FindChild("Campaigns")
      ->GetComponentsInChildren<SaveDataPanel>()
      .at(1)
      ->FindChild("New/Start")
      ->GetComponent<Button>()
      ->Click();
  const Ref<CanvasGroup> prompt = menu->FindChild("Save Failure Prompt")->GetComponent<CanvasGroup>();
  {
    const LogCapture log(LogCapture::ExpectFaults);
    ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 10.f));
  }
  std::filesystem::remove(saves);
  std::filesystem::rename(saves.string() + ".away", saves);
  game.Run(0.5f);

  const Ref<SceneObject> selected = EventSystem::current()->currentSelected();
  EXPECT_EQ(selected ? selected->name() : "nothing", "TryAgain");
  game.Tap(KeyCode::Return);
  EXPECT_TRUE(
      game.RunUntil([] { return GlobalSaveData::loaded()->currentCampaign() == 1 && !Menu::IsMenuShown(); }, 30.f))
      << "the save went through and the other slot began";
}

// A dialog leaves the menu and the clock as it found them: closed and running, or open and stopped under it; and a
// menu closed while the dialog shows leaves the game running.
TEST(SaveFromTheMenu, ADialogLeavesTheMenuAndTheClockAsItFoundThem) {
  Scenario game;
  game.Run(2.f);
  const Ref<Menu> menu = Menu::Inst();
  const Ref<CanvasGroup> dialog = menu->FindChild("GenericDialog")->GetComponent<CanvasGroup>();
  const auto show = [&] {
    (void)menu->showGenericDialog->Start(std::string("The partner has left"), Menu::GenericDialogueType::Confirm);
    ASSERT_TRUE(game.RunUntil([&] { return dialog->alpha > 0.99f; }, 2.f));
    game.Run(0.5f);
    EXPECT_EQ(Time::timeScale(), 0.f);
  };
  const auto answer = [&] {
    menu->FindChild("GenericDialog/Box/ConfirmOptions/Ok")->GetComponent<Button>()->OnPointerClick();
    game.Run(1.f);
  };
  const auto openMenu = [&] {
    game.Tap(KeyCode::Tab);
    ASSERT_TRUE(game.RunUntil(
        [&] {
          return menu->showMainPanel->running() && menu->FindChild("Main")->GetComponent<CanvasGroup>()->alpha > 0.99f;
        },
        2.f));
    ASSERT_EQ(Time::timeScale(), 0.f);
  };

  show();
  answer();
  EXPECT_FALSE(Menu::IsMenuShown()) << "over play";
  EXPECT_FALSE(menu->object()->activeSelf());
  EXPECT_EQ(menu->targetDepth.value(), 0);
  EXPECT_EQ(Time::timeScale(), 1.f);

  openMenu();
  show();
  answer();
  EXPECT_TRUE(menu->object()->activeSelf()) << "over the main panel";
  EXPECT_EQ(menu->FindChild("Main")->GetComponent<CanvasGroup>()->alpha, 1.f);
  EXPECT_EQ(Time::timeScale(), 0.f);
  menu->FindChild("Main/Buttons/Continue")->GetComponent<Button>()->OnPointerClick();
  game.Run(1.f);
  EXPECT_FALSE(Menu::IsMenuShown()) << "whose buttons still answer";
  EXPECT_EQ(Time::timeScale(), 1.f);

  openMenu();
  show();
  menu->Hide();  // as the network layer hides the menu
  game.Run(1.f);
  EXPECT_FALSE(Menu::IsMenuShown()) << "closed under the dialog";
  EXPECT_FALSE(menu->object()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// Nothing can be saved in a cave.
TEST(SaveFromTheMenu, BothSaveButtonsAreOffInACave) {
  Scenario game;
  game.managers()->caveHelper->SetInCave(Side::Left, true);
  game.Tap(KeyCode::Escape);
  game.Run(1.f);
  for (const char* button : {"Save", "SaveAndQuit"}) {
    EXPECT_FALSE(Menu::Inst()->FindChild(Format("Main/Buttons/{0}", button))->GetComponent<Button>()->interactable)
        << button;
  }
  EXPECT_TRUE(Menu::Inst()->FindChild("Main/Buttons/Continue")->GetComponent<Button>()->interactable);
}

}  // namespace

namespace {

class CampaignSlots : public testing::Test {
 protected:
  void OpenCampaigns() {
    game.Tap(KeyCode::Escape);
    game.Run(1.f);
    Menu::Inst()->FindChild("Main/Buttons/Campaign")->GetComponent<Button>()->Click();
    game.Run(1.f);
  }
  Ref<SaveDataPanel> Card(int slot) const {
    return Menu::Inst()->FindChild("Campaigns")->GetComponentsInChildren<SaveDataPanel>().at(slot);
  }
  void Press(int slot, std::string_view button) {
    Card(slot)->FindChild(button)->GetComponent<Button>()->Click();
    game.Run(0.5f);
  }
  static int Current() { return GlobalSaveData::loaded()->currentCampaign(); }
  static std::filesystem::path IslandFile(int campaign) {
    return Format("{0}/Release/island-v35-c{1}-l0", Scenario::home(), campaign);
  }

  Scenario game;
};

// Playing another slot keeps the running game first; a restart of a slot that is not played clears it for a new game,
// and a Back while it is deleted closes only the question.
TEST_F(CampaignSlots, PlayAnotherSlotAndRestartOneThatIsNotCurrent) {
  ASSERT_TRUE(game.RunUntil([] { return std::filesystem::exists(IslandFile(0)); }, 30.f));
  OpenCampaigns();
  Press(1, "New/Start");
  ASSERT_TRUE(game.RunUntilPlaying());
  ASSERT_EQ(Current(), 1);
  ASSERT_TRUE(game.RunUntil([] { return std::filesystem::exists(IslandFile(1)); }, 30.f));

  const auto secondSavedAt = std::filesystem::last_write_time(IslandFile(1));
  game.Run(2.f);
  OpenCampaigns();
  Press(0, "Used/Play");
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(Current(), 0);
  EXPECT_GT(std::filesystem::last_write_time(IslandFile(1)), secondSavedAt) << "the game left was saved";

  OpenCampaigns();
  Press(1, "Used/Restart");
  // A save of the realm that is still under way holds the restart's delete back, and Back comes meanwhile: it closes
  // the question alone.
  GlobalSaveData::TrySave()->Pause();
  Card(1)->FindChild("Question/Yes")->GetComponent<Button>()->Click();
  game.Tap(KeyCode::Escape);
  game.Run(0.2f);
  GlobalSaveData::TrySave()->Stop();
  game.Run(0.5f);
  game.Show("campaigns-after-restart");
  EXPECT_FALSE(std::filesystem::exists(IslandFile(1)));
  EXPECT_TRUE(Card(1)->FindChild("New")->activeSelf());
  EXPECT_FALSE(Card(1)->FindChild("Used")->activeSelf());
  EXPECT_EQ(Current(), 0);
  const Ref<SceneObject> slots = Menu::Inst()->FindChild("Campaigns");
  EXPECT_TRUE(slots->activeInHierarchy() && slots->GetComponent<CanvasGroup>()->alpha == 1.f) << "the slots stay open";
}

}  // namespace

namespace {

// A prompt of the start-up, before any island is there, answers presses with its sounds and goes on.
TEST(StartUpPrompt, ABadSaveIsAnsweredBeforeAnyIslandIsLoaded) {
  const std::filesystem::path saves = Scenario::home() + "/Release";
  std::filesystem::create_directories(saves);
  std::ofstream(saves / "global-v35") << R"({"serializedSaveDataVersion":99999})";

  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(game.RunUntil([] { return Menu::InstExists(); }, 30.f));
  const Ref<CanvasGroup> prompt = Menu::Inst()->FindChild("InvalidVersion")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 30.f));
  EXPECT_FALSE(Managers::InstExists()) << "no island yet";
  game.Run(1.f);
  Menu::Inst()->FindChild("InvalidVersion/Box/Second")->GetComponent<Button>()->Click();
  const Ref<CanvasGroup> confirmation = Menu::Inst()->FindChild("GenericDialog")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(game.RunUntil([&] { return confirmation->alpha > 0.99f; }, 5.f)) << "it asks once more";
  game.Run(1.f);
  Menu::Inst()->FindChild("GenericDialog/Box/OkCancelOptions/Ok")->GetComponent<Button>()->Click();
  EXPECT_TRUE(game.RunUntilPlaying()) << "the bad save was put away and a new game begun";
}

}  // namespace

namespace {

// A second pad that speaks up asks once whether to share the screen; unplugged during co-op, it asks whether to end it.
TEST(SecondPad, AsksOnceForSplitScreenAndAgainWhenUnplugged) {
  Scenario game;
  game.Run(2.f);
  const Ref<Menu> menu = Menu::Inst();
  Input::Feed::ConnectPad("XInput pad");  // the first monarch's own
  Controller& pad = Input::Feed::ConnectPad("Sony pad");
  int prompts = 0;
  bool wasAsking = false;
  // Presses in quick succession, while the prompt comes up.
  for (int frame = 0; frame < 60; ++frame) {
    pad.SetButtonValue(ToBits(PadButton::West), frame % 10 < 5);
    game.Frame();
    const bool asking = menu->showCoopPrompt->running();
    prompts += asking && !wasAsking;
    wasAsking = asking;
  }
  pad.SetButtonValue(ToBits(PadButton::West), false);
  EXPECT_EQ(prompts, 1);
  ASSERT_TRUE(menu->showCoopPrompt->running());
  EXPECT_EQ(CoopQuestion(*menu, "CoopPrompt"), "menuCoopPromptText") << "It tells of the controller";
  game.Run(1.f);
  menu->FindChild("CoopPrompt/Box/First")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([] { return Managers::COOP_ENABLED && !Menu::IsMenuShown(); }, 10.f));

  game.Run(2.f);
  Input::Feed::DisconnectPad(pad);
  EXPECT_TRUE(game.RunUntil([&] { return menu->showCoopEndPrompt->running(); }, 10.f));
  EXPECT_EQ(CoopQuestion(*menu, "CoopEndPrompt"), "menuCoopEndPromptText");
  game.Show("coop-end-prompt");
}

}  // namespace

namespace {

std::string SelectedPath() {
  const Ref<SceneObject> selected = EventSystem::current()->currentSelected();
  return selected ? Format("{0}/{1}", selected->parent()->name(), selected->name()) : std::string("nothing");
}

// A push on the keys or a pad brings a lost selection back to the button of the panel on top, and a panel that
// closes over another leaves the selection on the one still open.
TEST(MenuSelection, ALostSelectionComesBackToTheButtonOfThePanelOnTop) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  const auto push = [&] {
    game.Hold(KeyCode::DownArrow);
    game.Run(0.05f);
    game.Hold(KeyCode::DownArrow, false);
    game.Run(0.1f);
  };
  const auto moveThePointer = [&](float x) {
    Input::Feed::MouseMove({x, 2.f});  // a corner with no control in it
    game.Run(0.2f);
  };
  const auto openWith = [&](std::string_view button, std::string_view panel) {
    menu->FindChild(Format("Main/Buttons/{0}", button))->GetComponent<Button>()->Click();
    const Ref<CanvasGroup> group = menu->FindChild(panel)->GetComponent<CanvasGroup>();
    ASSERT_TRUE(game.RunUntil([&] { return group->alpha > 0.99f; }, 2.f)) << panel;
    game.Run(0.1f);
  };

  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  ASSERT_EQ(SelectedPath(), "Buttons/Continue");
  moveThePointer(2.f);
  EXPECT_EQ(SelectedPath(), "nothing") << "the first pointer move";
  game.Run(0.5f);
  EXPECT_EQ(SelectedPath(), "nothing") << "without a push";
  push();
  EXPECT_EQ(SelectedPath(), "Buttons/Continue") << "on the main panel alone";

  game.Tap(KeyCode::Escape);
  game.Run(1.f);
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  openWith("Options", "Options");
  moveThePointer(4.f);
  ASSERT_EQ(SelectedPath(), "nothing");
  push();
  EXPECT_EQ(SelectedPath(), "Box/Back") << "over the main panel, the options' own button";
  game.Tap(KeyCode::Escape);
  game.Run(0.5f);
  EXPECT_EQ(SelectedPath(), "Buttons/Continue") << "the options closed";

  // A dialog that the network brings up over the networking panel hands the selection back to that panel.
  openWith("Multiplayer", "Networking");
  (void)menu->showGenericDialog->Call("Lost", GenericDialogueType::Confirm);
  const Ref<CanvasGroup> dialog = menu->FindChild("GenericDialog")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(game.RunUntil([&] { return dialog->alpha > 0.99f; }, 2.f));
  game.Run(0.1f);
  menu->FindChild("GenericDialog/Box/ConfirmOptions/Ok")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([&] { return !menu->showGenericDialog->running(); }, 2.f));
  game.Run(0.1f);
  EXPECT_EQ(SelectedPath(), "Box/Back");
  EXPECT_TRUE(EventSystem::current()->currentSelected()->IsChildOf(menu->FindChild("Networking")))
      << "and not the Continue under it";

  // The blazon editor, made anew each time the menu comes up, has its own place among the panels.
  menu->Hide();
  game.Run(1.f);
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  menu->FindChild("Main")->GetComponentInChildren<ShieldStatus>()->editorButton->Click();
  const Ref<BlazonEditor> editor = menu->GetComponentInChildren<BlazonEditor>(true);
  ASSERT_TRUE(game.RunUntil([&] { return editor->GetComponent<CanvasGroup>()->alpha > 0.99f; }, 2.f));
  game.Run(0.1f);
  moveThePointer(6.f);
  ASSERT_EQ(SelectedPath(), "nothing");
  push();
  EXPECT_EQ(SelectedPath(), "Controls/Back");
}

// While the blazon field takes typing, the first move of the pointer leaves the field selected and the keys in it.
TEST(MenuSelection, TheFirstPointerMoveLeavesATextFieldSelected) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  menu->FindChild("Main/Buttons/Options")->GetComponent<Button>()->Click();
  game.Run(0.5f);
  const Ref<InputField> field = menu->FindChild("Options/Box/Blazon/Words")->GetComponent<InputField>();
  field->Select();
  game.Run(0.1f);
  ASSERT_TRUE(field->isEditing());
  const std::string before = field->text;

  Input::Feed::MouseMove({2.f, 2.f});
  game.Run(0.2f);
  EXPECT_EQ(SelectedPath(), "Blazon/Words");
  Input::Feed::Text("q");
  game.Run(0.1f);
  EXPECT_EQ(field->text.size(), before.size() + 1) << "a key still types";
}

// A panel that fades in hands the selection to its first control, even one that cannot be pressed at the moment.
TEST(MenuSelection, APanelFadingInSelectsItsFirstControl) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  menu->FindChild("Options/Box/Sound/Left")->GetComponent<Button>()->interactable = false;
  menu->FindChild("Main/Buttons/Options")->GetComponent<Button>()->Click();
  game.Run(0.5f);
  EXPECT_EQ(SelectedPath(), "Sound/Left");
}

// A control that the menu chooses for the player sounds as a move to it does: at the first pause, when a push brings
// a lost selection back, and when the quit question comes up. A panel's own fade hands its control over silently.
TEST(MenuSelection, AControlChosenForThePlayerSoundsAsAMove) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  const std::shared_ptr<int> moves = game.CountMoves();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool sounds;
  };
  const Step steps[] = {
      {"the first pause", [&] { game.Tap(KeyCode::Tab); }, true},
      {"the options fading in", [&] { menu->FindChild("Main/Buttons/Options")->GetComponent<Button>()->Click(); },
       false},
      {"the pointer clearing the selection", [&] { Input::Feed::MouseMove({2.f, 2.f}); }, false},
      {"a push bringing it back to the options' Back",
       [&] {
         game.Hold(KeyCode::DownArrow);
         game.Run(0.05f);
         game.Hold(KeyCode::DownArrow, false);
       },
       true},
      {"the options fading out", [&] { game.Tap(KeyCode::Escape); }, false},
      {"the menu closing", [&] { game.Tap(KeyCode::Escape); }, false},
      {"the quit question over a new pause", [&] { game.Tap(KeyCode::Escape); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = *moves;
    step.act();
    game.Run(1.f);
    EXPECT_EQ(*moves > before, step.sounds) << "selected: " << SelectedPath();
  }
}

// The map on which the next land must be chosen cannot be left by Back: neither Escape nor Cancel closes it.
TEST(MenuBackOut, TheMapOfTheNextLandStaysOpen) {
  Scenario game;
  ASSERT_TRUE(SailToTheMap(game));
  const Ref<Menu> menu = Menu::Inst();
  ASSERT_TRUE(game.RunUntil([&] { return menu->MapState() == MapTimelineState::ShowingMapOnly; }, 10.f));
  const int depth = menu->targetDepth.value();
  for (const char* back : {"Escape", "Cancel"}) {
    back == std::string_view("Escape") ? game.Tap(KeyCode::Escape) : menu->OnCancel();
    game.Run(1.f);
    EXPECT_EQ(menu->MapState(), MapTimelineState::ShowingMapOnly) << back;
    EXPECT_GE(menu->targetDepth.value(), depth) << back;  // Escape also asks whether to quit, over the map
  }
}

// The map closed while it rolls to another reign stops the change there: nothing of it goes on under the closed map,
// and the map opened again takes the player's keys.
TEST(MenuBackOut, TheMapClosedWhileItChangesReignStopsTheChange) {
  Scenario game;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.previousReigns.push_back(campaign.currentReign);  // an earlier reign, to roll to
  campaign.previousReigns.back().isCurrent = false;
  const Ref<Menu> menu = Menu::Inst();
  const Ref<MapTimelineMenu> map = menu->mapTimelineMenu;
  const auto open = [&] {
    game.Tap(KeyCode::Tab);
    game.Run(1.f);
    menu->FindChild("Main/Realm/Map")->GetComponent<Button>()->Click();
    return game.RunUntil([&] { return menu->MapState() == MapTimelineState::ShowingWithTimeline; }, 10.f);
  };
  ASSERT_TRUE(open());
  map->OnButtonDown();
  ASSERT_TRUE(game.RunUntil([&] { return map->isAnimating(); }, 3.f)) << "the map rolls up for the earlier reign";
  map->OnButtonClose();
  ASSERT_TRUE(game.RunUntil([&] { return menu->MapState() == MapTimelineState::Closed; }, 5.f));
  game.Run(2.f);
  EXPECT_FALSE(map->isAnimating()) << "the change goes on under the closed map";

  menu->Hide();
  game.Run(1.f);
  ASSERT_TRUE(open());
  game.Run(1.f);
  EXPECT_FALSE(map->isAnimating());
  game.Tap(KeyCode::DownArrow);
  EXPECT_TRUE(game.RunUntil([&] { return map->isAnimating(); }, 2.f)) << "a key rolls it to the earlier reign";
}

// The timeline keeps its place while the map opens again, then glides back to the present reign, and the map stays on
// that reign's lands.
TEST(MapTimeline, TheTimelineGlidesBackToThePresentReignWhenTheMapOpensAgain) {
  Scenario game;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.previousReigns.push_back(campaign.currentReign);
  campaign.previousReigns.back().isCurrent = false;
  const Ref<Menu> menu = Menu::Inst();
  const Ref<MapTimelineMenu> map = menu->mapTimelineMenu;
  const Ref<RectTransform> reigns =
      map->FindChild("Frame/Timeline/Scroll/Window/Reigns")->GetComponent<RectTransform>();
  const auto open = [&](MapTimelineState until) {
    game.Tap(KeyCode::Tab);
    game.Run(1.f);
    menu->FindChild("Main/Realm/Map")->GetComponent<Button>()->Click();
    return game.RunUntil([&] { return menu->MapState() == until; }, 10.f);
  };
  ASSERT_TRUE(open(MapTimelineState::ShowingWithTimeline));
  map->OnButtonDown();
  ASSERT_TRUE(game.RunUntil([&] { return map->isAnimating(); }, 3.f));
  ASSERT_TRUE(game.RunUntil([&] { return !map->isAnimating(); }, 5.f));
  const float earlier = MapTimelineMenu::GetYPosForReign(1);
  EXPECT_NEAR(reigns->anchoredPosition.y, earlier, 2.f);
  menu->Hide();
  ASSERT_TRUE(game.RunUntil([&] { return !Menu::IsMenuShown(); }, 5.f));

  ASSERT_TRUE(open(MapTimelineState::Opening));
  EXPECT_NEAR(reigns->anchoredPosition.y, earlier, 2.f) << "kept while the map opens";
  ASSERT_TRUE(game.RunUntil([&] { return menu->MapState() == MapTimelineState::ShowingWithTimeline; }, 10.f));
  EXPECT_TRUE(game.RunUntil([&] { return std::abs(reigns->anchoredPosition.y) <= 2.f; }, 3.f)) << "back to the present";
  game.Run(1.f);
  EXPECT_FALSE(map->isAnimating()) << "the map rolled to another reign";
}

namespace {

// Holds a key on the map until the map has closed and for `holdOn` seconds more, then lets it go, and answers the
// lowest depth that the menu reached meanwhile, or none when the map never closed.
std::optional<int> LowestDepthWhileHeldUntilTheMapCloses(Scenario& game, const Ref<Menu>& menu, KeyCode key,
                                                         float holdOn) {
  int lowest = menu->targetDepth.value();
  game.Hold(key);
  const bool closed = game.RunUntil(
      [&] {
        lowest = std::min(lowest, menu->targetDepth.value());
        return menu->MapState() == MapTimelineState::Closed;
      },
      10.f);
  if (closed && holdOn > 0.f) {
    game.Run(holdOn);
    lowest = std::min(lowest, menu->targetDepth.value());
  }
  game.Hold(key, false);
  if (!closed) return std::nullopt;
  return lowest;
}

}  // namespace

// The key that chose the next land, held on while the map fades out, chooses once: the depth falls by one alone.
TEST(MenuBackOut, AChoiceHeldWhileTheMapClosesLowersTheDepthOnce) {
  Scenario game;
  ASSERT_TRUE(SailToTheMap(game));
  const Ref<Menu> menu = Menu::Inst();
  const Ref<MapTimelineMenu> map = menu->mapTimelineMenu;
  ASSERT_TRUE(game.RunUntil([&] { return menu->MapState() == MapTimelineState::ShowingMapOnly; }, 10.f));
  if (map->targetLand() == game.managers()->game->currentLand) map->OnButtonRight();
  game.Run(2.f);
  const int depth = menu->targetDepth.value();
  const std::optional<int> lowest = LowestDepthWhileHeldUntilTheMapCloses(game, menu, KeyCode::Return, 0.f);
  ASSERT_TRUE(lowest) << "the map never closed";
  EXPECT_EQ(*lowest, depth - 1);
}

// Cancel held on the map of the main menu closes the map alone, however long it is held while the map fades out: the
// main panel stays open under it.
TEST(MenuBackOut, ACancelHeldWhileTheMapClosesClosesTheMapAlone) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  menu->FindChild("Main/Realm/Map")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([&] { return menu->MapState() == MapTimelineState::ShowingWithTimeline; }, 10.f));
  const int depth = menu->targetDepth.value();
  const std::optional<int> lowest = LowestDepthWhileHeldUntilTheMapCloses(game, menu, KeyCode::Backspace, 0.5f);
  ASSERT_TRUE(lowest) << "the map never closed";
  EXPECT_EQ(*lowest, depth - 1);
  EXPECT_TRUE(menu->showMainPanel->running()) << "the main panel closed with the map";
}

// A close asked for in the very frame in which the main panel opens closes it.
TEST(MainPanel, AHideInItsFirstFrameClosesIt) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  game.Tap(KeyCode::Tab);
  ASSERT_TRUE(game.RunUntil([&] { return menu->showMainPanel->running(); }, 2.f));
  menu->Hide();
  game.Run(1.5f);
  EXPECT_FALSE(Menu::IsMenuShown());
  EXPECT_FALSE(menu->object()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// The main panel's shield, made anew on each visit, wears the coat of arms of the moment, in its small pattern, on a
// material that is its own: the pictures that share the template's material keep their colours. The menu copies that
// material once, and each new shield wears the same copy rather than a copy of its own.
TEST(MainPanel, TheShieldWearsTheCoatOfArmsOnAMaterialOfItsOwn) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  const Ref<Material> shared = Content::Load<Material>("Materials/Unlit");
  const Color sharedColour = shared->GetColor("_RecolorA");
  std::optional<Ref<Material>> worn;
  for (const Color primary : {Color(0.8f, 0.1f, 0.1f), Color(0.1f, 0.2f, 0.7f)}) {
    CampaignSaveData::current()->setCoatOfArms(CoatOfArms(primary, Color::black, Color::white, 2, 1, false));
    game.Tap(KeyCode::Tab);
    game.Run(1.f);
    const Ref<Image> pattern = menu->FindChild("Main")->GetComponentInChildren<ShieldStatus>()->pattern;
    EXPECT_NE(pattern->material, shared);
    EXPECT_EQ(pattern->material->GetColor("_RecolorA"), primary);
    CoatOfArms& coat = CampaignSaveData::current()->coatOfArms();
    const int biome = CampaignSaveData::current()->biomeIndex;
    EXPECT_EQ(pattern->sprite, coat.GetBannerSprite(biome, true));
    game.Show(Format("pause-shield-{0}", primary.r > 0.5f ? "red" : "blue"));
    if (worn) EXPECT_EQ(pattern->material, *worn) << "the new shield was given a copy of its own";
    worn = pattern->material;
    menu->Hide();
    game.Run(1.f);
  }
  EXPECT_EQ(shared->GetColor("_RecolorA"), sharedColour);
}

// A dialog that comes up while the main panel closes is not taken away with the menu: it can still be answered.
TEST(MainPanel, ADialogThatComesUpAsItClosesCanBeAnswered) {
  Scenario game;
  const Ref<Menu> menu = Menu::Inst();
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  menu->Hide();
  game.Run(0.1f);
  (void)menu->showGenericDialog->Call("Lost", GenericDialogueType::Confirm);
  game.Run(1.f);  // past the main panel's close
  EXPECT_TRUE(menu->FindChild("GenericDialog")->activeInHierarchy());
  menu->FindChild("GenericDialog/Box/ConfirmOptions/Ok")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([&] { return !menu->showGenericDialog->running(); }, 2.f));
  EXPECT_EQ(menu->showGenericDialog->popReturnValue(), GenericDialogueReturn::Ok);
  game.Run(1.f);
  EXPECT_FALSE(menu->object()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// A save from the blazon editor that fails asks over the editor, where the player can see and press the answers.
TEST(SaveFromTheMenu, AFailureAfterTheBlazonEditorIsAskedOverIt) {
  Scenario game;
  const std::filesystem::path saves = Scenario::home() + "/Release";
  ASSERT_TRUE(game.RunUntil([&] { return std::filesystem::exists(saves / "island-v35-c0-l0"); }, 30.f));
  game.Tap(KeyCode::Tab);
  game.Run(1.f);
  const Ref<Menu> menu = Menu::Inst();
  menu->FindChild("Main")->GetComponentInChildren<ShieldStatus>()->editorButton->Click();
  const Ref<BlazonEditor> editor = menu->GetComponentInChildren<BlazonEditor>(true);
  ASSERT_TRUE(game.RunUntil([&] { return editor->GetComponent<CanvasGroup>()->alpha > 0.99f; }, 2.f));
  game.Run(0.2f);
  editor->FindChild("Box/Controls/Emblem/Right")->GetComponent<Button>()->Click();
  game.Run(0.2f);

  std::filesystem::rename(saves, saves.string() + ".away");
  {
    std::ofstream blocker(saves);
  }
  game.Tap(KeyCode::Escape);
  const Ref<CanvasGroup> prompt = menu->FindChild("Save Failure Prompt")->GetComponent<CanvasGroup>();
  {
    const LogCapture log(LogCapture::ExpectFaults);
    ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 10.f));
  }
  EXPECT_TRUE(editor->object()->activeInHierarchy()) << "the editor is still up under it";
  Layout::ArrangeAll();
  for (const char* answer : {"TryAgain", "Continue"}) {
    const Ref<SceneObject> button = prompt->FindChild(Format("Box/{0}", answer));
    const Ref<SceneObject> hit = Canvas::Raycast(CanvasSpace::Of(*button).ScreenRect().center());
    EXPECT_TRUE(hit && hit->IsChildOf(button)) << answer << " lies under " << (hit ? hit->name() : "nothing");
  }
  game.Show("blazon-editor-save-failure");

  std::filesystem::remove(saves);
  std::filesystem::rename(saves.string() + ".away", saves);
  menu->FindChild("Save Failure Prompt/Box/Continue")->GetComponent<Button>()->Click();
  game.Run(1.f);
}

}  // namespace
