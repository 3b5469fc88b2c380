#include <optional>

#include "citizens/character.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "saves/saved_record.h"
#include "scenarios/road.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_events_helper.h"
#include "services/audio/audio_pool.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "units/fire/damaging_area.h"
#include "units/fire/ignitable.h"
#include "world/props/area_anim_trigger.h"
#include "world/props/griffin_anim_helper.h"
#include "world/world.h"

namespace {

/// Sets the monarch, who cannot be hurt, on a new steed of that template beside him, and gives the steed a second to
/// take its rider.
Ref<Steed> MountANew(Scenario& game, std::string_view steed) {
  const Ref<Player> monarch = game.monarch();
  monarch->GetComponent<Damageable>()->invulnerable = true;
  const Ref<Steed> mount = game.Spawn(Format("Prefabs/Steeds/{0}", steed), monarch->x() + 1.f)->GetComponent<Steed>();
  game.Run(0.5f);
  monarch->Ride(mount, false, false);
  game.Run(1.f);
  return mount;
}

// On the island, Sleipnir's charge carries the monarch forward and strings four fires out behind it.
TEST(Steeds, SleipnirChargesThroughATrailOfFireOnTheIsland) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  MountANew(*game, "Sleipnir");

  const float startX = monarch->x();
  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  game->Run(0.95f);
  game->Show("steed-sleipnir-charge");
  game->Run(0.55f);
  std::vector<float> fires;
  for (const Ref<DamagingArea>& fire : Scenes::FindComponents<DamagingArea>()) fires.push_back(fire->x() - startX);
  std::ranges::sort(fires);
  ASSERT_EQ(fires.size(), 4u);
  EXPECT_GT(fires.back() - fires.front(), 4.f) << "strung out along the charge";
  EXPECT_GT(monarch->x(), startX + 6.f);
  ROAD_ENDS(road);
}

// A fire that lands in the sea beyond the shore goes out at once; one on the sand burns on.
TEST(Steeds, AFireInTheSeaGoesOutAndOneOnTheSandBurnsOn) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::vector<Ref<DamagingAreaDespawnerArea>> seas = Scenes::FindComponents<DamagingAreaDespawnerArea>();
  ASSERT_FALSE(seas.empty()) << "the island ends in the sea";
  const auto fireAt = [&](float x) {
    return game->Spawn("Prefabs/Steeds/LizardFire", x)->GetComponent<DamagingArea>();
  };
  const Ref<DamagingArea> inTheSea = fireAt(seas[0]->x());
  const Ref<DamagingArea> onTheSand = fireAt(game->monarch()->x());
  game->Run(1.f);
  EXPECT_TRUE(!inTheSea || !inTheSea->isActiveAndEnabled()) << "put out";
  EXPECT_TRUE(onTheSand->isActiveAndEnabled());
  ROAD_ENDS(road);
}

// Among the people on the island, the stag's rider inspires them: a ring of light runs out round the stag, by day and
// by night, and they glow.
TEST(Steeds, TheStagInspiresThePeopleRoundItByDayAndByNight) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  std::vector<Ref<Character>> people;
  for (const float x : {-2.5f, -1.2f, 2.f, 3.2f}) {
    people.push_back(game->Spawn("Prefabs/Characters/Peasant", monarch->x() + x)->GetComponent<Character>());
  }
  const Ref<Steed> stag = MountANew(*game, "Stag");

  // The stag calls as its rider rallies the people, and again when he may rally them once more.
  ASSERT_TRUE(stag->inspireSound && stag->inspireCooldownSound);
  const auto calls = [&] { return AudioPool::GetPlayCount(stag->inspireSound); };
  const auto readyCalls = [&] { return AudioPool::GetPlayCount(stag->inspireCooldownSound); };
  const auto inspire = [&](std::string_view picture, int called) {
    monarch->SetActionState(PlayerActionState::ManualAttack, 1);
    game->Run(0.25f);
    EXPECT_TRUE(stag->inspireAnimator->GetCurrentStateInfo().IsName("Shine")) << picture;
    game->Show(picture);
    EXPECT_TRUE(std::ranges::all_of(people, [](const Ref<Character>& one) { return one->IsInspired(); })) << picture;
    EXPECT_EQ(calls(), called) << picture;
  };
  inspire("steed-stag-inspire-day", 1);
  game->managers()->director->AdvanceTimeTo(21.5f);
  game->Run(stag->abilityCooldown - 1.f);
  EXPECT_EQ(readyCalls(), 0) << "Not before the stag may rally them again";
  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  game->Run(0.25f);
  EXPECT_EQ(calls(), 1) << "Nor does it call when it cannot rally them";
  game->Run(1.f);
  EXPECT_EQ(readyCalls(), 1);
  inspire("steed-stag-inspire-night", 2);
  ROAD_ENDS(road);
}

