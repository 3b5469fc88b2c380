#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/steeds/abilities/kelpie_ability.h"
#include "monarch/steeds/abilities/steed_charge_fire_ability.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_type.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/fire/damaging_area.h"
#include "units/little_world.h"
#include "world/world.h"

namespace {

/// The first monarch, on a steed of that template.
Ref<Steed> Mount(LittleWorld& world, std::string_view steedTemplate) {
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> steed = world.Spawn<Steed>(steedTemplate, 0.f);
  monarch->Ride(steed, false, false);
  RunSeconds(0.5f);
  return steed;
}

/// Lets the rider stand with no key held, as a person's controls would, frame by frame.
void StandFor(Player& monarch, float seconds) {
  for (int frame = 0; frame < int(seconds * 60.f); ++frame) {
    monarch.UpdateActionState(0, false, false, false, false);
    RunFrames();
  }
}

bool Immobile(Ref<Steed> steed) { return steed->rider->actionState == PlayerActionState::Immobile; }

int LiveAreas() {
  int live = 0;
  for (const Ref<DamagingArea>& area : Scenes::FindComponents<DamagingArea>()) live += area->activeInHierarchy();
  return live;
}

TEST(SteedAbilities, SleipnirsOneSecondChargeLeavesFourFiresAndEnds) {
  LittleWorld world;
  const Ref<Steed> sleipnir = Mount(world, "Prefabs/Steeds/Sleipnir");
  const Ref<Player> monarch = sleipnir->rider;
  const float startX = monarch->x();

  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(2.f);
  EXPECT_EQ(LiveAreas(), 4) << "A spark every 0.3 s of the charge, each lighting a fire";
  EXPECT_EQ(LittleWorld::Count<SleipnirSparks>(), 0) << "The sparks go out once they have lit their fires";
  EXPECT_GT(monarch->x(), startX + 4.f) << "The charge carries the monarch forward";
  EXPECT_FALSE(sleipnir->isManualAttackInProgress);

  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(1.5f);
  EXPECT_EQ(LiveAreas(), 4) << "Within its cooldown it does not charge again";
}

// A monarch who leaves Sleipnir in the middle of its charge is no longer driven by it, and it lights no more fires.
TEST(SteedAbilities, AMonarchWhoChangesSteedInMidChargeIsNoLongerDriven) {
  LittleWorld world;
  const Ref<Steed> sleipnir = Mount(world, "Prefabs/Steeds/Sleipnir");
  const Ref<Player> monarch = sleipnir->rider;
  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(0.35f);
  const int fires = LiveAreas() + LittleWorld::Count<SleipnirSparks>();  // a spark in the air still lights its fire
  monarch->Ride(world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", monarch->x()), false, false);
  RunSeconds(1.f);
  EXPECT_LE(LiveAreas(), fires) << "no new spark once he has left it";
}

// Breaking into a gallop, the burst horse bolts for ten seconds; it bolts again only once it has got its breath, and a
// gallop that goes on does not set it off again.
TEST(SteedAbilities, TheBurstHorseBoltsWhenItBreaksIntoAGallop) {
  LittleWorld world;
  const Ref<Steed> horse = Mount(world, "Prefabs/Steeds/Horse Burst");
  Player& monarch = *horse->rider;
  const auto gallop = [&](float seconds, bool start) {
    for (int frame = 0; frame < int(seconds * 60.f); ++frame) {
      monarch.UpdateActionState(1, start && frame == 0, false, true, false);
      RunFrames();
    }
  };
  const auto boost = [&] { return monarch.mover->ActualSpeed() / horse->runSpeed; };

  gallop(1.f, true);
  ASSERT_TRUE(monarch.isRunning());
  EXPECT_GT(boost(), 1.3f) << "It bolts";
  horse->stamina = 1.f;
  gallop(9.5f, false);
  horse->stamina = 1.f;
  EXPECT_NEAR(boost(), 1.f, 0.01f) << "for ten seconds, and the gallop goes on at its own pace";

  for (int frame = 0; frame < 30; ++frame) {
    monarch.UpdateActionState(0, false, true, false, false);
    RunFrames();
  }
  gallop(0.5f, true);
  EXPECT_NEAR(boost(), 1.f, 0.01f) << "Within its cooldown, a new gallop does not bolt";
}

// The horse of day and night takes the hour's colours and pace, and the red moon's until dawn.
TEST(SteedAbilities, TheHorseOfDayAndNightFollowsTheHourAndTheRedMoon) {
  LittleWorld world;
  const Ref<Steed> horse = Mount(world, "Prefabs/Steeds/Horse DayNight_frostreach");
  const Managers& managers = *Managers::Inst();
  const auto maneIs = [&](std::string_view hex) {
    const Color mane = horse->spriteFX()->recolorA(), wanted = *Color::FromHex(hex);
    return std::abs(mane.r - wanted.r) < 0.01f && std::abs(mane.g - wanted.g) < 0.01f &&
           std::abs(mane.b - wanted.b) < 0.01f;
  };

  managers.director->OnDayPhaseChange(DayPhase::Day);
  RunSeconds(4.5f);
  EXPECT_TRUE(maneIs("#fff1b8"));
  EXPECT_FLOAT_EQ(horse->runSpeed, 3.8f);

  managers.director->OnDayPhaseChange(DayPhase::Night);
  RunSeconds(4.5f);
  EXPECT_TRUE(maneIs("#7fb8ff"));
  EXPECT_FLOAT_EQ(horse->runSpeed, 4.8f);

  managers.enemies->isRedMoon = true;
  managers.enemies->OnRedMoonStart();
  managers.director->OnDayPhaseChange(DayPhase::Evening);
  RunSeconds(4.5f);
  EXPECT_TRUE(maneIs("#ff3030")) << "The red moon's colours hold until dawn";
  EXPECT_FLOAT_EQ(horse->runSpeed, 4.2f) << "while a change of phase sets the pace again";
  managers.director->OnDayPhaseChange(DayPhase::Dawn);
  RunSeconds(4.5f);
  EXPECT_TRUE(maneIs("#f2a65a"));
  managers.enemies->isRedMoon = false;

  // A rider galloping on the peer's screen changes pace on this one too.
  const Ref<Player> rider = horse->rider;
  rider->SetActionState(PlayerActionState::Run, 1);
  rider->hasLocalAuthority = false;
  managers.director->OnDayPhaseChange(DayPhase::Night);
  EXPECT_FLOAT_EQ(rider->mover->Speed(), 4.8f);
}

// The griffin beats its wings and blows the foes near it away, where they would have come on.
TEST(SteedAbilities, TheGriffinBlowsTheFoesNearItAway) {
  LittleWorld world;
  const Ref<Steed> griffin = Mount(world, "Prefabs/Steeds/Griffin P1");
  const Ref<SceneObject> troll = world.Spawn("Prefabs/Enemies/Troll", 1.5f);
  RunFrames();
  const float trollAt = troll->x();
  griffin->rider->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(1.f);
  EXPECT_GT(troll->x(), trollAt + 0.5f) << "The troll is blown away";
  EXPECT_FALSE(griffin->isManualAttackInProgress);
}

// A monarch who leaves the griffin while its wings are still beating, and takes it up again, can have it beat them
// once more.
TEST(SteedAbilities, TheGriffinLeftInMidBeatBeatsItsWingsAgainForItsNextRider) {
  LittleWorld world;
  const Ref<Steed> griffin = Mount(world, "Prefabs/Steeds/Griffin P1");
  const Ref<Player> monarch = griffin->rider;
  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  RunFrames(2);
  ASSERT_TRUE(griffin->isManualAttackInProgress) << "the wings are beating";
  const Ref<Steed> horse = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", monarch->x());
  monarch->Ride(horse, false, false);
  RunSeconds(2.f);
  monarch->Ride(griffin, false, false);
  StandFor(*monarch, 3.f);
  ASSERT_EQ(griffin->rider, monarch) << "he is back on the griffin";
  ASSERT_TRUE(griffin->IsManualAttackReady()) << "and it has its wind back";

  const Ref<SceneObject> troll = world.Spawn("Prefabs/Enemies/Troll", monarch->x() + 1.5f);
  RunFrames();
  const float trollAt = troll->x();
  monarch->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(1.f);
  EXPECT_GT(troll->x(), trollAt + 0.5f) << "the troll is blown away";
}

// A foe that the wolf cannot hurt still counts against its bites, and the leap lifts a rider whom the peer drives.
TEST(SteedAbilities, AWolfsBiteOnAFoeItCannotHurtCountsAndItsLeapLiftsThePeersRider) {
  LittleWorld world;
  Content::Define("Tests/Wolf", "{extends: Prefabs/Steeds/Wolf P1, components: {Steed: {_maxDamagedEnemies: 1}}}");
  const Ref<Steed> wolf = Mount(world, "Tests/Wolf");
  const Ref<Player> rider = wolf->rider;
  rider->GetComponent<Damageable>()->invulnerable = true;
  const Ref<Damageable> stone = world.Spawn<Damageable>("Prefabs/Enemies/Troll", 0.8f);
  stone->DisableDamagedBy(DamageSource::PlayerSteed);
  const Ref<Damageable> troll = world.Spawn<Damageable>("Prefabs/Enemies/Troll", 20.f);
  RunFrames();
  troll->setHitPoints(20);
  const float ground = rider->y();
  rider->SetActionState(PlayerActionState::ManualAttack, 1);
  rider->hasLocalAuthority = false;
  float highest = ground;
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 15) troll->setX(wolf->x() + 0.6f);
    RunFrames();
    highest = std::max(highest, rider->y());
  }
  EXPECT_EQ(troll->hitPoints(), 20) << "the one bite of the leap went to the foe it could not hurt";
  EXPECT_GT(highest, ground + 0.1f) << "the rider leaps with the wolf";
}

