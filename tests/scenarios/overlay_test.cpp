#include <filesystem>
#include <functional>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/voyage.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "support/scenario.h"
#include "ui/ingame/info_text.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

// The day of the reign comes up in numerals at dawn, stays for ten seconds and fades.
TEST(Overlay, DawnShowsTheDayOfTheReignForTenSeconds) {
  Scenario game;
  const Ref<Director> director = game.managers()->director;
  director->SetTotalDaysInReign(13);
  director->AdvanceTimeTo(23.9f);
  ASSERT_TRUE(game.RunUntil([&] { return director->TotalDaysInReign() == 14; }, 30.f));
  director->AdvanceTimeTo(7.9f);
  const Ref<InterfaceOverlay> overlay = game.managers()->game->interfaceOverlay;
  const Ref<Text> day = overlay->FindChild("Day")->GetComponent<Text>();
  ASSERT_TRUE(game.RunUntil([&] { return overlay->activeInHierarchy() && day->crossFadedAlpha() > 0.99f; }, 30.f));
  EXPECT_EQ(director->TotalDaysInReign(), 14);
  EXPECT_EQ(day->text, "xiv");
  game.Show("day-fourteen");

  game.Run(9.f);
  EXPECT_GT(day->crossFadedAlpha(), 0.99f) << "still there after 9 s";
  game.Run(2.5f);
  EXPECT_LT(day->crossFadedAlpha(), 0.01f);
}

}  // namespace

namespace {

// Beating the greed darkens the screen to 0.6, then counts two sets of five figures up, a row a second, the first set
// staying five seconds once it is complete before the second begins.
TEST(Overlay, AGreedDefeatShowsTheVignetteAndTwoSetsOfStatistics) {
  Scenario game;
  const Ref<InterfaceOverlay> overlay = game.managers()->game->interfaceOverlay;
  const Ref<Image> vignette = overlay->FindChild("Vignette")->GetComponent<Image>();
  game.managers()->game->DefeatGreed(false);
  ASSERT_TRUE(game.RunUntil([&] { return vignette->alpha() > 0.59f; }, 5.f));
  game.Run(1.f);
  EXPECT_NEAR(vignette->alpha(), 0.6f, 0.01f);

  const Ref<SceneObject> panel = Menu::Inst()->FindChild("Statistics");
  const auto rowShows = [&](size_t row) {
    return panel->FindChild(Format("{0}/Label", row))->GetComponent<Text>()->alpha() > 0.5f;
  };
  // When each row of each set came up.
  std::vector<std::vector<float>> sets;
  for (float elapsed = 0.f; elapsed < 40.f && sets.size() <= 2; elapsed += GameDriver::frameSeconds) {
    game.Frame();
    if (!panel->activeInHierarchy()) continue;
    if (sets.empty() || (sets.back().size() == 5 && !rowShows(0))) sets.emplace_back();
    std::vector<float>& rows = sets.back();
    if (rows.size() < 5 && rowShows(rows.size())) rows.push_back(elapsed);
    if (sets.size() == 2 && rows.size() == 5) break;
  }
  game.Show("statistics");
  ASSERT_EQ(sets.size(), 2u);
  for (const std::vector<float>& rows : sets) {
    ASSERT_EQ(rows.size(), 5u);
    for (size_t row = 1; row < rows.size(); ++row) EXPECT_NEAR(rows[row] - rows[row - 1], 1.f, 0.1f);
  }
  EXPECT_GT(sets[1].front() - sets[0].back(), 5.f) << "the first set lingers";
}

}  // namespace

