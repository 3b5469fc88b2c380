#include <optional>
#include <set>

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "economy/payable_manager.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/greed_wall.h"
#include "enemies/portals/payable_bomb_purchase.h"
#include "enemies/portals/payable_forge.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_blueprint.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/player_following_object.h"
#include "net/fixed_net_ids.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/bot.h"
#include "presentation/scenery/debris.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/persistent.h"
#include "saves/saved_record.h"
#include "scenarios/road.h"
#include "soldiers/archer.h"
#include "soldiers/formation.h"
#include "soldiers/knight.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/cave/cave_collapse_sequence.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_helper.h"
#include "world/cave/falling_cave_rock.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

using State = CliffPortalState::State;

/// The real game on the third island, whose east ends in a cliff with a cave as every island's does. The monarch cannot
/// be hurt, so that the trolls of the cave only count.
class CaveIsland {
 public:
  CaveIsland() {
    Content::Define("Biomes/Islands/OakAndBirch1", "{extends: Biomes/Islands/OakAndBirch3}");
    try {
      game.emplace(Scenario::Options{});
    } catch (const std::exception& error) {
      road.Stop(error.what());
      return;
    }
    game->monarch()->damageable->invulnerable = true;
    // Past the first lessons, whose guide lets only one thing at a time be paid for.
    game->managers()->tutorial->CompleteTutorial();
    game->managers()->payables->SetPayableBlock(false);
    game->managers()->payables->SetExclusivePayable({});
    shop = game->Nearest<PayableBombRight>(1000.f);
    assault = game->Nearest<CliffPortalState>(1000.f);
    if (assault) mouth = assault->GetComponent<BombablePortal>();
  }

  bool ok() const { return game && shop && assault && mouth; }
  State state() const { return assault->CurrentState(); }
  Ref<Bomb> bomb() const { return Managers::Inst()->caveHelper->Getbomb(Side::Right); }
  /// The trolls inside the cave, beyond its mouth.
  std::vector<Ref<Troll>> TrollsInside() const {
    std::vector<Ref<Troll>> inside = Scenes::FindComponents<Troll>();
    std::erase_if(inside, [&](Ref<Troll> troll) { return troll->x() <= mouth->x(); });
    return inside;
  }
  static void Remove(const std::vector<Ref<Troll>>& trolls) {
    for (const Ref<Troll>& troll : trolls) Destroy(troll->object());
  }

  /// Buys the bomb and takes it into the cave, the monarch with it. Workers would roll it; here it is set down at each
  /// mark in turn.
  ::testing::AssertionResult GoInside(std::string_view pictureAtTheMouth = {}) {
    game->SetCoins(30);
    if (!game->PayFor(shop))
      return ::testing::AssertionFailure()
             << "the bomb shop took no payment: can pay " << shop->CanPay(game->monarch()) << ", monarch at "
             << game->monarch()->x() << ", shop at " << shop->x() << ", selected "
             << (game->monarch()->selectedPayable == shop) << ", base " << shop->Payable::CanPay(game->monarch())
             << ", can build " << Managers::Inst()->caveHelper->GetData(Side::Right).CanBuildbomb() << ", state "
             << int(state());
    game->Run(0.2f);
    if (!bomb() || state() != State::GoingToCave) return ::testing::AssertionFailure() << "no bomb on its way";
    bomb()->setX(mouth->WaitPosition());
    if (!game->RunUntil([&] { return state() == State::CaveEntrance; }, 1.f))
      return ::testing::AssertionFailure() << "the bomb did not wait at the mouth";
    if (!pictureAtTheMouth.empty()) {
      game->Teleport(mouth->x() - 4.f);
      game->Run(2.f);
      game->Show(pictureAtTheMouth);
    }
    game->SetCoins(30);
    if (!game->PayFor(bomb()))
      return ::testing::AssertionFailure()
             << "the bomb took no payment at the mouth: can pay " << bomb()->CanPay(game->monarch()) << ", monarch at "
             << game->monarch()->x() << ", bomb at " << bomb()->x() << ", pay point " << bomb()->PlayerPayPoint()
             << ", selected " << (game->monarch()->selectedPayable == bomb()) << ", mouth at " << mouth->x()
             << ", wait at " << mouth->WaitPosition();
    if (state() != State::GoingInsideCave) return ::testing::AssertionFailure() << "paid, yet in " << int(state());
    bomb()->setX(mouth->EnterPosition() - 0.5f);
    // Straight on to the hill when no nest is left.
    if (!game->RunUntil([&] { return state() == State::TraversingCave || state() == State::FightingBoss; }, 1.f))
      return ::testing::AssertionFailure() << "the bomb did not go in";
    if (!game->RunUntil([&] { return game->monarch()->x() > mouth->x() + 8.f; }, 4.f))
      return ::testing::AssertionFailure() << "the monarch was not taken in";
    game->Run(1.5f);  // until the swirl has cleared
    return ::testing::AssertionSuccess();
  }

  Road road;
  std::optional<Scenario> game;
  Ref<PayableBombPurchase> shop;
  Ref<CliffPortalState> assault;
  Ref<BombablePortal> mouth;
};

/// Each assault begins on that island, the cliff's gate at hand.
class CaveAssault : public testing::Test {
 protected:
  void SetUp() override {
    if (!game) ROAD_ENDS(island.road);
    ASSERT_TRUE(island.ok()) << "the island has a cave, its mouth and a bomb shop";
    gate = island.assault->GetComponent<Portal>();
    gateBody = gate->GetComponent<Damageable>();
  }

  CaveIsland island;
  std::optional<Scenario>& game = island.game;
  Ref<Portal> gate;
  Ref<Damageable> gateBody;
};