// The wolf leaps and bites what is before it, once a leap.
TEST(SteedAbilities, TheWolfLeapsAndBitesTheFoeBeforeIt) {
  LittleWorld world;
  const Ref<Steed> wolf = Mount(world, "Prefabs/Steeds/Wolf P1");
  wolf->rider->GetComponent<Damageable>()->invulnerable = true;  // the troll's blow would slow the world for the crown
  const Ref<Damageable> troll = world.Spawn<Damageable>("Prefabs/Enemies/Troll", 1.2f);
  RunFrames();
  troll->setHitPoints(20);
  wolf->rider->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(1.f);
  EXPECT_EQ(troll->hitPoints(), 20 - wolf->attackDamage);
  EXPECT_FALSE(wolf->isManualAttackInProgress) << "The leap is over";
}

// The hollowmane leaps with its rider, and its leap hurts the foe before it and throws it back.
TEST(SteedAbilities, TheHollowmaneLeapsAndThrowsBackTheFoeBeforeIt) {
  LittleWorld world;
  const Ref<Steed> hollowmane = Mount(world, "Prefabs/Steeds/Hollowmane");
  const Ref<Player> rider = hollowmane->rider;
  rider->GetComponent<Damageable>()->invulnerable = true;  // the troll's blow would slow the world for the crown
  const Ref<Damageable> troll = world.Spawn<Damageable>("Prefabs/Enemies/Troll", 1.2f);
  RunFrames();
  troll->setHitPoints(20);
  const float ground = rider->y();
  float highest = ground, farthest = troll->x();
  rider->SetActionState(PlayerActionState::ManualAttack, 1);
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames();
    highest = std::max(highest, rider->y());
    farthest = std::max(farthest, troll->x());
  }
  EXPECT_GT(highest, ground + 0.1f) << "the rider leaps with it";
  EXPECT_EQ(troll->hitPoints(), 20 - hollowmane->attackDamage);
  EXPECT_GT(farthest, 1.5f) << "the foe is thrown back";
  EXPECT_FALSE(hollowmane->isManualAttackInProgress) << "the leap is over";
}

