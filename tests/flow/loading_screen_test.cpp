// The loading screen of a new campaign: its splash screens, the choice of biome and difficulty, the bar, and the
// moment in which each monarch may be rerolled.
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/material.h"
#include "flow/loading/biome_select.h"
#include "flow/loading/biome_selector.h"
#include "flow/loading/loader.h"
#include "flow/loading/loader_player.h"
#include "flow/program_director.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/raw_peer.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "support/scenario.h"
#include "ui/widgets/scroll_handler.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

Ref<SceneObject> LoaderPart(std::string_view path) {
  const Ref<Loader> loader = Scenes::FindComponent<Loader>();
  return loader ? loader->FindChild(path) : nullptr;
}

// Each splash screen stands fully shown for its own time, and the bar is full before the island shows.
TEST(LoadingScreen, ANewCampaignHoldsEachSplashScreenForItsTimeAndFillsTheBar) {
  GameDriver game(Scenario::InTestHome());
  constexpr std::array names = {"Title", "Day", "Night"};
  std::array<std::optional<float>, 3> shown, leaving;
  float fill = 0.f;
  game.OnFrame.Subscribe(&game, [&] {
    for (size_t index = 0; index < names.size(); ++index) {
      const Ref<SceneObject> splash = LoaderPart(names[index]);
      if (!splash) return;
      const float alpha = splash->GetComponent<CanvasGroup>()->alpha;
      if (alpha >= 1.f && !shown[index]) shown[index] = Time::realTime();
      if (alpha < 1.f && shown[index] && !leaving[index]) leaving[index] = Time::realTime();
    }
    if (Loader::Inst()->isActive()) fill = LoaderPart("Progress/Fill")->GetComponent<Image>()->fillAmount;
  });
  ASSERT_TRUE(game.RunUntilPlaying());
  const std::array held = {4.8f, 2.6f, 3.f};
  for (size_t index = 0; index < names.size(); ++index) {
    ASSERT_TRUE(shown[index] && leaving[index]) << names[index];
    EXPECT_NEAR(*leaving[index] - *shown[index], held[index], 2 * GameDriver::frameSeconds) << names[index];
  }
  EXPECT_LT(*shown[0], *shown[1]);
  EXPECT_LT(*shown[1], *shown[2]);
  EXPECT_EQ(fill, 1.f);
}

// The game's name unfolds from a line: it begins to grow half a second after the loading screen comes, stands at its
// full height 0.6 s later, and is whole while its splash screen is shown.
TEST(LoadingScreen, TheNameUnfoldsAsTheLoadingScreenComes) {
  GameDriver game(Scenario::InTestHome());
  std::optional<float> came, grows, whole, heightWhileShown;
  game.OnFrame.Subscribe(&game, [&] {
    const Ref<SceneObject> logo = LoaderPart("Title/Front/Logo");
    if (!logo || heightWhileShown) return;
    const float height = logo->localScale().y;
    if (!came) came = Time::realTime();
    if (height > 0.f && !grows) grows = Time::realTime();
    if (height == 1.f && !whole) whole = Time::realTime();
    if (LoaderPart("Title")->GetComponent<CanvasGroup>()->alpha >= 1.f) heightWhileShown = height;
  });
  ASSERT_TRUE(game.PressOnUntil([&] { return heightWhileShown.has_value(); }, 60.f));
  ASSERT_TRUE(came && grows && whole);
  EXPECT_NEAR(*grows - *came, 0.5f, 2 * GameDriver::frameSeconds);
  EXPECT_NEAR(*whole - *grows, 0.6f, 2 * GameDriver::frameSeconds);
  EXPECT_EQ(*heightWhileShown, 1.f);
}

/// Presses on from the launch until the choice of biome shows, and gives it; none when it never comes.
Ref<BiomeSelect> RunUntilTheBiomeChoice(GameDriver& game) {
  Ref<BiomeSelect> choice;
  const bool shown = game.RunUntil(
      [&] {
        choice = Scenes::FindComponent<BiomeSelect>();
        if (choice && choice->isShown()) return true;
        game.PressOnTowardsPlay();
        return false;
      },
      60.f);
  game.ReleaseKeys();
  return shown ? choice : nullptr;
}