TEST_F(CaveAssault, TheBombIsBoughtTakenInAndLitAndAMonarchWhoGetsOutInTimeDefeatsTheGreed) {
  const float mouth = island.mouth->x();
  EXPECT_GT(island.shop->x(), 0.f);
  EXPECT_LT(island.shop->x(), mouth) << "the shop stands outside";
  EXPECT_EQ(island.shop->currentState, PayableBombPurchase::State::Shown);
  EXPECT_EQ(game->managers()->game->currentLevelConfig->caveEscapeTimer, 25.f);

  // The realm's own gate on this side, and the cliff's beyond it.
  std::vector<Ref<Portal>> gates = Scenes::FindComponents<Portal>();
  std::erase_if(gates, [&](Ref<Portal> gate) { return gate->x() < 0.f || gate->type != Portal::Type::Regular; });
  ASSERT_EQ(gates.size(), 1u);
  game->Teleport(gates.front()->x() - 5.f);
  game->Run(3.f);
  game->Show("cave the realm's gate before the cliff");
  game->Teleport(island.shop->x() - 2.f);
  game->Run(3.f);
  game->Show("cave bomb shop and the cliff");
  ASSERT_TRUE(island.GoInside("cave the bomb at the cliff gate"));
  EXPECT_EQ(island.shop->currentState, PayableBombPurchase::State::Built);
  EXPECT_TRUE(game->managers()->caveHelper->InCave());
  EXPECT_FALSE(game->managers()->director->playing) << "the clock stands inside";
  EXPECT_TRUE(game->RunUntil([] { return !Scenes::FindComponents<FallingCaveRock>().empty(); }, 4.f))
      << "stones fall from the roof";
  game->Show("cave inside");

  // Nothing is saved in there.
  const size_t logged = island.road.entries().size();
  game->managers()->game->TriggerSave();
  game->Run(0.5f);
  const auto& entries = island.road.entries();
  EXPECT_TRUE(std::any_of(entries.begin() + std::ptrdiff_t(logged), entries.end(), [](const Log::Entry& entry) {
    return entry.message.find("CanSave is false") != std::string::npos;
  })) << "a save inside the cave is refused";

  // A nest with the monarch within 5 heaves every 2 s and sends 4 or 5 trolls each time.
  std::vector<Ref<CaveEnemySpawner>> nests = Scenes::FindComponents<CaveEnemySpawner>();
  std::ranges::sort(nests, {}, [](Ref<CaveEnemySpawner> nest) { return nest->x(); });
  ASSERT_EQ(nests.size(), 3u);
  EXPECT_GT(nests.front()->x(), mouth);
  game->Teleport(nests.front()->x() - 4.f);
  std::vector<std::pair<float, size_t>> clusters;
  for (const float start = Time::time(); Time::time() < start + 7.f; game->Frame()) {
    const std::vector<Ref<Troll>> fresh = island.TrollsInside();
    if (!fresh.empty()) clusters.emplace_back(Time::time(), fresh.size());
    CaveIsland::Remove(fresh);
  }
  ASSERT_GE(clusters.size(), 3u);
  for (size_t i = 0; i < clusters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(clusters[i].second, 4u);
    EXPECT_LE(clusters[i].second, 5u);
    if (i > 0) EXPECT_NEAR(clusters[i].first - clusters[i - 1].first, 2.f, 0.1f);
  }

  // Cut down, the last nest leaves the hill to send the greed.
  for (const Ref<CaveEnemySpawner>& nest : nests) {
    const Ref<Damageable> body = nest->GetComponent<Damageable>();
    body->ReceiveDamage(body->hitPoints(), game->monarch()->object(), DamageSource::Knight);
    game->Run(0.1f);
  }
  EXPECT_EQ(island.state(), State::FightingBoss);
  const Ref<SceneObject> wall = Scenes::FindComponent<GreedWall>()->object();
  EXPECT_GT(wall->x(), island.mouth->DetonatePosition()) << "the wall of greed stands at the back";
  game->Teleport(wall->x() - 3.5f);
  game->Run(2.f);
  game->Show("cave the wall of greed");
  CaveIsland::Remove(island.TrollsInside());
  game->Teleport(island.mouth->DetonatePosition() - 6.f);
  EXPECT_TRUE(game->RunUntil([&] { return !island.TrollsInside().empty(); }, 5.f)) << "the hill sends trolls";
  CaveIsland::Remove(island.TrollsInside());

  // At the hill the bomb waits to be lit.
  island.bomb()->setX(island.mouth->DetonatePosition() + 0.5f);
  ASSERT_TRUE(game->RunUntil([&] { return island.state() == State::WaitingForLight; }, 1.f));
  game->SetCoins(30);
  ASSERT_TRUE(game->PayFor(island.bomb()));
  ASSERT_EQ(island.state(), State::Detonating);
  const float lit = Time::time();
  game->Show("cave the bomb lit at the hill");

  // The cave falls 2 s later: 3 trolls every 0.2 s, 50 in all.
  const Ref<CaveCollapseSequence> collapse = game->Nearest<CaveCollapseSequence>(mouth + 30.f);
  ASSERT_TRUE(collapse);
  ASSERT_TRUE(game->RunUntil([&] { return !collapse->spawnedEnemies.empty(); }, 3.f));
  EXPECT_NEAR(Time::time() - lit, 2.f, 0.1f);
  EXPECT_EQ(collapse->spawnedEnemies.size(), 3u);
  game->Run(0.2f);
  EXPECT_EQ(collapse->spawnedEnemies.size(), 6u);
  game->Run(4.f);
  EXPECT_EQ(collapse->spawnedEnemies.size(), 50u);
  game->Show("cave collapsing");

  // Out of the mouth before the escape time is up, the last stretch on horseback; 2 s later the greed is defeated.
  game->Teleport(mouth + 12.f);
  ASSERT_TRUE(game->RunUntil(
      [&] {
        game->Steer(-1);
        return island.state() == State::ExitCleanly;
      },
      20.f))
      << "the monarch is at " << game->monarch()->x() << ", the mouth at " << mouth;
  game->Steer(0);
  const float out = Time::time() - island.assault->TimeInState();
  EXPECT_LT(out - lit, 25.f);
  EXPECT_LT(game->monarch()->x(), mouth) << "the monarch stands outside";
  game->Show("cave whiteout");
  ASSERT_TRUE(game->RunUntil([&] { return game->state() == GameState::GreedDefeat; }, 4.f));
  EXPECT_NEAR(Time::time() - out, 2.f, 0.1f);
  EXPECT_TRUE(collapse->spawnedEnemies.empty()) << "the collapse's trolls are gone";
  EXPECT_EQ(island.assault->GetComponent<Portal>()->state, Portal::State::Destroyed);
  EXPECT_FALSE(island.assault->GetComponent<BoxCollider>()->enabled()) << "no blow or arrow finds the fallen gate";
  ROAD_ENDS(island.road);
}

