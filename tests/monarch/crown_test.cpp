#include "monarch/crown.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "economy/hermits/hermit.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/network_postbox.h"
#include "realm/dominion.h"
#include "saves/global_save_data.h"
#include "saves/persistent_link.h"
#include "units/damageable.h"
#include "units/droppables/droppable.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_rank.h"

namespace {

TEST(Crown, FliesInSlowMotionThenHoversWhereItLands) {
  LittleWorld world;
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  RunSeconds(0.3f);
  EXPECT_LT(Time::timeScale(), 1.f) << "It flies in slow motion";

  ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 1.f; }, 10.f)) << "Meeting the ground ends the slow motion";
  RunSeconds(3.f);
  float lowest = 10.f, highest = 0.f;
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames();
    lowest = std::min(lowest, crown->y());
    highest = std::max(highest, crown->y());
  }
  EXPECT_GE(lowest, 1.3f - 0.01f);
  EXPECT_LE(highest, 1.5f + 0.01f);
  EXPECT_GT(highest - lowest, 0.1f) << "It bobs";
}

// The game that opens to a co-op partner hands every mirrored body back to its own physics, which lets a hovering
// crown fall: it hovers again where it lands, where it can still be seen and taken.
TEST(Crown, OneShakenOutOfItsHoverHoversAgain) {
  LittleWorld world;
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 1.f; }, 10.f));
  RunSeconds(3.f);
  ASSERT_GE(crown->y(), 1.3f - 0.01f);

  NetworkPostbox::AlterAuthState(true);
  RunSeconds(5.f);
  float lowest = 10.f, highest = 0.f;
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames();
    lowest = std::min(lowest, crown->y());
    highest = std::max(highest, crown->y());
  }
  EXPECT_GE(lowest, 1.3f - 0.01f) << "it lies on the ground";
  EXPECT_GT(highest - lowest, 0.1f) << "it does not bob";
}

// A crown sent back to its pool while it rises into its hover, or while it bobs, comes out of the pool as a new one:
// nothing of the old rise pulls it back down, and it hovers where it next lands.
class PooledCrown : public testing::TestWithParam<float> {};

TEST_P(PooledCrown, FallsFromWhereItIsPutAndHoversAgain) {
  LittleWorld world;
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  ASSERT_TRUE(RunUntil([&] { return crown->collider->enabled(); }, 10.f)) << "it never landed";
  RunSeconds(GetParam());
  const Ref<SceneObject> pooled = crown->object();
  Pool::Despawn(pooled);
  RunFrames();
  ASSERT_EQ(world.Spawn("Prefabs/Monarch/Crown", 10.f, 4.f), pooled) << "the pool made a new one";
  RunFrames(2);
  EXPECT_GT(crown->y(), 4.f) << "it was pulled down";

  RunSeconds(8.f);
  float lowest = 10.f, highest = 0.f;
  for (int frame = 0; frame < 300; ++frame) {
    RunFrames();
    lowest = std::min(lowest, crown->y());
    highest = std::max(highest, crown->y());
  }
  EXPECT_GE(lowest, 1.3f - 0.01f) << "it lies on the ground";
  EXPECT_GT(highest - lowest, 0.1f) << "it does not bob";
}

INSTANTIATE_TEST_SUITE_P(Crown, PooledCrown, testing::Values(1.1f, 3.f), [](const testing::TestParamInfo<float>& info) {
  return info.param < 2.f ? "WhileRising" : "WhileBobbing";
});