// Out of breath, each steed blows puffs at its muzzle, by day and by night: the monarch's horse and a herd of the other
// kinds about it, wherever their heads are.
TEST(Steeds, OutOfBreathEachKindOfSteedPuffsAtItsMuzzleByDayAndByNight) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  monarch->GetComponent<Damageable>()->invulnerable = true;
  const Ref<Steed> horse = monarch->steed();
  ASSERT_TRUE(horse);
  std::vector<Ref<Steed>> herd;
  float place = -7.f;
  for (const char* kind : {"Stag", "Bear", "Wolf P1", "Lizard", "Griffin P1", "Gullinbursti", "Catcart_frostreach",
                           "Golem", "Beetle", "Reindeer"}) {
    place += place == -1.f ? 3.f : 1.5f;
    herd.push_back(game->Spawn(Format("Prefabs/Steeds/{0}", kind), monarch->x() + place)->GetComponent<Steed>());
  }
  game->Run(0.5f);

  const auto puff = [&](std::string_view picture) {
    horse->stamina = 0.1f;
    for (const Ref<Steed>& steed : herd) steed->setPuffActive(true);
    game->Steer(1);
    game->Run(0.3f);
    game->ReleaseKeys();
    EXPECT_TRUE(horse->puffActive()) << "The monarch's horse pants when nearly spent";
    for (const Ref<Steed>& steed : herd) {
      EXPECT_TRUE(steed->breathPuff->GetCurrentStateInfo().IsName("Blow")) << picture << " " << steed->name();
    }
    EXPECT_TRUE(horse->breathPuff->GetCurrentStateInfo().IsName("Blow")) << picture;
    game->Show(picture);
    for (const Ref<Steed>& steed : herd) steed->setPuffActive(false);
    horse->stamina = 1.f;
    game->Run(2.f);
    EXPECT_FALSE(horse->puffActive());
    EXPECT_FALSE(horse->breathPuff->GetComponent<SpriteRenderer>()->enabled()) << picture;
  };
  puff("steed-breath-day");
  game->managers()->director->AdvanceTimeTo(21.5f);
  game->Run(12.f);  // while the dusk darkens into night
  puff("steed-breath-night");
  ROAD_ENDS(road);
}

// The crown sits on the monarch's head through every frame of a gallop: each frame of the figure shows the same frame
// of the crown's sheet, drawn where the head is in that frame.
TEST(Steeds, TheWornCrownFollowsTheHeadThroughAGallop) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->Steer(+1, true);
  game->Run(1.5f);
  const Ref<Rider> figure = game->monarch()->activeRider();
  ASSERT_TRUE(figure && figure->activeCrown);
  const Ref<SpriteRenderer> body = figure->GetComponent<SpriteRenderer>();
  const Ref<SpriteRenderer> crown = figure->activeCrown->GetComponent<SpriteRenderer>();
  for (int frame = 0; frame < 30; ++frame) {
    game->Frame();
    ASSERT_EQ(body->sprite->stripName(), "run");
    EXPECT_EQ(crown->sprite->stripName(), "run");
    EXPECT_EQ(crown->sprite->index(), body->sprite->index());
  }
  game->Show("steed-crown-gallop");
  ROAD_ENDS(road);
}

// A rearing steed's forefeet come down with a hoof beat, which its rider at this screen hears flat.
TEST(Steeds, ARearEndsWithTheForefeetComingDown) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  const Ref<AudioEmitter> hoof = Content::Load<AudioEmitter>("Audio/Monarch/Hoof");
  game->Run(1.f);
  EXPECT_TRUE(monarch->steed()->GetComponent<AudioEventsHelper>()->forceNoneSpatial);

  const int before = AudioPool::GetPlayCount(hoof);
  monarch->Rear(true);
  game->Run(0.5f);
  EXPECT_EQ(AudioPool::GetPlayCount(hoof), before) << "in the air";
  game->Run(0.2f);
  EXPECT_EQ(AudioPool::GetPlayCount(hoof), before + 1) << "on the ground";
  ROAD_ENDS(road);
}