// The knights' charge is what clears the way to the cliff: the realm's own gate on this side falls to the arrows of a
// knight's band, in the open and against the waves that it sends out in its defence.
TEST_F(CaveAssault, AKnightsChargeFellsTheRealmsOwnGateBeforeTheCliff) {
  std::vector<Ref<Portal>> gates = Scenes::FindComponents<Portal>();
  std::erase_if(gates, [&](Ref<Portal> gate) { return gate->x() < 0.f || gate->type != Portal::Type::Regular; });
  ASSERT_EQ(gates.size(), 1u);
  const Ref<Damageable> realmsGate = gates.front()->GetComponent<Damageable>();
  const float at = gates.front()->x() - 14.f;
  game->Teleport(at - 3.f);
  const Ref<Knight> knight = game->Spawn("Prefabs/Characters/Knight", at)->GetComponent<Knight>();
  // The realm keeps two archers free of any band.
  for (int i = 0; i < 6; ++i) game->Spawn("Prefabs/Characters/Archer", at - 1.f);
  ASSERT_TRUE(game->RunUntil([&] { return knight->numArchers() == 4; }, 30.f))
      << knight->numArchers() << " archers at " << Managers::Inst()->director->currentTime();
  ASSERT_TRUE(game->RunUntil([&] { return knight->CanCharge(); }, 30.f));
  knight->DoCharge();
  EXPECT_TRUE(game->RunUntil([&] { return realmsGate->isDead; }, 120.f))
      << "the gate stands at " << realmsGate->hitPoints() << " with the knight at " << knight->x() << " and "
      << knight->numArchers() << " archers";
  ROAD_ENDS(island.road);
}

// The greed that come upon a bomb on its way break it, as they break a wall, rather than leaping at it for ever and
// holding the night with them.
TEST_F(CaveAssault, GreedThatComeUponTheBombOnItsWayBreakIt) {
  game->Teleport(island.shop->x() - 2.f);
  game->Run(3.f);
  game->SetCoins(30);
  ASSERT_TRUE(game->PayFor(island.shop));
  game->Run(0.5f);
  ASSERT_TRUE(island.bomb());
  const Ref<Damageable> hull = island.bomb()->GetComponent<Damageable>();
  game->Teleport(island.shop->x() - 40.f);
  for (int i = 0; i < 6; ++i) {
    const EnemyBlueprint troll{
        .type = EnemyType::TrollWeak, .trollRetreatAtDawn = false, .waveType = WaveType::Retaliation};
    troll.Instantiate({island.bomb()->x() + 4.f, Util::GroundY, 0.f});
  }
  EXPECT_TRUE(game->RunUntil([&] { return !hull || hull->isDead || !island.bomb(); }, 60.f))
      << "the bomb stands at " << hull->hitPoints();
  EXPECT_TRUE(game->RunUntil([&] { return island.state() == State::None; }, 5.f)) << int(island.state());
  ROAD_ENDS(island.road);
}

TEST_F(CaveAssault, WalkingOutBeforeTheBombIsLitCallsItOffAndASecondAssaultGetsIn) {
  const DamageSource hurtBy = gateBody->damagedBy;

  game->Teleport(island.shop->x() - 2.f);
  ASSERT_TRUE(island.GoInside());
  EXPECT_EQ(gateBody->damagedBy, DamageSource::None) << "no one fells the gate while the bomb is on its way";

  // Back at the way out for more than a second: the bomb left behind goes up on its own, which the assault passes
  // through, and the monarch is outside again.
  game->Teleport(island.mouth->x() + 1.f);
  std::vector<State> passed{island.state()};
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (passed.back() != island.state()) passed.push_back(island.state());
        return island.state() == State::None;
      },
      6.f));
  EXPECT_EQ(passed,
            (std::vector{State::TraversingCave, State::PrematureDetonation, State::ExitCavePrematurely, State::None}))
      << "out of the cave, the bomb goes up and the assault ends";
  EXPECT_FALSE(game->managers()->caveHelper->InCave());
  EXPECT_LT(game->monarch()->x(), island.mouth->x());
  EXPECT_TRUE(game->managers()->director->playing);
  EXPECT_EQ(gateBody->damagedBy, hurtBy) << "the gate can be hurt again";
  EXPECT_NE(gate->state, Portal::State::Passable);
  game->Run(2.5f);
  EXPECT_FALSE(island.bomb());
  EXPECT_EQ(island.shop->currentState, PayableBombPurchase::State::Destroyed);
  EXPECT_NE(game->state(), GameState::Loss);

  // Another bomb, and the monarch is taken in once more.
  game->Teleport(island.shop->x() - 2.f);
  ASSERT_TRUE(island.GoInside()) << "a second assault";
  EXPECT_TRUE(game->managers()->caveHelper->InCave());
  ROAD_ENDS(island.road);
}