namespace {

// A campaign that is lost says so, with the day that it reached, and then which key goes on.
TEST(Overlay, ALostCampaignShowsItsMessageAndDayAndTheKeyThatGoesOn) {
  Scenario game;
  game.managers()->director->SetTotalDaysInReign(14);
  const Ref<InterfaceOverlay> overlay = game.managers()->game->interfaceOverlay;
  const Ref<Text> message = overlay->FindChild("Result")->GetComponent<Text>();
  const Ref<Text> day = overlay->FindChild("ResultDays")->GetComponent<Text>();
  const Ref<CanvasGroup> prompt = overlay->FindChild("Continue")->GetComponent<CanvasGroup>();
  game.managers()->game->Lose(false);
  ASSERT_TRUE(game.RunUntil([&] { return overlay->activeInHierarchy() && message->crossFadedAlpha() > 0.99f; }, 60.f));
  EXPECT_EQ(message->text, Utf8::ToUpper(Language::Get("gameOver"))) << "in the capitals of the big text";
  EXPECT_EQ(prompt->alpha, 0.f) << "Nothing is asked while the message comes up";
  ASSERT_TRUE(game.RunUntil([&] { return day->crossFadedAlpha() > 0.99f; }, 5.f));
  EXPECT_EQ(day->text, "xiv");
  const Ref<RectTransform> sparkles = overlay->FindChild("Sparkles")->GetComponent<RectTransform>();
  EXPECT_TRUE(sparkles->activeInHierarchy());
  EXPECT_NEAR(sparkles->rect().width, day->GetComponent<RectTransform>()->rect().width, 0.5f)
      << "the sparkles spread over the day's rectangle";
  ASSERT_TRUE(game.RunUntil([&] { return prompt->alpha == 1.f; }, 5.f)) << "The wait for a press says so";
  game.Show("lost");
  game.Tap(KeyCode::S);
  EXPECT_TRUE(game.RunUntil([&] { return prompt->alpha == 0.f; }, 1.f)) << "and the press takes it away";
}

}  // namespace

namespace {

/// The island's first save over, and the overlay gone with its icon.
Ref<InterfaceOverlay> QuietOverlay(Scenario& game) {
  const Ref<InterfaceOverlay> overlay = game.managers()->game->interfaceOverlay;
  const std::filesystem::path island = Scenario::home() + "/Release/island-v35-c0-l0";
  EXPECT_TRUE(game.RunUntil([&] { return std::filesystem::exists(island); }, 30.f)) << "the first save";
  EXPECT_TRUE(game.RunUntil([&] { return !overlay->activeInHierarchy(); }, 10.f));
  return overlay;
}

/// Something the overlay shows, and how far it is shown (1 in full).
struct Showing {
  const char* name;
  std::function<void()> show;
  std::function<float()> shown;
};

// A run's end stays on the screen when a save that ends after its show takes the save icon away.
TEST(Overlay, AnEndingStaysWhenALaterSaveEnds) {
  Scenario game;
  const Ref<InterfaceOverlay> overlay = QuietOverlay(game);
  const Ref<Image> vignette = overlay->FindChild("Vignette")->GetComponent<Image>();
  const Ref<Text> message = overlay->FindChild("Result")->GetComponent<Text>();
  const Showing endings[] = {
      {"the vignette", [&] { overlay->ShowVignette(); }, [&] { return vignette->alpha() / 0.6f; }},
      {"a voyage's message", [&] { overlay->StartFullscreenResultNotification(GameRunFlag::SailAway); },
       [&] { return message->crossFadedAlpha(); }},
  };
  for (const Showing& ending : endings) {
    ending.show();
    game.Run(8.f);  // its show is over
    overlay->ShowSaveIcon();
    game.Run(1.f);
    overlay->HideSaveIcon();
    game.Run(3.f);
    EXPECT_TRUE(overlay->activeInHierarchy()) << ending.name;
    EXPECT_GT(ending.shown(), 0.99f) << ending.name;
    overlay->Hide(0.f);
    ASSERT_TRUE(game.RunUntil([&] { return !overlay->activeInHierarchy(); }, 1.f)) << ending.name;
  }
}

// A day's number that ends while a save shows its icon, or while a run's end shows, leaves the overlay up for them.
TEST(Overlay, TheDaysNumberEndingLeavesUpWhatStillShows) {
  Scenario game;
  const Ref<InterfaceOverlay> overlay = QuietOverlay(game);
  ASSERT_TRUE(MoorTheBoat(game)) << "only where a boat waits does the day's number take the overlay away";
  ASSERT_TRUE(game.managers()->dominion->boat);
  ASSERT_TRUE(game.RunUntil([&] { return !overlay->activeInHierarchy(); }, 10.f));
  const Ref<CanvasGroup> icon = overlay->FindChild("Saving")->GetComponent<CanvasGroup>();
  const Ref<Text> message = overlay->FindChild("Result")->GetComponent<Text>();
  struct Beside {
    const char* name;
    std::function<void()> show, hide;
    std::function<float()> shown;
  };
  const Beside besides[] = {
      {"the save icon", [&] { overlay->ShowSaveIcon(); }, [&] { overlay->HideSaveIcon(); },
       [&] { return icon->alpha; }},
      {"a lost crown's message", [&] { overlay->StartFullscreenResultNotification(GameRunFlag::Lost); },
       [&] { overlay->Hide(1.f); }, [&] { return message->crossFadedAlpha(); }},
  };
  for (const Beside& beside : besides) {
    overlay->StartDayCounterShow(3);
    game.Run(1.f);
    beside.show();
    game.Run(11.5f);  // the number's whole show, and the second after it
    EXPECT_TRUE(overlay->activeInHierarchy()) << beside.name;
    EXPECT_GT(beside.shown(), 0.99f) << beside.name;
    beside.hide();
    EXPECT_TRUE(game.RunUntil([&] { return !overlay->activeInHierarchy(); }, 3.f))
        << "the overlay goes with " << beside.name;
  }
}

// What comes up while the overlay is about to go after a save stays for its whole show.
TEST(Overlay, AShowThatBeginsAsASaveEndsIsNotCutShort) {
  Scenario game;
  const Ref<InterfaceOverlay> overlay = QuietOverlay(game);
  const Ref<Image> vignette = overlay->FindChild("Vignette")->GetComponent<Image>();
  const Ref<Text> day = overlay->FindChild("Day")->GetComponent<Text>();
  // The vignette first: a day's number still running keeps a save's end from hiding anything.
  const Showing shows[] = {
      {"the vignette", [&] { overlay->ShowVignette(); }, [&] { return vignette->alpha() / 0.6f; }},
      {"a day's number", [&] { overlay->StartDayCounterShow(5); }, [&] { return day->crossFadedAlpha(); }},
  };
  for (const Showing& one : shows) {
    overlay->ShowSaveIcon();
    game.Run(2.5f);
    overlay->HideSaveIcon();  // the overlay goes 2 s later, unless something shows
    game.Run(0.5f);
    one.show();
    game.Run(5.f);
    EXPECT_TRUE(overlay->activeInHierarchy()) << one.name;
    EXPECT_GT(one.shown(), 0.99f) << one.name;
    overlay->Hide(0.f);
    ASSERT_TRUE(game.RunUntil([&] { return !overlay->activeInHierarchy(); }, 1.f)) << one.name;
  }
}

// A hint's text fades frame by frame, each frame showing its own step, and the frame after the last step shows the full
// alpha: over two and a half frames it goes 0, 0.4, 0.8, 1.
TEST(Overlay, AHintsTextShowsEveryStepOfItsFadeAndThenItsAlpha) {
  Scenario game;
  const Ref<InfoText> hint = game.managers()->tutorial->GetInfoTextForType(Hint::GreedDefeated);
  ASSERT_TRUE(hint);
  const Ref<TextMesh> label = hint->localizedText->GetComponent<TextMesh>();
  ASSERT_FLOAT_EQ(label->color.a, 0.f);
  hint->CrossFade(1.f, 2.5f * Time::deltaTime());
  std::vector<float> seen{label->color.a};
  for (int frame = 0; frame < 6; ++frame) {
    game.Frame();
    if (label->color.a != seen.back()) seen.push_back(label->color.a);
  }
  EXPECT_THAT(seen, testing::ElementsAre(0.f, testing::FloatNear(0.4f, 1e-4f), testing::FloatNear(0.8f, 1e-4f), 1.f));
}

}  // namespace