// One drag along the strip moves the choice by one card, however many steps the finger takes and however long it
// rests before it lifts.
TEST(LoadingScreen, OneDragMovesTheChoiceByOneCard) {
  GameDriver game(Scenario::InTestHome());
  const Ref<BiomeSelect> choice = RunUntilTheBiomeChoice(game);
  ASSERT_TRUE(choice);
  game.Run(1.f);
  const int first = choice->selectedBiome();
  const Ref<ScrollHandler> strip = Scenes::FindComponent<ScrollHandler>();
  ASSERT_TRUE(strip);
  for (int step = 0; step < 10; ++step) {
    strip->onDrag(-5.f);
    game.Run(0.05f);
  }
  strip->onEndDrag();
  game.Run(0.5f);
  EXPECT_EQ(choice->selectedBiome(), first + 1);
}

// Keys, pads and fingers are each shown the same buttons, with the picture of what to press in their own scheme: the
// Pay key for the choice and the ruler's key for the difficulty; a finger taps either button.
TEST(LoadingScreen, TheChoiceShowsEachSchemeWhatToPress) {
  struct Prompts {
    const char* scheme;
    void (*use)();
    const char* choose;
    const char* difficulty;
  };
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(RunUntilTheBiomeChoice(game));
  for (const Prompts& expected : {Prompts{"pad", &Language::SetXbox, "PadPay", "PadAbility"},
                                  Prompts{"touch", &Language::SetTouch, "TouchPay", "TouchPay"},
                                  Prompts{"keys", &Language::SetKeyboard, "KeyPay", "KeyAbility"}}) {
    SCOPED_TRACE(expected.scheme);
    expected.use();
    game.Run(0.5f);
    for (const char* shown : {"BiomeSelect/Touch/Left", "BiomeSelect/Touch/Right"})
      EXPECT_TRUE(LoaderPart(shown)->activeInHierarchy()) << shown;
    for (const auto& [path, state] : {std::pair{"BiomeSelect/Touch/Select/Glyph", expected.choose},
                                      std::pair{"BiomeSelect/TouchDifficulty/Glyph", expected.difficulty}}) {
      const Ref<SceneObject> glyph = LoaderPart(path);
      ASSERT_TRUE(glyph && glyph->activeInHierarchy()) << path;
      EXPECT_TRUE(glyph->GetComponent<Animator>()->GetCurrentStateInfo().IsName(state)) << path << " shows " << state;
    }
  }
}

// The choice opens with everything in its place: the strip stands at the first biome's card, which wears its own
// colours while the others are greyed, with nothing easing in from how the screen was left.
TEST(LoadingScreen, TheChoiceOpensWithItsCardsInPlace) {
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(RunUntilTheBiomeChoice(game));
  EXPECT_FLOAT_EQ(LoaderPart("BiomeSelect/Strip")->GetComponent<RectTransform>()->anchoredPosition.x, -50.f);
  for (const char* card : {"OakAndBirch", "Bamboo", "Ashfields", "Frostreach"}) {
    const Ref<BiomeSelector> selector =
        LoaderPart(Format("BiomeSelect/Strip/{0}", card))->GetComponent<BiomeSelector>();
    const float greyed = selector->biomeImages.at(0)->material->GetFloat("_Greyscale");
    EXPECT_FLOAT_EQ(greyed, std::string_view(card) == "OakAndBirch" ? 0.f : 1.f) << card;
  }
}

// Once a biome is chosen the other cards go and the chosen one stays where the player saw it. The screen then fades
// out and stays where it is, faded, until it is called again.
TEST(LoadingScreen, TheChosenCardStaysWhereItStoodAndTheFadedScreenStays) {
  GameDriver game(Scenario::InTestHome());
  const Ref<BiomeSelect> choice = RunUntilTheBiomeChoice(game);
  ASSERT_TRUE(choice);
  Language::SetKeyboard();
  for (int step = 0; step < 2; ++step) {
    game.Tap(KeyCode::D);
    game.Run(0.5f);
  }
  game.Run(2.f);
  ASSERT_EQ(choice->selectedBiome(), 2);
  if (const char* folder = std::getenv("HEARTHWARD_SHOTS")) game.TakePicture(Format("{0}/realm-chooser.png", folder));
  const Ref<SceneObject> chosen = LoaderPart("BiomeSelect/Strip/Ashfields");
  const Vector2 seen = CanvasSpace::Of(*chosen).ScreenRect().center();

  game.Tap(KeyCode::S);
  const Ref<SceneObject> first = LoaderPart("BiomeSelect/Strip/OakAndBirch");
  ASSERT_TRUE(game.RunUntil([&] { return !first->activeSelf(); }, 1.f)) << "the others go";
  EXPECT_TRUE(chosen->activeInHierarchy());
  const Vector2 left = CanvasSpace::Of(*chosen).ScreenRect().center();
  EXPECT_NEAR(left.x, seen.x, 0.5f);
  EXPECT_NEAR(left.y, seen.y, 0.5f);

  ASSERT_TRUE(game.RunUntil([&] { return !choice->isShown(); }, 3.f));
  const Ref<SceneObject> screen = LoaderPart("BiomeSelect");
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(screen->GetComponent<CanvasGroup>()->alpha, 0.f);
}