// The stag's rider rallies the people near him, and a ring of light runs out round the stag, before and behind it, and
// is gone again.
class RallyingLight : public testing::TestWithParam<const char*> {};

TEST_P(RallyingLight, ShinesRoundTheStagWhenItsRiderInspires) {
  LittleWorld world;
  const Ref<Steed> stag = Mount(world, GetParam());
  ASSERT_TRUE(stag->inspireAnimator);
  const Ref<SpriteRenderer> front = stag->inspireAnimator->GetComponent<SpriteRenderer>();
  const Ref<SpriteRenderer> back = stag->inspireAnimator->FindChild("Back")->GetComponent<SpriteRenderer>();
  const auto shown = [&] { return front->enabled() || back->enabled(); };
  EXPECT_FALSE(shown()) << "No light before the rider calls";

  stag->rider->SetActionState(PlayerActionState::ManualAttack, 1);
  RunSeconds(0.3f);
  EXPECT_TRUE(stag->inspireAnimator->GetCurrentStateInfo().IsName("Shine"));
  EXPECT_TRUE(front->enabled() && back->enabled());
  EXPECT_EQ(front->sprite->stripName(), "front");
  EXPECT_EQ(back->sprite->stripName(), "back");
  RunSeconds(1.f);
  EXPECT_TRUE(stag->inspireAnimator->GetCurrentStateInfo().IsName("Hidden"));
  EXPECT_FALSE(shown()) << "and it is gone";
}

INSTANTIATE_TEST_SUITE_P(Stags, RallyingLight, testing::Values("Prefabs/Steeds/Stag", "Prefabs/Steeds/Stag P2"));