// A steed's fire burns the greed that stand in it, and leaves the realm's own people be.
TEST(Steeds, AFireBurnsATrollInItAndSparesAPeasant) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const float x = game->monarch()->x() + 6.f;
  const Ref<Damageable> troll = game->Spawn("Prefabs/Enemies/Troll", x)->GetComponent<Damageable>();
  const Ref<Damageable> peasant = game->Spawn("Prefabs/Characters/Peasant", x)->GetComponent<Damageable>();
  game->Run(0.2f);
  game->Spawn("Prefabs/Steeds/LizardFire", troll->x());
  game->Run(0.3f);
  EXPECT_TRUE(troll->GetComponent<Ignitable>()->IsBurning);
  EXPECT_TRUE(troll->FindChild("Flame")->activeSelf()) << "a flame shows on it";
  game->Show("a troll burning");
  EXPECT_TRUE(game->RunUntil([&] { return troll->isDead || !troll->activeInHierarchy(); }, 3.f)) << "it burns to death";
  EXPECT_TRUE(peasant->activeInHierarchy() && !peasant->isDead);
  ROAD_ENDS(road);
}

// Riding up to the roost, the monarch sees its griffin fall out of the sky and crash in a cloud of dust, and it lies
// there for the rest of the reign; saved so and loaded in a later reign, it is up in the sky again, to fall anew.
TEST(Steeds, TheRoostsGriffinFallsBeforeTheMonarchOnceInAReign) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<GriffinAnimHelper> griffin =
      game->Spawn("Prefabs/Steeds/CrashedGriffin", game->monarch()->x() + 12.f)->GetComponent<GriffinAnimHelper>();
  const auto state = [&] { return griffin->animator()->GetCurrentStateInfo(); };
  const auto fallen = [&] { return griffin->RetrieveData().As<GriffinAnimHelperData>().hasFallen; };
  game->Run(0.5f);
  EXPECT_TRUE(state().IsName("Aloft"));

  game->Steer(+1);
  ASSERT_TRUE(game->RunUntil([&] { return state().IsName("Fall"); }, 10.f)) << "it falls as the monarch comes near";
  game->ReleaseKeys();
  game->Run(1.3f);
  game->Show("steed-griffin-crash");
  ASSERT_TRUE(game->RunUntil([&] { return state().IsName("Lying"); }, 3.f));
  EXPECT_TRUE(fallen());
  EXPECT_EQ(griffin->RetrieveData().As<GriffinAnimHelperData>().fallenReign, CampaignSaveData::current()->reign);

  // Loaded into the same reign it lies where it fell; into the next, it stands again and its trigger is armed.
  const SavedRecord record = griffin->RetrieveData();
  const Ref<GriffinAnimHelper> again =
      game->Spawn("Prefabs/Steeds/CrashedGriffin", game->monarch()->x() + 30.f)->GetComponent<GriffinAnimHelper>();
  game->Frame();
  again->ApplyData(record);
  game->Run(0.2f);
  EXPECT_TRUE(again->animator()->GetCurrentStateInfo().IsName("Lying"));
  EXPECT_FALSE(again->triggerArea->enabled());
  ++CampaignSaveData::current()->reign;
  const Ref<GriffinAnimHelper> later =
      game->Spawn("Prefabs/Steeds/CrashedGriffin", game->monarch()->x() + 40.f)->GetComponent<GriffinAnimHelper>();
  game->Frame();
  later->ApplyData(record);
  --CampaignSaveData::current()->reign;
  game->Run(0.2f);
  EXPECT_TRUE(later->animator()->GetCurrentStateInfo().IsName("Aloft"));
  EXPECT_TRUE(later->triggerArea->enabled());
  EXPECT_FALSE(later->triggerArea->hasTriggered);
  ROAD_ENDS(road);
}

// The waterfall by the unicorn's shrine freezes within ten seconds of winter setting in, its spray gone, and runs again
// once winter is over.
TEST(Steeds, TheUnicornsWaterfallFreezesInWinterAndRunsAgainAfter) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<SceneObject> shrine = game->Spawn("Prefabs/Steeds/ShrineUnicorn", game->monarch()->x() + 5.f);
  const Ref<Animator> stream = shrine->FindChild("Stream")->GetComponent<Animator>();
  const Ref<SceneObject> splashes = shrine->FindChild("Splashes");
  const auto frozen = [&] { return stream->GetCurrentStateInfo().IsName("Ice") && !splashes->activeSelf(); };
  const auto flowing = [&] { return stream->GetCurrentStateInfo().IsName("Flowing") && splashes->activeSelf(); };
  game->Run(1.f);
  EXPECT_TRUE(flowing());

  World& world = *game->managers()->world;
  world.seasonSpawnPercent = 0.f;  // winter has set in
  ASSERT_TRUE(game->RunUntil(frozen, 10.5f));
  game->Show("steed-waterfall-frozen");
  world.seasonSpawnPercent = 2.f;  // and is over
  ASSERT_TRUE(game->RunUntil(flowing, 10.5f));
  ROAD_ENDS(road);
}

}  // namespace
