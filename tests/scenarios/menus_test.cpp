#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/render/window.h"
#include "services/text/language.h"
#include "services/text/texts.h"
#include "common/scene/managers.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"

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

  const bool sized = (Screen::SetResolution(GetParam().width, GetParam().height, false), true);
  mutable Scenario game;
};

TEST_P(Menus, PauseOpensPanelsThatBackClosesOneByOne) {
  for (const std::string language : {"English", "German"}) {
    Language::SetLanguage(Content::Load<Texts>("Languages/" + language));
    game.Tap(KeyCode::Escape);
    game.Run(0.1f);
    ASSERT_TRUE(Menu::IsMenuShown());
    EXPECT_EQ(Time::timeScale(), 0.f);
    Look("Main", language);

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

    for (const auto& [button, panel] : {std::pair("Campaign", "Campaigns"), std::pair("Challenges", "Challenges"),
                                        std::pair("Multiplayer", "Networking")}) {
      Press(Format("Main/Buttons/{0}", button));
      Look(panel, language);
      game.Tap(KeyCode::Escape);
      game.Run(0.5f);
    }

    game.Tap(KeyCode::Escape);
    game.Run(0.1f);
    EXPECT_EQ(Time::timeScale(), 1.f) << "Back again resumes play";
    game.Run(0.6f);
    EXPECT_FALSE(menu()->object()->activeSelf()) << "and the menu is off 0.6 s later";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Menus, testing::Values(MenuSize{1280, 720}, MenuSize{1920, 1080}),
                         [](const auto& size) { return Format("{0}x{1}", size.param.width, size.param.height); });

}  // namespace

namespace {

// The menu's split-screen button asks first, and a yes brings the second monarch onto a screen of its own.
TEST(SplitScreen, TheMenuStartsItAfterAYes) {
  Scenario game;
  game.Run(20.f);
  game.Tap(KeyCode::Escape);
  game.Run(0.5f);
  const Ref<Menu> menu = Menu::Inst();
  menu->FindChild("Main/Buttons/SplitScreen")->GetComponent<Button>()->Click();
  const Ref<CanvasGroup> prompt = menu->FindChild("CoopPrompt")->GetComponent<CanvasGroup>();
  ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha > 0.99f; }, 2.f));
  game.Show("split-screen-prompt");
  game.Run(1.f);
  game.Tap(KeyCode::Return);
  ASSERT_TRUE(game.RunUntil([] { return Managers::IsP2Active() && !Menu::IsMenuShown(); }, 10.f));
  game.Run(6.f);
  game.Show("split-screen");
}

}  // namespace