TEST(Crown, ATrollKnocksItOffAPennilessMonarchAndATouchPutsItBack) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 6.f);
  const Ref<RiderCrown> worn = monarch->GetComponentInChildren<Rider>()->activeCrown;
  ASSERT_TRUE(worn);

  ASSERT_TRUE(RunUntil([&] { return !monarch->hasCrown; }, 10.f));
  Destroy(troll->object());  // so that it does not carry the crown off
  const Ref<Crown> crown = Managers::Inst()->dominion->GetNearestDroppedCrown(monarch->x());
  ASSERT_TRUE(crown) << "The crown flies off";
  EXPECT_NEAR(crown->y(), worn->y(), 0.15f) << "from where it was worn";
  EXPECT_GT(crown->y(), monarch->y()) << "from the monarch's head";

  // It settles into its hover; then the monarch rides up and touches it, and it goes back to the head at once.
  ASSERT_TRUE(RunUntil([&] { return crown->collider->enabled(); }, 10.f)) << "it never came to rest";
  RunSeconds(1.5f);
  monarch->setX(crown->x());
  const Ref<SceneObject> lyingIn = crown->object()->parent();
  float touchedFor = 0.f;
  for (; crown->object()->parent() == lyingIn && touchedFor < 2.f; touchedFor += Time::deltaTime()) RunFrames();
  EXPECT_LE(touchedFor, 0.2f + 3.f / 60.f) << "It flies back onto the head in 0.2 s";
  EXPECT_NEAR(crown->y(), worn->y(), 0.01f) << "where the worn crown sits";
  EXPECT_TRUE(RunUntil([&] { return monarch->hasCrown; }, 2.f)) << "and is worn once its glow has faded";
}

// A crown in flight cannot be touched, whichever way it took to the air: no troll snatches it, and no monarch catches
// it back, before it has landed and hovers. Its trigger opens on its first touch of the ground.
struct FlightCase {
  const char* name;
  Ref<Crown> (*sendFlying)(LittleWorld& world);
};

Ref<Crown> KnockedOffAHead(LittleWorld& world) {
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  RunFrames();
  monarch->LoseCrown(Vector2(2.f, 5.f), false, false);
  monarch->setX(-30.f);  // out of its way
  return Managers::Inst()->dominion->droppedP1Crown;
}

/// A troll takes the crown, and lets it fall after so many seconds: once it is on the troll's head, or on its way up.
Ref<Crown> LetFallByATroll(LittleWorld& world, float seconds) {
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 30.f);
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 1.f);
  if (!RunUntil([&] { return crown->collider->enabled(); }, 10.f)) return nullptr;
  RunSeconds(2.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", crown->x());
  RunFrames();
  troll->PickupLoot(crown->droppable);
  RunSeconds(seconds);
  if (!crown->object()->IsChildOf(troll->object())) return nullptr;
  troll->DropLoot();
  return crown;
}

// As the puzzle of the force field lets a saved crown fall where it was held.
Ref<Crown> LoadedInTheAir(LittleWorld& world) {
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  crown->droppable->Drop(Vector2(0.f), PickUpPolicy::Nobody);
  return crown;
}

class ACrownInFlight : public testing::TestWithParam<FlightCase> {};

TEST_P(ACrownInFlight, CanBeTouchedOnlyOnceItHasLanded) {
  LittleWorld world;
  const Ref<Crown> crown = GetParam().sendFlying(world);
  ASSERT_TRUE(crown);
  float highest = crown->y();
  int framesInFlight = 0;
  // Lying on the ground its centre stands at 1; it hovers from 1.3.
  for (; crown->y() > Util::GroundY + 0.175f && framesInFlight < 2000; ++framesInFlight) {
    ASSERT_FALSE(crown->collider->enabled()) << "touchable in the air at " << crown->y();
    highest = std::max(highest, crown->y());
    RunFrames();
  }
  ASSERT_LT(framesInFlight, 2000) << "it never landed";
  EXPECT_GT(highest, Util::GroundY + 0.5f) << "it never flew";
  EXPECT_TRUE(RunUntil([&] { return crown->collider->enabled(); }, 0.5f)) << "its landing did not open it";
  EXPECT_FALSE(crown->GetComponentInParent<Thief>()) << "it lies on the island, and goes nowhere with a thief";
}

INSTANTIATE_TEST_SUITE_P(Crown, ACrownInFlight,
                         testing::Values(FlightCase{"KnockedOffAHead", &KnockedOffAHead},
                                         FlightCase{"LetFallByATroll",
                                                    [](LittleWorld& world) { return LetFallByATroll(world, 0.5f); }},
                                         FlightCase{"LetFallByATrollOnItsWayUp",
                                                    [](LittleWorld& world) { return LetFallByATroll(world, 0.05f); }},
                                         FlightCase{"LoadedInTheAir", &LoadedInTheAir}),
                         [](const auto& info) { return std::string(info.param.name); });

