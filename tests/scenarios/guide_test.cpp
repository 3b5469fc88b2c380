#include <optional>

#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/byte_buffer.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/ghost_hint_object_text.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

// The island's guide, once it has come.
Ref<Ghost> TheGuide() { return Scenes::FindComponent<Ghost>(); }

// Plays until the guide has come and taken up its first hint.
bool TheGuideTeaches(Scenario& game) {
  return game.RunUntil([] { return TheGuide() && TheGuide()->CurrentHintData(); }, 20.f);
}

// Player two's guide, made when a hint asks for it, takes its own place in the realm and leaves the first guide in its
// own.
TEST(FirstIsland, TheSecondPlayersGuideLeavesTheFirstGuideInItsPlace) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Dominion& realm = *game->managers()->dominion;
  ASSERT_TRUE(game->RunUntil([&] { return bool(realm.mainGhost); }, 20.f));
  const Ref<Ghost> first = realm.mainGhost;
  const Ref<Ghost> second = realm.GetGhost(true);
  ASSERT_TRUE(second && second != first);
  game->Run(0.5f);
  EXPECT_EQ(realm.mainGhost, first);
  EXPECT_EQ(realm.playerTwoGhost, second);
  EXPECT_EQ(realm.GetGhost(false), first);
  EXPECT_FALSE(second->RetrieveData().As<GhostData>().waitForPlayer);
  ROAD_ENDS(road);
}

// A peer's record of the guide that names a ruler's look beyond those there are is dropped whole: the guide keeps its
// banner and its place as the first player's guide.
TEST(FirstIsland, TheGuideKeepsItsLookAndPlaceOverAPeersRecordOfAnUnknownRuler) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Dominion& realm = *game->managers()->dominion;
  ASSERT_TRUE(game->RunUntil([&] { return bool(realm.mainGhost); }, 20.f));
  const Ref<Ghost> guide = realm.mainGhost;
  const Color banner = guide->bannerColor;

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(Color{0.1f, 0.9f, 0.2f, 1.f}, uint8_t{200}, true, -1, false);
  const Bytes record(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
  ByteBuffer::PrepReadBuffer(record);
  EXPECT_THROW(guide->DeserializeFromData(), BadMessage);
  EXPECT_EQ(guide->bannerColor, banner);
  EXPECT_EQ(realm.mainGhost, guide);
  EXPECT_NE(realm.playerTwoGhost, guide);
  ROAD_ENDS(road);
}

// On a new island the guide takes up the camp's hint, fades in beside the monarch and leads the way there.
TEST(FirstIsland, TheGuideShowsTheWayToTheCamp) {
  Road road;
  std::optional<Scenario> game;
  try {
    game.emplace();
  } catch (const std::exception& error) {
    road.Stop(error.what());
  }
  if (!game) ROAD_ENDS(road);

  const bool appeared = TheGuideTeaches(*game);
  if (!appeared) road.Stop("The guide took up no hint");
  if (!appeared) ROAD_ENDS(road);
  EXPECT_EQ(TheGuide()->CurrentHintData()->name(), "LightCampfire");
  game->Run(1.f);
  EXPECT_NEAR(TheGuide()->GetComponent<SpriteRenderer>()->alpha(), 0.7f, 0.01f);
  game->Show("guide");

  // It waits where it is until the monarch comes by, and then shows its words by the camp.
  (void)game->RideTo(TheGuide()->x() + 1.f, 40.f);
  const bool speaks = game->RunUntil([&] { return !TheGuide()->objectHint()->locText->textID.empty(); }, 5.f);
  EXPECT_TRUE(speaks);
  EXPECT_EQ(TheGuide()->objectHint()->locText->textID, "hintLightCampfire");
  const Ref<GhostHintObjectText> words = TheGuide()->objectHint();
  ASSERT_TRUE(words->glyph && words->glyphAnimator);
  EXPECT_TRUE(words->glyph->isActiveAndEnabled()) << "the glyph shows beside the words";
  EXPECT_EQ(words->glyphAnimator->GetInteger(Animator::StringToHash("Action")), static_cast<int>(GlyphAction::Pay));
  EXPECT_EQ(words->glyphAnimator->GetInteger(Animator::StringToHash("ControlScheme")),
            static_cast<int>(Language::controlScheme()));
  game->Show("guide-speaks");

  const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f);
  if (!campfire) road.Stop("The first island has no campfire to pay for");
  if (!campfire) ROAD_ENDS(road);
  // The camp takes coins while the guide teaches it, and nothing else does.
  EXPECT_TRUE(game->managers()->payables->CanPay(campfire));
  std::vector<Ref<PayableUpgrade>> others = Scenes::FindComponents<PayableUpgrade>();
  std::erase(others, campfire);
  ASSERT_FALSE(others.empty());
  for (const Ref<PayableUpgrade>& other : others) {
    EXPECT_FALSE(game->managers()->payables->CanPay(other)) << other->name() << " takes coins during the lesson";
  }
  game->SetCoins(10);
  EXPECT_TRUE(game->PayFor(campfire));
  const bool movedOn = game->RunUntil(
      [&] {
        const Ref<GhostHintData> hint = TheGuide()->CurrentHintData();
        return !hint || hint->name() != "LightCampfire";
      },
      10.f);
  EXPECT_TRUE(movedOn) << "the guide still teaches the lit camp";
  ROAD_ENDS(road);
}