namespace {

// Two players on one keyboard hold different keys, and a hint's glyph shows the keys of the monarch it shows itself
// to: the second player near an ability hint is shown I, not the first player's Up.
TEST(Overlay, OnOneKeyboardAHintShowsTheNearestPlayersOwnKey) {
  Scenario game;
  Menu::Inst()->HandleCoopToggle(true);
  game.Run(0.5f);
  const Ref<Player> first = game.monarch();
  const Ref<Player> second = game.managers()->dominion->playerTwo;
  ASSERT_TRUE(second && Managers::IsP2Active());
  game.Tap(KeyCode::H);  // the second player's keys make the keyboard theirs

  // A text that nothing has shown yet, made the ability hint: the island's own ability hint waits on the intro.
  const Ref<InfoText> hint = game.managers()->tutorial->GetInfoTextForType(Hint::GreedDefeated);
  ASSERT_TRUE(hint);
  hint->hint = Hint::RulerAbilityControls;
  hint->glyphPlacement = InfoText::GlyphPlacement::Under;
  hint->Setup();
  const Ref<Animator> glyph = hint->glyph->GetComponent<Animator>();
  second->setX(hint->x() + 1.f);
  first->setX(hint->x() - 30.f);
  hint->Show(0.f, InfoText::ShowPos::Current, true);
  EXPECT_TRUE(game.RunUntil([&] { return glyph->GetCurrentStateInfo().IsName("Key2Ability"); }, 3.f))
      << "the second player's key";
}

}  // namespace