// The nests cut down in one assault stay down: when the monarch walks out after that and comes back with another bomb,
// the cave has nothing left but its hill, and the greed there come at once.
TEST_F(CaveAssault, ASecondAssaultAfterTheNestsAreDownFightsTheGreedAtOnce) {
  game->Teleport(island.shop->x() - 2.f);
  ASSERT_TRUE(island.GoInside());
  for (const Ref<CaveEnemySpawner>& nest : Scenes::FindComponents<CaveEnemySpawner>()) {
    const Ref<Damageable> body = nest->GetComponent<Damageable>();
    body->ReceiveDamage(body->hitPoints(), game->monarch()->object(), DamageSource::Knight);
    game->Run(0.1f);
  }
  ASSERT_EQ(island.state(), State::FightingBoss);
  game->Teleport(island.mouth->x() + 1.f);
  ASSERT_TRUE(game->RunUntil([&] { return island.state() == State::None; }, 6.f)) << "the assault is called off";
  game->Run(2.5f);

  game->Teleport(island.shop->x() - 2.f);
  ASSERT_TRUE(island.GoInside()) << "a second assault";
  EXPECT_EQ(island.state(), State::FightingBoss);
  ROAD_ENDS(island.road);
}

TEST_F(CaveAssault, AFelledCliffGateLeavesNoRiftAndRebuildsItselfFromItsRubble) {
  std::vector<Ref<Debris>> rubble = Scenes::FindComponents<Debris>();
  std::erase_if(rubble, [&](Ref<Debris> chunk) { return std::abs(chunk->x() - gate->x()) > 8.f; });
  ASSERT_FALSE(rubble.empty()) << "the cliff has rock to lose";

  game->Teleport(island.mouth->x() - 5.f);
  game->Run(2.f);
  gateBody->ReceiveDamage(gateBody->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  game->Run(2.f);
  EXPECT_EQ(gate->state, Portal::State::Rebuilding);
  EXPECT_FALSE(game->Nearest<TeleporterRift>(gate->x()) &&
               std::abs(game->Nearest<TeleporterRift>(gate->x())->x() - gate->x()) < 2.f)
      << "no rift";
  const auto inPlace = [&] {
    return std::ranges::count_if(
        rubble, [](Ref<Debris> chunk) { return Vector2(chunk->localPosition()) == Vector2(chunk->originalPosition); });
  };
  EXPECT_EQ(inPlace(), 0) << "its rock has fallen";
  game->Show("cave a felled cliff gate");
  ASSERT_TRUE(game->RunUntil([&] { return inPlace() > 0; }, 15.f)) << "the rock flies back, one piece at a time";
  EXPECT_EQ(gate->state, Portal::State::Rebuilding);
  ROAD_ENDS(island.road);
}

// Its rock back in place, the gate stands again: it opens from its ruin, rather than open under the look of one.
TEST_F(CaveAssault, ARebuiltCliffGateOpensFromItsRuin) {
  gate->rebuildDays = 0.02f;  // its rock flies back within a couple of minutes
  gateBody->ReceiveDamage(gateBody->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  game->Run(2.f);
  ASSERT_EQ(gate->state, Portal::State::Rebuilding);
  const Ref<Animator> look = gate->GetComponent<Animator>();
  ASSERT_TRUE(look->GetCurrentStateInfo().IsName("Ruin"));
  ASSERT_TRUE(game->RunUntil([&] { return gate->state != Portal::State::Rebuilding; }, 300.f));
  EXPECT_EQ(gate->state, Portal::State::Open);
  game->Run(1.f);
  EXPECT_FALSE(look->GetCurrentStateInfo().IsName("Ruin"));
  game->Teleport(gate->x() - 6.f);
  game->Run(0.5f);
  game->Show("cave a rebuilt cliff gate");
  ROAD_ENDS(island.road);
}

// A gate that falls while it defends itself queues no more defence: the queue would pour out when it stood again.
TEST_F(CaveAssault, AFelledCliffGateQueuesNoDefenceForTheMonarchBesideIt) {
  game->Teleport(gate->x() - 4.f);
  // A shut gate waits up to twice its longest defence delay before its first defender comes out.
  const float firstDefender = 2 * gate->defenseSpawnDelay.max + 5.f;
  ASSERT_TRUE(game->RunUntil([&] { return !Scenes::FindComponents<Troll>().empty(); }, firstDefender))
      << "it defends itself";
  gateBody->ReceiveDamage(gateBody->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  game->Run(2.f);
  ASSERT_EQ(gate->state, Portal::State::Rebuilding);
  game->Run(gate->defenseSpawnCooldown + 2.f);
  EXPECT_TRUE(gate->spawnQueue().empty());
  ROAD_ENDS(island.road);
}

// While a felled cliff gate rebuilds itself no wave can come out of it, and the bomb still goes in: the steady player's
// knights fell it before the bomb is bought beside it.
TEST_F(CaveAssault, ABombGoesInPastAFelledCliffGateThatSendsNoWave) {
  gateBody->ReceiveDamage(gateBody->hitPoints(), game->monarch()->object(), DamageSource::Knight);
  game->Run(2.f);
  ASSERT_EQ(gate->state, Portal::State::Rebuilding);
  EXPECT_FALSE(gate->canSpawnWave());
  game->Teleport(island.shop->x() - 2.f);
  game->Run(3.f);
  ASSERT_TRUE(island.GoInside());
  EXPECT_EQ(island.state(), State::TraversingCave);
  ROAD_ENDS(island.road);
}

TEST_F(CaveAssault, TheForgesBombBelongsToTheCaveAndMarchesWithItsEscort) {
  // The forge's bomb counter alone, outside the camp, where no shop planner minds it.
  const Ref<SceneObject> forge = Content::Load<SceneObject>("Prefabs/Buildings and Interactive/ShopForge");
  const Ref<SceneObject> original = forge->FindChild("BombCounter");
  ASSERT_TRUE(original);
  const Ref<PayableForge> counter =
      Instantiate(original, {island.shop->x() - 12.f, 0.875f, 0.8f}, 0.f, game->managers()->world->gameLayer)
          ->GetComponent<PayableForge>();
  ASSERT_TRUE(counter);
  // Paid for as every payable is; what matters here is the bomb that comes of it.
  ASSERT_TRUE(counter->CanPay(game->monarch()));
  counter->Pay();
  game->Run(0.2f);

  const Ref<Bomb> bomb = island.bomb();
  ASSERT_TRUE(bomb) << "the bomb is the cave's";
  EXPECT_NEAR(bomb->x(), counter->x() + 1.2f, 0.3f);
  EXPECT_EQ(bomb->explicitSide, Side::Right);
  EXPECT_EQ(NetworkPostbox::GetNetID(bomb->object()), FixedNetIds::BombIDRight);
  EXPECT_TRUE(game->managers()->caveHelper->GetData(Side::Right).SpawnedFormation) << "with its escort";
  EXPECT_EQ(island.state(), State::GoingToCave);
  EXPECT_FALSE(island.shop->CanPay(game->monarch())) << "one bomb at a time";
  ROAD_ENDS(island.road);
}

// Its other counter beats out armour, the only armour that a realm can buy: the squire that takes it up is a knight.
TEST_F(CaveAssault, TheForgesArmourMakesASquireAKnight) {
  const Ref<SceneObject> forge = Content::Load<SceneObject>("Prefabs/Buildings and Interactive/ShopForge");
  const Ref<SceneObject> original = forge->FindChild("ArmorCounter");
  ASSERT_TRUE(original);
  const float at = game->managers()->dominion->campfirePosition + 4.f;
  const Ref<PayableForge> counter =
      Instantiate(original, {at, 0.875f, 0.8f}, 0.f, game->managers()->world->gameLayer)->GetComponent<PayableForge>();
  ASSERT_TRUE(counter);
  game->Spawn("Prefabs/Characters/Squire", at + 2.f);
  game->Run(0.5f);
  const auto knights = [] {
    return std::ranges::count_if(Managers::Inst()->dominion->knights(),
                                 [](const Ref<Knight>& knight) { return knight && !knight->needsArmor(); });
  };
  ASSERT_EQ(knights(), 0);
  ASSERT_TRUE(counter->CanPay(game->monarch())) << "with no cave to bomb as well";
  counter->Pay();
  game->Run(0.2f);
  ASSERT_EQ(std::ssize(Scenes::FindComponents<DroppableArmor>()), 1);
  EXPECT_NEAR(Scenes::FindComponent<DroppableArmor>()->x(), at - 1.2f, 0.3f) << "on the counter's side";
  ASSERT_TRUE(game->RunUntil([&] { return knights() == 1; }, 30.f)) << "the squire fetches it";
  EXPECT_TRUE(Scenes::FindComponents<DroppableArmor>().empty());
  ROAD_ENDS(island.road);
}

// A bomb that rolls up to the mouth coasts to a stop there, as a barrel does, rather than halting dead.
TEST_F(CaveAssault, ABombRollingUpToTheMouthCoastsToAStop) {
  game->Teleport(island.shop->x() - 2.f);
  game->SetCoins(30);
  ASSERT_TRUE(game->PayFor(island.shop));
  game->Run(0.2f);
  const Ref<Bomb> bomb = island.bomb();
  ASSERT_TRUE(bomb);
  const Ref<Rigidbody> body = bomb->GetComponent<Rigidbody>();
  body->setVelocity({1.5f, body->velocity().y});
  bomb->OnChangeState(Side::Right, State::GoingToCave, State::CaveEntrance);
  EXPECT_GT(body->velocity().x, 1.f) << "it rolls on at first";
  game->Run(3.f);
  EXPECT_NEAR(body->velocity().x, 0.f, 0.05f) << "and comes to a stop";
  ROAD_ENDS(island.road);
}

TEST_F(CaveAssault, AnAssaultLoadedAtTheMouthHoldsForAFrameAndResumesThereWithoutReplayingItsStart) {
  const Portal::State before = gate->state;
  const SavedRecord saved = CliffPortalStateData{State::CaveEntrance};

  island.assault->ApplyData(saved);
  EXPECT_EQ(island.state(), State::RestoreSavedState);
  EXPECT_TRUE(game->managers()->caveHelper->ShouldBlockSaving()) << "nor is it saved meanwhile";
  EXPECT_EQ(island.assault->RetrieveData().As<CliffPortalStateData>().currentState, State::CaveEntrance)
      << "a save in the meantime keeps the state it holds";
  game->Frame();
  EXPECT_EQ(island.state(), State::CaveEntrance);
  EXPECT_EQ(gate->state, before) << "the gate was not opened again for the bomb on its way";
  EXPECT_EQ(island.shop->currentState, PayableBombPurchase::State::Built);
  ROAD_ENDS(island.road);
}

TEST_F(CaveAssault, ABombDestroyedBeforeTheCaveLeavesTheGateOpenToBlowsAndTheShopReadyToSellAnother) {
  const DamageSource hurtBy = gateBody->damagedBy;
  game->Teleport(island.shop->x() - 2.f);
  game->SetCoins(30);
  ASSERT_TRUE(game->PayFor(island.shop));
  game->Run(0.2f);
  ASSERT_TRUE(island.bomb());
  EXPECT_EQ(gateBody->damagedBy, DamageSource::None);

  const Ref<Damageable> bomb = island.bomb()->GetComponent<Damageable>();
  bomb->ReceiveDamage(bomb->hitPoints(), game->monarch()->object(), DamageSource::Troll);
  game->Frame();
  EXPECT_EQ(island.state(), State::None);
  EXPECT_EQ(gateBody->damagedBy, hurtBy) << "the gate can be hurt again";
  const Ref<NetworkBigBoss> network = Scenes::FindComponent<NetworkBigBoss>();
  ASSERT_TRUE(network);
  EXPECT_TRUE(network->joinAvailable) << "and a friend may join again";
  EXPECT_EQ(island.shop->currentState, PayableBombPurchase::State::Destroyed);
  game->Run(2.5f);
  EXPECT_FALSE(island.bomb()) << "the bomb has gone up";
  game->SetCoins(30);
  EXPECT_TRUE(island.shop->CanPay(game->monarch())) << "and another can be bought";
  ROAD_ENDS(island.road);
}

// A felled cliff gate through which a bomb was to go, and that bomb broken at the mouth: the gate stands again whole,
// to be felled again. Felled once more, it goes on rebuilding when the next bomb is broken on its way.
TEST_F(CaveAssault, AFelledCliffGateStandsWholeAfterABombLostAtTheMouthAndRebuildsThroughOneLostOnItsWay) {
  const auto fell = [&] {
    gateBody->ReceiveDamage(gateBody->hitPoints(), game->monarch()->object(), DamageSource::Knight);
    game->Run(2.f);
  };
  const auto buyAndBreak = [&](bool atTheMouth) {
    game->Teleport(island.shop->x() - 2.f);
    game->SetCoins(30);
    if (!game->PayFor(island.shop)) return ::testing::AssertionFailure() << "the shop took no payment";
    game->Run(0.2f);
    if (!island.bomb()) return ::testing::AssertionFailure() << "no bomb";
    if (atTheMouth) {
      island.bomb()->setX(island.mouth->WaitPosition());
      if (!game->RunUntil([&] { return island.state() == State::CaveEntrance; }, 1.f))
        return ::testing::AssertionFailure() << "the bomb did not wait at the mouth";
      game->SetCoins(30);
      if (!game->PayFor(island.bomb()) || island.state() != State::GoingInsideCave)
        return ::testing::AssertionFailure() << "the bomb took no payment at the mouth";
    }
    const Ref<Damageable> bomb = island.bomb()->GetComponent<Damageable>();
    bomb->ReceiveDamage(bomb->hitPoints(), game->monarch()->object(), DamageSource::Troll);
    game->Frame();
    if (island.state() != State::None) return ::testing::AssertionFailure() << "the assault goes on";
    return ::testing::AssertionSuccess();
  };

  fell();
  ASSERT_EQ(gate->state, Portal::State::Rebuilding);
  ASSERT_TRUE(buyAndBreak(true));
  EXPECT_EQ(gate->state, Portal::State::Open);
  EXPECT_EQ(gateBody->hitPoints(), gateBody->initialHitPoints) << "the gate stands whole";
  fell();
  ASSERT_EQ(gate->state, Portal::State::Rebuilding) << "and falls again to its blows";

  game->Run(2.5f);  // until the broken bomb has gone up
  ASSERT_TRUE(buyAndBreak(false));
  EXPECT_EQ(gate->state, Portal::State::Rebuilding) << "not standing at once with no hit points";
  EXPECT_FALSE(gate->canSpawnWave());
  ROAD_ENDS(island.road);
}

// A bomb lost inside the cave leaves the assault going until the monarch is out, and the end of the assault clears
// away any bomb of that side that is not going up: neither the shop nor the forge's bomb counter sells one until then,
// or its coins would be lost, and the forge's would start a new assault with the monarch still inside.
TEST_F(CaveAssault, TheShopSellsNoBombUntilAnAssaultThatLostItsOwnInsideIsOver) {
  const Ref<SceneObject> original =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/ShopForge")->FindChild("BombCounter");
  ASSERT_TRUE(original);
  const Ref<PayableForge> forge =
      Instantiate(original, {island.shop->x() - 12.f, 0.875f, 0.8f}, 0.f, game->managers()->world->gameLayer)
          ->GetComponent<PayableForge>();
  ASSERT_TRUE(forge);
  game->Teleport(island.shop->x() - 2.f);
  ASSERT_TRUE(island.GoInside());
  const Ref<Damageable> bomb = island.bomb()->GetComponent<Damageable>();
  bomb->ReceiveDamage(bomb->hitPoints(), game->monarch()->object(), DamageSource::Troll);
  ASSERT_TRUE(game->RunUntil([&] { return !island.bomb(); }, 4.f)) << "the bomb goes up";
  ASSERT_EQ(island.state(), State::PrematureDetonation);
  game->SetCoins(30);
  EXPECT_FALSE(island.shop->CanPay(game->monarch())) << "while the monarch is still inside";
  EXPECT_FALSE(forge->CanPay(game->monarch())) << "nor the forge";

  game->Teleport(island.mouth->x() + 1.f);
  std::vector<State> passed{island.state()};
  std::optional<State> forgeSold;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (passed.back() != island.state()) passed.push_back(island.state());
        if (island.state() != State::None) {
          EXPECT_FALSE(island.shop->CanPay(game->monarch())) << int(island.state());
          if (!forgeSold && forge->CanPay(game->monarch())) forgeSold = island.state();
        }
        return island.state() == State::None;
      },
      6.f));
  EXPECT_EQ(passed, (std::vector{State::PrematureDetonation, State::ExitCavePrematurely, State::None}));
  EXPECT_FALSE(forgeSold) << "the forge sold one in " << int(forgeSold.value_or(State::None));
  EXPECT_TRUE(island.shop->CanPay(game->monarch())) << "and one once the monarch is out";
  EXPECT_TRUE(forge->CanPay(game->monarch())) << "at the forge as well";
  ROAD_ENDS(island.road);
}

}  // namespace