class BiomeRead : public testing::TestWithParam<int> {};

// The biome of a new campaign is read once it is chosen, before the island is built, and never on demand on the way.
TEST_P(BiomeRead, TheChosenBiomeIsReadBeforeTheIslandIsBuilt) {
  const LogCapture log;
  GameDriver game(Scenario::InTestHome({.biome = GetParam()}));
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(CampaignSaveData::current()->biomeIndex, GetParam());
  EXPECT_FALSE(log.Contains("the Biome wasnt loaded"));
  std::vector<std::string> order;
  for (const Log::Entry& entry : log.entries) {
    if (entry.message.starts_with("Loading Biome Data") || entry.message == "ProgramDirector begun BuildingLevel")
      order.push_back(entry.message);
  }
  const std::string chosen = GetParam() == 0 ? "OakAndBirch" : "Ashfields";
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 2], "Loading Biome Data: Biomes/" + chosen);
  EXPECT_EQ(order.back(), "ProgramDirector begun BuildingLevel");
}

INSTANTIATE_TEST_SUITE_P(Biomes, BiomeRead, testing::Values(0, 2),
                         [](const auto& biome) { return biome.param == 0 ? "TheFirst" : "AChosenOne"; });

// The choice starts at Normal. The ruler's key steps through the difficulties, and Peaceful is asked about again: no
// takes the player back to the strip, where Normal is chosen.
TEST(LoadingScreen, TheChoiceStartsAtNormalAndAsksAgainForPeaceful) {
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(RunUntilTheBiomeChoice(game));
  game.Run(1.f);
  const Ref<LocalizedText> difficulty = LoaderPart("BiomeSelect/TouchDifficulty")->GetComponent<LocalizedText>();
  const Ref<SceneObject> popup = LoaderPart("BiomeSelect/PeacefulPopup");
  EXPECT_EQ(difficulty->textID, "menuNormalDifficulty");
  const auto press = [&](KeyCode key) {
    game.Tap(key);
    game.Run(0.5f);
  };
  for (const char* next : {"menuHardDifficulty", "menuVeryHardDifficulty", "menuPeacefulDifficulty"}) {
    press(KeyCode::W);
    EXPECT_EQ(difficulty->textID, next);
  }
  press(KeyCode::S);
  ASSERT_TRUE(game.RunUntil([&] { return popup->activeInHierarchy(); }, 2.f)) << "Peaceful is asked about";
  game.Run(1.f);
  press(KeyCode::A);  // from Ok to Back
  press(KeyCode::Return);
  ASSERT_TRUE(game.RunUntil([&] { return !popup->activeInHierarchy(); }, 3.f));
  EXPECT_EQ(ProgramDirector::state(), ProgramDirector::State::ShowingSplash) << "back on the strip";
  for (const char* next : {"menuEasyDifficulty", "menuNormalDifficulty"}) {
    press(KeyCode::W);
    EXPECT_EQ(difficulty->textID, next);
  }
  press(KeyCode::S);
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_EQ(CampaignSaveData::current()->difficultyLevel, DifficultyLevel::Normal);
}