// A monarch who faces left gets his crown back the right way round: it takes the scale of the head before it is put on.
TEST(Crown, AMonarchFacingLeftGetsItBackUnmirrored) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  RunFrames();
  monarch->LoseCrown(Vector2(3.f, 3.f), false, false);
  const Ref<Crown> crown = Managers::Inst()->dominion->droppedP1Crown;
  ASSERT_TRUE(crown);
  const Ref<SceneObject> head = monarch->crownSprite()->object();
  ASSERT_TRUE(RunUntil([&] { return crown->collider->enabled(); }, 10.f));
  RunSeconds(1.5f);

  monarch->setX(crown->x());
  monarch->setLocalScale({-1.f, 1.f, 1.f});
  ASSERT_TRUE(RunUntil([&] { return crown->object()->parent() == head; }, 2.f)) << "it never went back on";
  ASSERT_LT(head->worldScale().x, 0.f) << "the monarch does not face left";
  EXPECT_EQ(crown->worldScale(), Vector3(1.f)) << "it came back mirrored";
}

// A troll beaten down to no hit points that still carries the crown to its gate lets it fall there, where the monarch
// can fetch it: it is not lost to a fallen thief, and it does not vanish with it.
TEST(Crown, ATrollWithNoHitPointsLeftLetsItFallAtItsGate) {
  LittleWorld world;
  const Ref<Portal> gate = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 6.f);
  ASSERT_TRUE(RunUntil([&] { return !monarch->hasCrown; }, 10.f));
  monarch->setX(-30.f);  // out of reach, so that the troll makes for its gate with the crown
  const Ref<Crown> crown = Managers::Inst()->dominion->GetNearestDroppedCrown(monarch->x());
  ASSERT_TRUE(crown);
  ASSERT_TRUE(RunUntil([&] { return crown->parent() && crown->object()->IsChildOf(troll->object()); }, 20.f))
      << "the troll takes it";
  troll->GetComponent<Damageable>()->setHitPoints(0);
  ASSERT_TRUE(RunUntil([&] { return !crown->object()->IsChildOf(troll->object()); }, 60.f));
  EXPECT_TRUE(crown->activeInHierarchy()) << "it went into the gate with the troll";
  EXPECT_NEAR(crown->x(), gate->x(), 4.f) << "it falls at the gate";
}

struct HitCase {
  const char* name;
  int coins;
  bool withPassenger;
  DamageSource source;
  int coinsLeft;
  bool keepsPassenger, keepsCrown;
};

class AHit : public testing::TestWithParam<HitCase> {};

// A hit costs the passenger, else a coin, else the crown; a crown stealer takes the crown whatever there is.
TEST_P(AHit, CostsThePassengerElseACoinElseTheCrown) {
  const HitCase& hit = GetParam();
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f, hit.coins);
  if (hit.withPassenger) monarch->PickUpPassenger(world.Spawn<Hermit>("Prefabs/Characters/HermitHorse", 0.f), false);
  RunFrames();

  monarch->GetComponent<Damageable>()->ReceiveDamage(1, nullptr, hit.source);
  RunFrames();
  EXPECT_EQ(monarch->GetComponent<Wallet>()->coins(), hit.coinsLeft);
  EXPECT_EQ(bool(monarch->passenger), hit.keepsPassenger);
  EXPECT_EQ(monarch->hasCrown, hit.keepsCrown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AHit,
                         testing::Values(HitCase{"Passenger", 5, true, DamageSource::Troll, 5, false, true},
                                         HitCase{"Coin", 5, false, DamageSource::Troll, 4, false, true},
                                         HitCase{"Crown", 0, false, DamageSource::Troll, 0, false, false},
                                         HitCase{"Stealer", 5, true, DamageSource::Stealer, 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crown taken off the island during its slow flight leaves the world at full speed.
TEST(Crown, OneTakenAwayInItsSlowFlightLeavesTheWorldAtFullSpeed) {
  LittleWorld world;
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  RunSeconds(0.3f);
  ASSERT_LT(Time::timeScale(), 1.f);
  Pool::Despawn(crown->object());
  RunFrames(2);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// A crown flying to a head that is gone on the way stays where it was, and nothing fails.
TEST(Crown, OneFlyingToAHeadThatGoesStaysWhereItWas) {
  LittleWorld world;
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 1.f; }, 10.f));
  RunSeconds(2.f);
  const Ref<SceneObject> head = Spawn("{}");
  head->setPosition({5.f, 3.f, 0.f});
  crown->MoveToHead(head, Vector3(0.f), false);
  RunFrames(2);
  Destroy(head);
  RunFrames(2);
  const Vector3 where = crown->position();
  RunSeconds(0.5f);
  EXPECT_EQ(crown->position(), where);
}

// In a game for two a monarch without his crown is open to harm while the other still wears his, and only then: once
// neither wears one both are safe, and the first to be crowned again leaves the other open to harm once more.
TEST(Crown, ACrownlessMonarchIsOpenToHarmOnlyWhileTheOtherIsCrowned) {
  LittleWorld world;
  const Ref<Player> one = world.SpawnMonarch(0.f);
  const Ref<Player> two = world.Spawn<Player>("Prefabs/Monarch/Monarch", 3.f);
  two->Ride(world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 3.f), false, false);
  Managers::Inst()->dominion->playerTwo = two;
  struct TwoOnOneDevice {
    TwoOnOneDevice() { Managers::COOP_ENABLED = true; }
    ~TwoOnOneDevice() { Managers::COOP_ENABLED = false; }
  } coop;
  RunFrames();
  two->ApplyData(PlayerIslandData{{}, false, 1});
  const auto open = [](const Ref<Player>& monarch) { return !monarch->damageable->invulnerable; };

  one->LoseCrown(Vector2(0.f), true, false);
  EXPECT_TRUE(open(one)) << "while the other wears his crown";
  two->LoseCrown(Vector2(0.f), true, false);
  EXPECT_FALSE(open(two));
  EXPECT_FALSE(open(one)) << "once neither wears one";
  two->ApplyData(PlayerIslandData{{}, false, 1});
  EXPECT_TRUE(open(two));
  EXPECT_TRUE(open(one)) << "once the other wears his again";
}