namespace {

// Skull Island ends in a cliff with a cave of the skull kind on each side, and the western one is bombed as the
// eastern one is, mirrored.
TEST(CaveAssaultOnSkullIsland, TheWesternCaveOfTheSkullKindTakesTheBombAndTheMonarchIn) {
  Road road;
  std::optional<Scenario> launched = Launch(road, {.challenge = 1});
  if (!launched) ROAD_ENDS(road);
  Scenario& game = *launched;
  game.monarch()->damageable->invulnerable = true;
  game.managers()->tutorial->CompleteTutorial();
  game.managers()->payables->SetPayableBlock(false);
  game.managers()->payables->SetExclusivePayable({});

  const float centre = game.managers()->dominion->campfirePosition;
  std::vector<Ref<CliffPortalState>> caves = Scenes::FindComponents<CliffPortalState>();
  std::ranges::sort(caves, {}, [](const Ref<CliffPortalState>& cave) { return cave->x(); });
  ASSERT_EQ(caves.size(), 2u);
  EXPECT_LT(caves[0]->x(), centre);
  EXPECT_GT(caves[1]->x(), centre);
  EXPECT_EQ(caves[0]->GetComponent<Persistent>()->templatePath(), "Prefabs/Enemies/PortalCliffSkullWest");
  EXPECT_EQ(caves[1]->GetComponent<Persistent>()->templatePath(), "Prefabs/Enemies/PortalCliffSkull");
  const Ref<CliffPortalState> assault = caves[0];
  const Ref<BombablePortal> mouth = assault->GetComponent<BombablePortal>();
  const Ref<PayableBombLeft> shop = game.Nearest<PayableBombLeft>(mouth->x());
  ASSERT_TRUE(shop);
  EXPECT_GT(shop->x(), mouth->x()) << "the shop stands outside";
  CaveHelper& caveHelper = *game.managers()->caveHelper;
  EXPECT_EQ(caveHelper.GetData(Side::Left).bombablePortal, mouth);

  game.Teleport(mouth->x() + 4.f);
  game.Run(1.f);
  game.Show("west cave gate");
  game.Teleport(shop->x() + 2.f);
  game.Run(3.f);
  game.Show("west cave bomb shop");
  game.SetCoins(30);
  ASSERT_TRUE(game.PayFor(shop));
  game.Run(0.2f);
  const Ref<Bomb> bomb = caveHelper.Getbomb(Side::Left);
  ASSERT_TRUE(bomb);
  ASSERT_EQ(assault->CurrentState(), State::GoingToCave);
  bomb->setX(mouth->WaitPosition());
  ASSERT_TRUE(game.RunUntil([&] { return assault->CurrentState() == State::CaveEntrance; }, 1.f));
  game.SetCoins(30);
  ASSERT_TRUE(game.PayFor(bomb));
  ASSERT_EQ(assault->CurrentState(), State::GoingInsideCave);
  bomb->setX(mouth->EnterPosition() + 0.5f);
  ASSERT_TRUE(game.RunUntil([&] { return assault->CurrentState() == State::TraversingCave; }, 1.f));
  // Seven to nine beyond the mouth, on this side.
  ASSERT_TRUE(game.RunUntil([&] { return game.monarch()->x() < mouth->x() - 6.5f; }, 4.f)) << "the monarch is taken in";
  EXPECT_TRUE(caveHelper.InCave());
  game.Run(1.5f);
  game.Show("west cave inside");

  std::vector<Ref<CaveEnemySpawner>> nests = Scenes::FindComponents<CaveEnemySpawner>();
  std::erase_if(nests, [&](const Ref<CaveEnemySpawner>& nest) { return nest->x() > mouth->x(); });
  EXPECT_EQ(nests.size(), 3u) << "three nests on the way in";
  ROAD_ENDS(road);
}

}  // namespace