// A challenge that names no biome the game has is a fault of the challenge's data, reported with the challenge's
// name: the choice offers no card, and the game goes no further than the loading screen.
TEST(LoadingScreen, AChallengeThatNamesNoBiomeIsReportedAndChoosesNone) {
  constexpr int daily = 5;  // a challenge whose biome is chosen
  GameDriver game(Scenario::InTestHome({.challenge = daily}));
  const LogCapture log(LogCapture::ExpectFaults);
  // The daily challenge's biome comes with its day: this one's is left to the choice.
  game.OnFrame.Subscribe(&game, [] {
    if (ProgramDirector::state() != ProgramDirector::State::ShowingSplash) return;
    const Ref<ChallengeHolder> challenges = ChallengeHolder::Inst();
    for (const Ref<ChallengeData>& challenge :
         {ChallengeData::Current(), challenges ? challenges->ChallengeDataForID(daily) : nullptr}) {
      if (!challenge) continue;
      challenge->forceSelectBiomeIndex = -1;
      challenge->validBiomes = {"Biomes/Nowhere"};
    }
  });
  ASSERT_TRUE(
      game.PressOnUntil([&] { return log.Contains("DailyChallenge names no biome that it can be played in"); }, 60.f));
  game.Run(1.f);
  EXPECT_TRUE(std::ranges::none_of(Scenes::FindComponents<BiomeSelector>(true), [](const Ref<BiomeSelector>& card) {
    return card->rectXForm->activeInHierarchy();
  })) << "no card is offered";
  EXPECT_FALSE(game.isPlaying());
}

struct Look {
  RulerModel model;
  float skin, primary;
  bool operator==(const Look&) const = default;
};
Look LookOfMonarchOne() {
  const PlayerAppearence& look = CampaignSaveData::current()->player1Appearance;
  return {look.model, look.skinColor.r + look.skinColor.g, look.primaryColor.r + 2 * look.primaryColor.g};
}

class Reroll : public testing::TestWithParam<int> {};

// Once a new island is built, Pay within three seconds rerolls the first monarch and opens three more; no press closes
// the moment. The Ashfields keep their monarch.
TEST_P(Reroll, PayWithinThreeSecondsRerollsTheMonarchOutsideTheAshfields) {
  const int biome = GetParam();
  GameDriver game(Scenario::InTestHome({.biome = biome}));
  const auto offered = [] { return Loader::InstExists() && Loader::Inst()->AllowPlayerAppearanceReroll()->running(); };
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (offered()) return true;
        game.PressOnTowardsPlay();
        return false;
      },
      120.f));
  game.ReleaseKeys();
  EXPECT_EQ(ProgramDirector::state(), ProgramDirector::State::BuildingLevel);
  for (int press = 0; press < 2; ++press) {
    game.Run(2.f);
    const Look before = LookOfMonarchOne();
    game.Tap(KeyCode::S);
    game.Run(0.2f);
    if (biome == 2) {
      EXPECT_EQ(LookOfMonarchOne(), before) << "the Ashfields offer no reroll";
      break;
    }
    EXPECT_NE(LookOfMonarchOne(), before) << "press " << press;
    EXPECT_TRUE(offered()) << "three more seconds";
  }
  if (biome != 2) {
    game.Run(2.7f);
    EXPECT_TRUE(offered());
  }
  game.Run(0.5f);
  EXPECT_FALSE(offered());
  EXPECT_TRUE(game.RunUntilPlaying());
}

INSTANTIATE_TEST_SUITE_P(Biomes, Reroll, testing::Values(0, 2),
                         [](const auto& biome) { return Format("Biome{0}", biome.param); });

}  // namespace

// The loading screen's scene must be the first: a launch from any other scene loads it in their place.
TEST(LoadingScreen, ALaunchFromAnotherSceneLoadsTheLoaderInItsPlace) {
  Scenes::CreateEmpty("elsewhere");
  Scenes::Load("loader", Scenes::Mode::Additive);
  GameDriver game(Scenario::InTestHome());
  game.Run(0.5f);
  EXPECT_FALSE(Scenes::Find("elsewhere"));
  ASSERT_TRUE(Scenes::FirstLoaded());
  EXPECT_EQ(Scenes::FirstLoaded()->name(), "loader");
}

/// Player two's preview with no steed, switched on, once the loading screen is there; none when it is missing.
Ref<LoaderPlayer> BarePreviewOfPlayerTwo(GameDriver& game) {
  if (!game.RunUntil([] { return Loader::InstExists(); }, 10.f)) return nullptr;
  const auto previews = Scenes::FindComponents<LoaderPlayer>(true);
  const auto two = std::ranges::find(previews, LoaderPlayer::PlayerSlot::PlayerTwo, &LoaderPlayer::GetPlayerSlot);
  if (two == previews.end()) return nullptr;
  (*two)->Clean();
  (*two)->object()->SetActive(true);
  return *two;
}