// A monarch who has ridden on past the camp and looks away is called back by the guide, which stands by the camp: the
// camp's own place says nothing beside that call until the monarch is there, rather than the same words again.
TEST(FirstIsland, TheGuideCallsBackOnceAMonarchWhoRodePastTheCamp) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(TheGuideTeaches(*game));
  ASSERT_EQ(TheGuide()->CurrentHintData()->name(), "LightCampfire");
  (void)game->RideTo(TheGuide()->x() + 1.f, 40.f);  // it waits until the monarch comes by
  const float camp = TheGuide()->CurrentHintPosition();
  ASSERT_LT(game->monarch()->x(), camp + 4.f);
  ASSERT_TRUE(game->RideTo(camp + 5.f, 60.f));  // and on, so that the monarch faces away from the camp

  const Ref<Ghost> guide = TheGuide();
  const auto shown = [](const Ref<TextMesh>& words) {
    return words && words->color.a > 0.5f ? words->text : std::string();
  };
  ASSERT_TRUE(game->RunUntil([&] { return !shown(guide->beckonTextMesh).empty(); }, 15.f)) << "no call";
  game->Show("guide-calls-back");
  std::string twice;
  (void)game->RunUntil(
      [&] {
        const std::string call = shown(guide->beckonTextMesh);
        if (!call.empty() && call == shown(guide->objectHint()->textMesh)) twice = call;
        return !twice.empty();
      },
      2.f);
  EXPECT_EQ(twice, "") << "the call and the camp's words stand side by side";
  ROAD_ENDS(road);
}

// Two players on one keyboard hold different keys, and the guide shows each the key that is theirs: the second
// player pays with K, not the first player's Down.
TEST(FirstIsland, OnOneKeyboardTheGuideShowsEachPlayerTheirOwnKey) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(TheGuideTeaches(*game));
  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.5f);
  const Ref<Player> first = game->monarch();
  const Ref<Player> second = game->managers()->dominion->playerTwo;
  ASSERT_TRUE(second && Managers::IsP2Active());
  game->Tap(KeyCode::H);  // the second player's keys make the keyboard theirs

  const float hint = TheGuide()->CurrentHintPosition();
  const auto shown = [&](Ref<Player> near, Ref<Player> away, const char* glyph) {
    away->setX(hint - 30.f);
    near->setX(hint + 1.f);
    return game->RunUntil(
        [&] {
          const Ref<GhostHintObjectText> words = TheGuide()->objectHint();
          return words && !words->locText->textID.empty() && words->glyph->alpha() > 0.9f &&
                 words->glyphAnimator->GetCurrentStateInfo().IsName(glyph);
        },
        15.f);
  };
  EXPECT_TRUE(shown(second, first, "Key2Pay")) << "the second player at the camp is shown K";
  game->Show("guide-for-the-second-player");
  EXPECT_TRUE(shown(first, second, "KeyPay")) << "the first player at the camp is shown Down";
  ROAD_ENDS(road);
}

}  // namespace