namespace {

/// A realm that can take the bomb in: its own gate on the cliff's side already brought down, so that its workers may go
/// out to roll the bomb, and knights with their archers to cut down the nests.
void RaiseAnEscort(Scenario& game, float x) {
  for (const Ref<Portal>& gate : Scenes::FindComponents<Portal>()) {
    if (gate->type == Portal::Type::Regular && gate->x() > 0.f) Destroy(gate->object());
  }
  for (int i = 0; i < 6; ++i)
    game.Spawn("Prefabs/Characters/Knight", x - 2.f)->GetComponent<Knight>()->side = Side::Right;
  for (int i = 0; i < 12; ++i) game.Spawn("Prefabs/Characters/Archer", x - 3.f);
  for (int i = 0; i < 3; ++i) game.Spawn("Prefabs/Characters/Worker", x - 3.f);
  Managers::Inst()->dominion->ReassignWork();
}

}  // namespace

// Bought, the bomb is the steady player's to see through with the keyboard alone: ahead of it to the mouth, paid there
// and at the hill, short of each nest while the knights cut it down, and out before the cave falls.
TEST_F(CaveAssault, TheSteadyPlayerSeesABoughtBombThroughToTheGreedsDefeat) {
  game->monarch()->damageable->invulnerable = false;
  game->Teleport(island.shop->x() - 2.f);
  RaiseAnEscort(*game, island.shop->x());
  // Soldiers keep to the walls at night: the assault sets out in the morning.
  ASSERT_TRUE(game->RunUntil([] { return Managers::Inst()->director->currentTime() > 7.f; }, 300.f));
  game->SetCoins(20);
  ASSERT_TRUE(game->PayFor(island.shop));
  ASSERT_EQ(island.state(), State::GoingToCave);
  // Two knights of the cave's side lead the escort.
  const auto escorting = [] {
    return std::ranges::count_if(Scenes::FindComponents<Knight>(),
                                 [](Ref<Knight> knight) { return knight->HasFormation(); });
  };
  EXPECT_TRUE(game->RunUntil([&] { return escorting() == 2; }, 30.f)) << escorting() << " knights in the escort";

  const std::unique_ptr<Bot> player = Bot::Create("steady", 1);
  std::set<State> seen;
  for (const float start = Time::time(); Time::time() < start + 600.f;) {
    player->Act(*game);
    game->Frame();
    if (seen.insert(island.state()).second && island.state() == State::WaitingForLight)
      game->Show("cave steady lights it");
    if (game->state() == GameState::GreedDefeat || game->state() == GameState::Loss) break;
  }
  game->ReleaseKeys();
  EXPECT_EQ(game->state(), GameState::GreedDefeat) << "the cave was left in " << int(island.state());
  for (const State passed :
       {State::CaveEntrance, State::TraversingCave, State::FightingBoss, State::Detonating, State::ExitCleanly}) {
    EXPECT_TRUE(seen.contains(passed)) << int(passed);
  }
  ROAD_ENDS(island.road);
}