// A preview faded in before it was given any looks shows the Prince on the default horse, fully shown.
TEST(LoadingScreen, APreviewFadedInWithoutLooksShowsThePrinceOnTheDefaultHorse) {
  GameDriver game(Scenario::InTestHome());
  const Ref<LoaderPlayer> two = BarePreviewOfPlayerTwo(game);
  ASSERT_TRUE(two);
  two->FadeIn();
  game.Run(0.6f);
  ASSERT_TRUE(two->hasRider());
  const Ref<Steed> steed = two->GetComponentInChildren<Steed>();
  ASSERT_TRUE(steed);
  EXPECT_EQ(steed->activeRider->riderModel, RulerModel::Prince);
  EXPECT_EQ(steed->GetComponentInChildren<SpriteRendererFX>()->alpha(), 1.f);
}

// A preview told to fade out while it is still fading in goes out, as it was last told, and not on to full view.
TEST(LoadingScreen, APreviewFadedOutWhileItFadesInEndsUnseen) {
  GameDriver game(Scenario::InTestHome());
  const Ref<LoaderPlayer> two = BarePreviewOfPlayerTwo(game);
  ASSERT_TRUE(two);
  two->FadeIn();
  game.Run(0.1f);
  two->Hide();
  two->FadeIn();
  game.Run(0.1f);
  const Ref<SpriteRendererFX> rider =
      two->GetComponentInChildren<Steed>()->activeRider->GetComponent<SpriteRendererFX>();
  ASSERT_GT(rider->alpha(), 0.f) << "fading in";
  ASSERT_LT(rider->alpha(), 1.f) << "fading in";
  two->FadeOut();
  game.Run(0.6f);
  EXPECT_EQ(rider->alpha(), 0.f);
}

/// The fake host tells this client how one of the monarchs looks.
void TellPlayerModel(EngineNetRouter& router, const PlayerModel& model) {
  router.Receive({.kind = Transport::Notice::Kind::Message,
                  .connection = FakeHost,
                  .messageId = ToBits(NetworkMessageCodes::INITIAL_CONNECT_PLAYER_MODEL),
                  .body = Serialize(PlayerModelMessage{model})});
}

// A client dresses its previews in the looks its host sent. Looks that this game does not have are refused and leave
// the preview as it was, and the looks of a known monarch are taken.
TEST(LoadingScreen, AClientDressesItsPreviewOnlyInLooksThatTheGameHas) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  const auto previews = Scenes::FindComponents<LoaderPlayer>(true);
  const auto one = std::ranges::find(previews, LoaderPlayer::PlayerSlot::PlayerOne, &LoaderPlayer::GetPlayerSlot);
  ASSERT_NE(one, previews.end());
  struct Case {
    int16_t monarch, steed;
    bool known;
  };
  constexpr int16_t horse = ToBits(SteedType::P1Default);
  const auto tell = [&](const PlayerModel& model) { TellPlayerModel(*router, model); };
  tell({.monarchType = ToBits(RulerModel::Queen), .playerId = 1, .steedType = ToBits(SteedType::P2Default)});
  Loader::Inst()->ShowProgress(ILoader::Step::LoadMainScene, 0.f, true);  // as the island's end does
  game.Run(0.1f);
  for (const Case& told :
       {Case{99, horse, false}, Case{-1, horse, false}, Case{ToBits(RulerModel::Kageru), 99, false},
        Case{ToBits(RulerModel::Kageru), -3, false}, Case{ToBits(RulerModel::Kageru), horse, true}}) {
    const std::string name = Format("monarch {0} on steed {1}", told.monarch, told.steed);
    tell({.monarchType = told.monarch, .steedType = told.steed});
    const LogCapture log;
    Loader::Inst()->UpdatePlayerAvatars();
    EXPECT_EQ(log.Contains("The host sent monarch 0 in looks that this game does not have"), !told.known) << name;
    ASSERT_EQ((*one)->hasRider(), told.known) << name;
    if (told.known) EXPECT_EQ((*one)->GetComponentInChildren<Steed>()->activeRider->riderModel, RulerModel::Kageru);
  }
}