namespace {

// Each new hint fills the purse up to what it teaches, and the guide leads the monarch there and waits a little short.
TEST(FirstIsland, TheGuideTopsUpThePurseLeadsTheWayAndStopsShortOfTheHint) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(TheGuideTeaches(*game));
  ASSERT_TRUE(game->LightTheCamp());
  game->SetCoins(0);
  const Ref<GhostHintData> lit = TheGuide()->CurrentHintData();
  ASSERT_TRUE(
      game->RunUntil([&] { return TheGuide()->CurrentHintData() != lit && TheGuide()->CurrentHintData(); }, 30.f));
  const Ref<GhostHintData> next = TheGuide()->CurrentHintData();
  ASSERT_GT(next->coinsTopUp, 0);
  EXPECT_EQ(game->monarch()->GetComponent<Wallet>()->coins(), next->coinsTopUp);

  const float hint = TheGuide()->CurrentHintPosition();
  const float way = Mathf::Sign(hint - game->monarch()->x());
  const auto lead = [&] { return (TheGuide()->x() - game->monarch()->x()) * way; };
  game->Run(6.f);
  EXPECT_NEAR(lead(), TheGuide()->minPlayerDist, 0.35f)
      << "by a standing monarch it waits ahead, on the way to the hint";

  const bool near = game->RunUntil(
      [&] {
        game->Steer(static_cast<int>(way));
        return std::abs(hint - game->monarch()->x()) < 6.f;
      },
      60.f);
  game->ReleaseKeys();
  ASSERT_TRUE(near);
  game->Run(6.f);
  EXPECT_NEAR((hint - TheGuide()->x()) * way, TheGuide()->goalDist, 0.2f)
      << "near the hint it goes ahead and stops short";
  game->Show("guide-at-the-vagrants");

  // The lessons end at the first question after the first day, such as a vagrants' camp asks when it is short of
  // vagrants; then everything can be paid again, and the clock runs at its own pace.
  Director& clock = *game->managers()->director;
  const int day = clock.TotalDaysInReign();
  clock.AdvanceTimeTo(23.99f);
  ASSERT_TRUE(game->RunUntil([&] { return clock.TotalDaysInReign() > day; }, 5.f));
  EXPECT_TRUE(game->managers()->tutorial->isStartingTutorialComplete());
  ASSERT_TRUE(game->RunUntil([&] { return !TheGuide()->CurrentHintData(); }, 30.f))
      << "still teaching " << TheGuide()->CurrentHintData()->name();
  EXPECT_EQ(clock.clockSpeedModifier, 1.f);
  std::vector<Ref<PayableUpgrade>> all = Scenes::FindComponents<PayableUpgrade>();
  ASSERT_FALSE(all.empty());
  for (const Ref<PayableUpgrade>& payable : all) {
    EXPECT_TRUE(game->managers()->payables->CanPay(payable)) << payable->name();
  }
  ROAD_ENDS(road);
}

}  // namespace

namespace {

// A trigger put down in play waits a second before it hands its hint to the guide.
TEST(FirstIsland, ATriggerQueuesItsHintAfterASecond) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->RunUntil([&] { return bool(TheGuide()); }, 20.f));
  const Ref<SceneObject> placed =
      Spawn("{components: {GhostHintTrigger: {hintData: Ghost/BuyBow, _activateOnlyWhenPlayerNear: false}}}");
  placed->setX(game->monarch()->x() + 5.f);
  const Ref<GhostHintTrigger> trigger = placed->GetComponent<GhostHintTrigger>();
  const auto queued = [&] { return std::ranges::count(TheGuide()->queue(), trigger) == 1; };
  game->Run(0.9f);
  EXPECT_FALSE(queued()) << "too soon";
  game->Run(0.2f);
  EXPECT_TRUE(queued());
  ROAD_ENDS(road);
}

}  // namespace