// Every kind of steed, out of breath, blows a puff at its muzzle each time it pants, and none shows between the puffs
// or once it has its breath again.
TEST(SteedAbilities, EverySteedBlowsAPuffOfBreathAtItsMuzzleWhileItPants) {
  LittleWorld world;
  std::vector<Ref<Steed>> steeds;
  for (int code = 1; code < int(SteedType::Total); ++code) {
    steeds.push_back(world.Spawn<Steed>(SteedX::GetPrefabPath(SteedType(code)), code * 4.f));
  }
  RunSeconds(0.2f);
  const auto blowing = [&](const Ref<Steed>& steed) {
    const Ref<Animator> puff = steed->breathPuff;
    const bool shown = puff->GetComponent<SpriteRenderer>()->enabled();
    EXPECT_EQ(shown, puff->GetCurrentStateInfo().IsName("Blow")) << steed->name();
    if (shown) EXPECT_EQ(puff->GetComponent<SpriteRenderer>()->sprite->stripName(), "play") << steed->name();
    return shown;
  };
  for (const Ref<Steed>& steed : steeds) {
    ASSERT_TRUE(steed->breathPuff) << steed->name();
    const Vector3 muzzle = steed->breathPuff->position() - steed->position();
    EXPECT_GT(muzzle.x, 0.5f) << steed->name() << " puffs before it, at its head";
    EXPECT_GT(muzzle.y, 0.3f) << steed->name();
    EXPECT_FALSE(blowing(steed)) << steed->name();
    steed->setPuffActive(true);
  }
  // A puff every 1.5 s, each shown for 0.7 s.
  for (const auto& [seconds, shown] : {std::pair{0.2f, true}, {0.8f, false}, {0.7f, true}, {0.8f, false}}) {
    RunSeconds(seconds);
    for (const Ref<Steed>& steed : steeds) EXPECT_EQ(blowing(steed), shown) << steed->name();
  }
  for (const Ref<Steed>& steed : steeds) steed->setPuffActive(false);
  RunSeconds(2.f);
  for (const Ref<Steed>& steed : steeds) EXPECT_FALSE(blowing(steed)) << steed->name() << " has its breath back";
}

struct SpitCase {
  const char* protocol;
  int left;
  bool firstSurvives;
};

class SpitLimit : public testing::TestWithParam<SpitCase> {};

TEST_P(SpitLimit, AThirdSpitOverTheLimitOfTwo) {
  LittleWorld world;
  Content::Define("Tests/Spitter",
                  Format("{{extends: Prefabs/Steeds/Lizard, components: {{Steed: {{maxNumberOfSpit: 2, "
                         "spitOverwriteProtocol: {0}, spitCooldown: 0.1, manualAttackStaminaCost: 0}}}}}}",
                         GetParam().protocol));
  const Ref<Steed> lizard = Mount(world, "Tests/Spitter");
  const Ref<Player> monarch = lizard->rider;

  // Each spit lands 3 units further on, so that the fires can be told apart.
  for (int spit = 0; spit < 3; ++spit) {
    monarch->setPosition({3.f * float(spit), monarch->y(), monarch->z()});
    monarch->SetActionState(PlayerActionState::Spit, 1);
    RunSeconds(1.f);
  }
  RunSeconds(0.5f);
  EXPECT_EQ(LiveAreas(), GetParam().left);
  bool firstBurns = false;
  for (const Ref<DamagingArea>& area : Scenes::FindComponents<DamagingArea>()) firstBurns |= area->x() < 1.5f;
  EXPECT_EQ(firstBurns, GetParam().firstSurvives);
}

INSTANTIATE_TEST_SUITE_P(Protocols, SpitLimit,
                         testing::Values(SpitCase{"Replace", 2, false}, SpitCase{"Ignore", 2, true},
                                         SpitCase{"None", 3, true}),
                         [](const auto& info) { return std::string(info.param.protocol); });

TEST(SteedAbilities, TheKelpieTakesItsWinterFormOnceWhenTheSnowStarts) {
  LittleWorld world;
  const Ref<Steed> kelpie = Mount(world, "Prefabs/Steeds/Kelpie");
  const Ref<SceneObject> summerSpit = kelpie->damagingAreaPrefab;
  const Ref<SceneObject> growl = Content::Load<SceneObject>("Audio/Monarch/Growl");

  Managers::Inst()->world->OnStartedSnowing();
  EXPECT_EQ(kelpie->damagingAreaPrefab, Content::Load<SceneObject>("Prefabs/Steeds/KelpieFrost"));
  EXPECT_EQ(kelpie->rearSound->object(), growl) << "It sounds its winter self";
  EXPECT_TRUE(Immobile(kelpie)) << "It is held while it changes";

  StandFor(*kelpie->rider, 2.f);
  EXPECT_FALSE(Immobile(kelpie));
  Managers::Inst()->world->OnStartedSnowing();
  StandFor(*kelpie->rider, 0.1f);
  EXPECT_FALSE(Immobile(kelpie)) << "Already in its winter form, it ignores more snow";

  Managers::Inst()->director->OnWinterEnd();
  EXPECT_EQ(kelpie->damagingAreaPrefab, summerSpit);
}

}  // namespace