// A crown entered in the table of calls a second time says so and stays as it is; one loaded with a link to a monarch
// who is not there has no owner.
TEST(Crown, RefusesASecondEntryOfItsCallsAndLoadsWithoutAMissingOwner) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Crown> crown = world.Spawn<Crown>("Prefabs/Monarch/Crown", 0.f, 2.f);
  RunFrames();
  ASSERT_TRUE(crown->parentHeaderRef) << "the crown has no table of calls";
  const LogCapture log;
  EXPECT_FALSE(crown->BeginRegisteringRPCs(crown->parentHeaderRef));
  EXPECT_TRUE(log.Contains("Attempted to re-register an already registered RPC component 'Crown'!"));

  crown->owningPlayer = monarch;
  crown->ApplyData(CrownSaveData{});
  EXPECT_FALSE(crown->owningPlayer);
}

// A monarch loaded crownless wears no crown and cannot be hurt, alone on his island.
TEST(Crown, AMonarchLoadedCrownlessWearsNone) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  RunFrames();
  monarch->ApplyData(PlayerIslandData{{}, true, 0});
  EXPECT_FALSE(monarch->hasCrown);
  EXPECT_FALSE(monarch->crownSprite()->enabled());
  EXPECT_TRUE(monarch->GetComponent<Damageable>()->invulnerable);
}

/// Every challenge's best single-player rank, as the global save keeps them, for as long as it lives.
struct BestRanks {
  explicit BestRanks(ChallengeRank rank, int count = ChallengeData::TotalChallengeTypes()) {
    for (int id = 1; id <= count; ++id) GlobalSaveData::loaded()->challengeRanks.push_back({id, rank, {}, {}});
  }
  ~BestRanks() { GlobalSaveData::loaded()->challengeRanks.clear(); }
};

// The cursed crown is earned by winning every challenge at the cursed rank, and only the first monarch wears it. The
// list of cursed challenges completed does not earn it, nor do ranks below cursed, nor too few of them.
TEST(Crown, TheCursedCrownIsWornOnceEveryChallengeIsWonAtTheCursedRank) {
  struct Case {
    ChallengeRank rank;
    int challenges;
    int playerId;
    CrownType worn;
  };
  const int all = ChallengeData::TotalChallengeTypes();
  for (const auto& [rank, challenges, playerId, worn] :
       {Case{ChallengeRank::Cursed, all, 0, CrownType::Cursed}, Case{ChallengeRank::Cursed, all, 1, CrownType::Regular},
        Case{ChallengeRank::Cursed, all - 1, 0, CrownType::Regular},
        Case{ChallengeRank::Gold, all, 0, CrownType::Regular}}) {
    LittleWorld world;
    const Ref<Player> monarch = world.SpawnMonarch(0.f);
    monarch->playerId = playerId;
    RunFrames();
    std::vector<int>& completed = GlobalSaveData::loaded()->cursedChallengesCompleted;
    for (int type = 0; type < all; ++type) completed.push_back(type);
    const BestRanks ranks(rank, challenges);
    monarch->SetupPlayerModel();
    EXPECT_EQ(monarch->GetComponentInChildren<Rider>()->activeCrown->type, worn)
        << "rank " << int(rank) << ", " << challenges << " challenges, player " << playerId;
    completed.clear();
  }
}