// The escort waits with the bomb at the mouth until the monarch rides out to pay it in, which may take the morning. The
// archers at its head stood within reach of the cliff's gate, whose blows broke their shields and felled them: in the
// frost, where a knight goes in only with archers behind round shields, the bomb waited there for a month.
TEST_F(CaveAssault, TheEscortWaitingAtTheMouthStandsOutOfTheCliffGatesReach) {
  game->Teleport(island.shop->x() - 2.f);
  RaiseAnEscort(*game, island.shop->x());
  ASSERT_TRUE(game->RunUntil([] { return Managers::Inst()->director->currentTime() > 7.f; }, 300.f));
  game->SetCoins(20);
  ASSERT_TRUE(game->PayFor(island.shop));
  game->Teleport(island.shop->x() - 20.f);
  game->Run(0.2f);
  ASSERT_TRUE(island.bomb());
  island.bomb()->setX(island.mouth->WaitPosition());
  ASSERT_TRUE(game->RunUntil([&] { return island.state() == State::CaveEntrance; }, 1.f));
  const Ref<Formation> escort = Managers::Inst()->caveHelper->GetData(Side::Right).SpawnedFormation;
  ASSERT_TRUE(escort);
  const auto archersOf = [&] {
    std::vector<Ref<Archer>> archers = Scenes::FindComponents<Archer>();
    std::erase_if(archers, [&](const Ref<Archer>& archer) { return archer->GetFormation() != escort; });
    return archers;
  };
  ASSERT_TRUE(game->RunUntil([&] { return archersOf().size() == 2u; }, 60.f)) << archersOf().size() << " archers";
  const auto blows = std::make_shared<int>(0);
  for (const Ref<Archer>& archer : archersOf()) {
    archer->GetComponent<Damageable>()->OnReceiveDamage.Subscribe(archer,
                                                                  [blows](int, Ref<SceneObject> from, DamageSource) {
                                                                    if (from && from->GetComponent<Portal>()) ++*blows;
                                                                  });
  }
  game->Run(60.f);
  EXPECT_EQ(*blows, 0) << "the gate struck the escort's archers";
  EXPECT_EQ(archersOf().size(), 2u);
  EXPECT_EQ(island.state(), State::CaveEntrance);
  ROAD_ENDS(island.road);
}