/// Player two's bare preview once the island's biome is read, so that it can be given looks.
Ref<LoaderPlayer> DressablePreviewOfPlayerTwo(GameDriver& game) {
  if (!game.RunUntil([] { return ProgramDirector::state() == ProgramDirector::State::ShowingSplash; }, 30.f))
    return nullptr;
  return BarePreviewOfPlayerTwo(game);
}

PlayerAppearence LooksOf(RulerModel model) {
  PlayerAppearence looks;
  looks.model = model;
  looks.hat = RulerHat::Crown;
  return looks;
}

Ref<Rider> RiderOf(const Ref<LoaderPlayer>& preview) {
  const Ref<Steed> steed = preview->GetComponentInChildren<Steed>();
  return steed ? steed->activeRider : nullptr;
}

// A preview given new looks while it fades out keeps them unseen: the fade goes on with the sprites it began with.
TEST(LoadingScreen, LooksGivenWhileAPreviewFadesOutStayUnseen) {
  GameDriver game(Scenario::InTestHome());
  const Ref<LoaderPlayer> two = DressablePreviewOfPlayerTwo(game);
  ASSERT_TRUE(two);
  two->SetAppearance(LooksOf(RulerModel::Queen), SteedType::P2Default, nullptr);
  two->FadeIn();
  game.Run(0.6f);
  two->FadeOut();
  game.Run(0.05f);
  two->SetAppearance(LooksOf(RulerModel::King), SteedType::P2Default, nullptr);
  const Ref<Rider> king = RiderOf(two);
  ASSERT_TRUE(king);
  ASSERT_EQ(king->riderModel, RulerModel::King);
  for (const float seconds : {0.05f, 0.3f}) {
    game.Run(seconds);
    EXPECT_EQ(king->GetComponent<SpriteRendererFX>()->alpha(), 0.f) << "after " << seconds << " s more";
  }
}

// The second monarch's preview as Ysolde keeps her figure's own animation, as she does in the game, since there is no
// second look of hers: without it she would stand still on her galloping steed.
TEST(LoadingScreen, YsoldeAsTheSecondMonarchKeepsHerOwnAnimationOnTheLoadingScreen) {
  GameDriver game(Scenario::InTestHome());
  const Ref<LoaderPlayer> two = DressablePreviewOfPlayerTwo(game);
  ASSERT_TRUE(two);
  two->SetAppearance(LooksOf(RulerModel::Ysolde), SteedType::P2Default, nullptr);
  const Ref<Rider> ysolde = RiderOf(two);
  ASSERT_TRUE(ysolde);
  ASSERT_EQ(ysolde->riderModel, RulerModel::Ysolde);
  EXPECT_EQ(ysolde->animator->controller(), Content::Find<AnimatorController>("Animators/Rulers/Ysolde"));
}

// A client shows only the monarchs that its host sent. When the host's looks of player two are refused, that preview is
// not dressed in this player's own campaign: it rides as the default monarch, and it gallops with the other without a
// steed of its own until then.
TEST(LoadingScreen, AClientShowsNoneOfItsOwnCampaignsMonarchs) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  const auto tell = [&](const PlayerModel& model) { TellPlayerModel(*router, model); };
  CampaignSaveData::current()->player2Appearance.model = RulerModel::Queen;
  tell({.monarchType = ToBits(RulerModel::Kageru), .steedType = ToBits(SteedType::P1Default)});
  tell({.monarchType = 99, .playerId = 1, .steedType = ToBits(SteedType::P2Default)});
  Loader::Inst()->ShowProgress(ILoader::Step::LoadMainScene, 0.f, true);  // as the island's end does
  Loader::Inst()->UpdatePlayerAvatars();
  Loader::Inst()->ShowProgress(ILoader::Step::GenerateOrLoad, 1.f, true);

  Loader::Inst()->ShowPlayerImmediate();
  game.Run(1.f);
  const auto previews = Scenes::FindComponents<LoaderPlayer>(true);
  const auto two = std::ranges::find(previews, LoaderPlayer::PlayerSlot::PlayerTwo, &LoaderPlayer::GetPlayerSlot);
  ASSERT_NE(two, previews.end());
  const Ref<Rider> rider = RiderOf(*two);
  ASSERT_TRUE(rider);
  EXPECT_EQ(rider->riderModel, RulerModel::Prince);
}