// Given the cursed crown, a monarch who loses it wears no crown at all.
TEST(Crown, AMonarchOfTheCursedCrownWhoLosesItWearsNone) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  RunFrames();
  const BestRanks ranks(ChallengeRank::Cursed);
  monarch->SetupPlayerModel();  // the look rebuilt once the crown's type has changed
  RunFrames();
  const Ref<Rider> figure = monarch->GetComponentInChildren<Rider>();
  ASSERT_EQ(figure->activeCrown->type, CrownType::Cursed);
  monarch->LoseCrown(Vector2(1.f, 1.f), true, false);
  for (const Ref<RiderCrown>& crown : figure->allCrowns)
    EXPECT_FALSE(crown->activeInHierarchy() && crown->GetComponent<SpriteRenderer>()->enabled()) << int(crown->type);
}

// A figure asked for a crown it lacks shows its regular one as it was asked to: hidden for a crownless monarch.
TEST(Crown, AFigureWithoutTheCrownAskedForFallsBackToItsRegularOneAsAsked) {
  LittleWorld world;
  const Ref<Rider> figure = Spawn(R"(
components: {Rider: {riderModel: King, allCrowns: [./Crown]}}
children: [{name: Crown, components: {SpriteRenderer: {}, RiderCrown: {type: Regular}}}])")
                                ->GetComponent<Rider>();
  figure->SetCrown(CrownType::Cursed, nullptr, nullptr, false);
  ASSERT_TRUE(figure->activeCrown);
  EXPECT_EQ(figure->activeCrown->type, CrownType::Regular);
  EXPECT_FALSE(figure->activeCrown->GetComponent<SpriteRenderer>()->enabled());

  // One already wearing its regular crown keeps it in sight.
  const Ref<Rider> crowned = Spawn(R"(
components: {Rider: {riderModel: King, allCrowns: [./Crown], activeCrown: ./Crown}}
children: [{name: Crown, components: {SpriteRenderer: {}, RiderCrown: {type: Regular}}}])")
                                 ->GetComponent<Rider>();
  crowned->SetCrown(CrownType::Cursed, nullptr, nullptr, true);
  ASSERT_TRUE(crowned->activeCrown);
  EXPECT_EQ(crowned->activeCrown->type, CrownType::Regular);
  EXPECT_TRUE(crowned->activeCrown->activeInHierarchy());
  EXPECT_TRUE(crowned->activeCrown->GetComponent<SpriteRenderer>()->enabled());

  const Ref<Rider> bare = Spawn("{components: {Rider: {riderModel: King}}}")->GetComponent<Rider>();
  bare->SetCrown(CrownType::Regular, nullptr, nullptr, true);
  EXPECT_FALSE(bare->activeCrown) << "and one with no crown at all gives up";
}

}  // namespace

namespace {

// A monarch's record is applied before the campaign gives him his steed: the passenger it names waits, and climbs
// aboard when the monarch rides.
TEST(Crown, AMonarchLoadedBeforeHisSteedTakesHisPassengerAboardOnceHeRides) {
  LittleWorld world;
  const Ref<Player> monarch = world.Spawn<Player>("Prefabs/Monarch/Monarch", 0.f);
  ASSERT_FALSE(monarch->steed());
  const Ref<Hermit> baker = world.Spawn<Hermit>("Prefabs/Characters/HermitBaker", 2.f);
  monarch->ApplyData(PlayerIslandData{PersistentLink(baker), false, 0});
  EXPECT_FALSE(monarch->passenger);
  monarch->Ride(world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 0.f), false, false);
  EXPECT_EQ(monarch->passenger, baker);
}

}  // namespace