namespace {

// The living wall at the cave's back: a monarch riding at it stops at its face, and the glints in its eyes turn to him.
TEST_F(CaveAssault, TheCaveWallKeepsTheMonarchOutOfItsBodyAndWatchesHim) {
  const Ref<GreedWall> wall = game->Nearest<GreedWall>(1000.f);
  ASSERT_TRUE(wall);
  ASSERT_LT(wall->worldScale().x, 0.f) << "the east cave's wall faces west";
  game->Teleport(wall->x() - 4.f);
  game->Run(0.5f);
  float furthest = game->monarch()->x();
  for (float time = 0.f; time < 4.f; time += Time::deltaTime()) {
    game->Steer(1);
    game->Frame();
    furthest = std::max(furthest, game->monarch()->x());
  }
  game->ReleaseKeys();
  EXPECT_LT(furthest, wall->x() - 0.3f) << "not into the wall";
  EXPECT_GT(furthest, wall->x() - 1.f) << "up to its face";

  std::vector<Ref<PlayerFollowingObject>> glints = wall->GetComponentsInChildren<PlayerFollowingObject>();
  ASSERT_EQ(glints.size(), 3u);
  for (const Ref<PlayerFollowingObject>& glint : glints) {
    const float lean = glint->x() - glint->parent()->x();
    EXPECT_LT(lean, 0.f) << "towards the monarch, west of the wall";
    EXPECT_LE(std::abs(lean), glint->radius + 1e-4f);
  }
  game->Show("cave wall");
  ROAD_ENDS(island.road);
}

}  // namespace
