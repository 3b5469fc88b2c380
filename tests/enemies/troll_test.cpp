#include "enemies/units/troll.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/waves/enemy_blueprint.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/rigidbody.h"
#include "support/stand_in_controller.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/fire/ignitable.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"

namespace {

/// A troll by its portal, and a coin lying in its way that it grabs and carries home.
struct TrollAndCoin {
  LittleWorld world;
  Ref<Coin> coin;
  Ref<Troll> troll;

  TrollAndCoin() {
    world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
    coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 10.f, 0.3f);
    troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 17.f);
  }

  /// Whether the troll has the coin within `seconds`.
  bool Grabs(float seconds = 20.f) const {
    return RunUntil([&] { return coin->thiefRef() == troll->object(); }, seconds);
  }
};

TEST(Troll, GrabsACoinInItsWayAndCarriesItHome) {
  const TrollAndCoin scene;
  const Ref<Coin>& coin = scene.coin;
  const Ref<Troll>& troll = scene.troll;

  ASSERT_TRUE(scene.Grabs());
  EXPECT_TRUE(coin->IsFake()) << "It is carried, not lying about";
  const float grabbedAt = troll->x();
  RunSeconds(3.f);
  EXPECT_GT(troll->x(), grabbedAt + 1.f) << "It runs back to its portal";
  EXPECT_NEAR(coin->x(), troll->x(), 1.f);
}

TEST(Troll, FelledWithLootItDropsItForAnybody) {
  const TrollAndCoin scene;
  const Ref<Coin>& coin = scene.coin;
  const Ref<Troll>& troll = scene.troll;
  ASSERT_TRUE(scene.Grabs());

  const LogCapture log;
  const Ref<Damageable> body = troll->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), troll->object(), DamageSource::Knight);
  ASSERT_TRUE(RunUntil([&] { return !coin->IsFake() && !coin->thiefRef(); }, 5.f));
  EXPECT_EQ(log.Count(" - Drop loot "), 1);
  EXPECT_FALSE(troll->loot());
}

// Switched off on its way home, as when the island is unloaded, a troll has not reached its portal: what it carries is
// not lost through the portal (a crown lost so would end the reign of an island that is going away).
TEST(Troll, SwitchedOffOnItsWayHomeItLosesNothingThroughThePortal) {
  const TrollAndCoin scene;
  const Ref<Coin>& coin = scene.coin;
  const Ref<Troll>& troll = scene.troll;
  ASSERT_TRUE(scene.Grabs());
  RunSeconds(1.f);
  ASSERT_LT(troll->x(), 19.f) << "still on its way";

  const LogCapture log;
  troll->object()->SetActive(false);
  RunSeconds(1.f);
  EXPECT_EQ(log.Count(" - Destroying loot "), 0);
  EXPECT_TRUE(coin) << "the coin is not done away with";
}

// A troll saved to go away at the next load lets what it carried fall there, once the monarch has come: the loot that
// its record names is in its hands before it leaves, and is not taken away with it.
TEST(Troll, LoadedToGoAwayItLeavesTheLootOfItsRecordBehind) {
  TrollAndCoin scene;
  scene.world.SpawnMonarch(-10.f);
  const Ref<Coin>& coin = scene.coin;
  TrollData saved;
  saved.loot = PersistentLink(coin);
  ASSERT_TRUE(saved.loot.IsNotNull());
  saved.despawnOnLoad = true;
  const Ref<Troll> loaded = scene.world.Spawn<Troll>("Prefabs/Enemies/Troll", 12.f);
  loaded->ApplyData(saved);
  RunFrames(3);
  EXPECT_FALSE(loaded->activeInHierarchy()) << "it did not go";
  ASSERT_TRUE(coin);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_FALSE(coin->IsFake()) << "the coin went with it";
  EXPECT_FALSE(coin->thiefRef());
}

// Now and then a troll stops for a breather, creeping at a crawl, and then takes up its walk again.
TEST(Troll, IdlesAtACrawlAndThenWalksOn) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 17.f);
  troll->idleChance = 1.f;
  const Ref<Mover> mover = troll->GetComponent<Mover>();

  ASSERT_TRUE(RunUntil([&] { return troll->state() == Troll::State::Idle; }, 10.f));
  EXPECT_GT(mover->Speed(), 0.f);
  EXPECT_LE(mover->Speed(), Time::deltaTime());
  ASSERT_TRUE(RunUntil([&] { return troll->state() == Troll::State::Chase; }, troll->idleTime + 1.f));
  EXPECT_EQ(mover->Speed(), troll->walkSpeed) << "it walks on at the pace of its last stretch";
}

TEST(Troll, KnocksACoinOutOfTheMonarchsPurseAndRunsOffWithIt) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Wallet> purse = world.SpawnMonarch(0.f, 5)->GetComponent<Wallet>();
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 6.f);

  ASSERT_TRUE(RunUntil([&] { return purse->coins() < 5; }, 10.f));
  EXPECT_EQ(purse->coins(), 4) << "A hit costs one coin";
  ASSERT_TRUE(RunUntil(
      [&] {
        const Ref<Coin> coin = LittleWorld::Find<Coin>();
        return coin && coin->thiefRef() == troll->object();
      },
      10.f));
  const float grabbedAt = troll->x();
  RunSeconds(2.f);
  EXPECT_GT(troll->x(), grabbedAt + 1.f) << "It runs back to its portal with the coin";
}

TEST(Troll, AToughOneHasFourHitPointsAndLosesItsMaskAtItsLast) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Troll> troll =
      EnemyBlueprint{.type = EnemyType::ToughTroll}.Instantiate({8.f, Util::GroundY, 0.f}).As<Troll>();
  ASSERT_TRUE(troll);
  RunFrames();
  const Ref<Damageable> body = troll->GetComponent<Damageable>();
  EXPECT_EQ(body->hitPoints(), 4);
  EXPECT_TRUE(troll->mask()) << "it wears a mask";

  for (const auto& [blow, masked] : {std::pair{2, true}, {1, false}}) {
    body->ReceiveDamage(blow, troll->object(), DamageSource::Knight);
    RunFrames();
    EXPECT_EQ(bool(troll->mask()), masked) << "at " << body->hitPoints();
  }
  EXPECT_EQ(body->hitPoints(), 1);
}

TEST(Troll, AToughOneRamsAWallForThree) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  world.SpawnMonarch(-8.f, 100);
  const Ref<Damageable> wall = LittleWorld::SpawnWall(24, "Troll");
  const Ref<Troll> troll =
      EnemyBlueprint{.type = EnemyType::ToughTroll}.Instantiate({8.f, Util::GroundY, 0.f}).As<Troll>();
  ASSERT_TRUE(RunUntil([&] { return wall->hitPoints() < 24; }, 30.f)) << "it is at " << troll->x();
  EXPECT_EQ(wall->hitPoints(), 24 - 3);
}

// The realm's walls hold their collider on their root, and the charge aims at the wall itself: aimed at the wall's
// parent, the island's layer about the camp, it went the wrong way from the camp's side and nowhere from a wall without
// one, and a troll leapt about before the wall for ever.
TEST(Troll, ChargesAWallWhoseRootHoldsItsCollider) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  world.SpawnMonarch(-8.f, 100);
  const Ref<Damageable> wall = Spawn(R"(
name: Wall
tag: Wall
layer: Obstacles
position: [0, 0.875, 0]
components:
  BoxCollider: {size: [0.8, 2], offset: [0, 1]}
  Damageable: {useHitPoints: true, initialHitPoints: 24, surface: Structure, damagedBy: [Troll]}
)")
                                   ->GetComponent<Damageable>();
  const Ref<Troll> troll =
      EnemyBlueprint{.type = EnemyType::TrollWeak}.Instantiate({8.f, Util::GroundY, 0.f}).As<Troll>();
  ASSERT_TRUE(RunUntil([&] { return wall->hitPoints() < 24; }, 30.f)) << "it is at " << troll->x();
}

// A troll that runs for a coin and is sent back to its pool on the way keeps no claim on it: the next troll that comes
// by turns back for it, as for any coin behind it.
TEST(Troll, TurnsBackForACoinWhoseClaimerHasLeftPlay) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  world.SpawnMonarch(-8.f, 100);
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 15.f, 0.3f);
  const Ref<Troll> gone = world.Spawn<Troll>("Prefabs/Enemies/Troll", 30.f);
  coin->enemyClaimer = gone->object();
  gone->object()->SetActive(false);

  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 12.f);
  ASSERT_TRUE(RunUntil([&] { return coin->thiefRef() == troll->object(); }, 10.f)) << "it walked on to " << troll->x();
}

// On the peer a thief that carries something keeps its carry pose whatever code comes after "Holding": a reset of the
// triggers there would clear that flag too, and the loot would hang beside it. It ends the pose when the thief lets
// its loot go, which the thief sends as its own code.
TEST(Thieves, KeepTheirCarryPoseOnThePeerWhateverCodeFollows) {
  LittleWorld world;
  const int holding = Animator::StringToHash("Holding");
  for (const char* kind : {"Prefabs/Enemies/Troll", "Prefabs/Enemies/Stealer"}) {
    const Ref<SceneObject> thief = world.Spawn(kind, 5.f);
    const Ref<IAnimReceiver> receiver = thief->GetComponent<IAnimReceiver>();
    const Ref<Animator> animator = thief->GetComponent<Animator>();
    receiver->SetAnimation(holding);
    for (const char* code : {"Charge", "Recover"}) {
      receiver->SetAnimation(Animator::StringToHash(code));
      EXPECT_TRUE(animator->GetBool(holding)) << kind << " after " << code;
    }
    receiver->SetAnimation(Animator::StringToHash("HoldingFalse"));
    EXPECT_FALSE(animator->GetBool(holding)) << kind << " has let its loot go";
  }
}

// A troll shoved and then felled before its pose has moved on (a knight's rush, a steed's or a berserker's push, and an
// arrow in the same frame) still plays its fall and goes back to its pool. Its shove, left waiting, took it out of the
// fall: it stood dead for ever, still counted among the attackers, and in a red moon's night that held the clock.
// Set alight, every kind of troll runs about in its own looks and would die with a cry of the fire; the fire put out,
// it takes its own looks and cry again.
TEST(Troll, SetAlightItRunsAboutInItsOwnLooksUntilItIsPutOut) {
  LittleWorld world;
  for (const char* kind : {"Troll", "TrollTough", "TrollPeasant"}) {
    const Ref<SceneObject> troll = world.Spawn(Format("Prefabs/Enemies/{0}", kind), 5.f);
    const Ref<Damageable> body = troll->GetComponent<Damageable>();
    const Ref<Animator> animator = troll->GetComponent<Animator>();
    const Ref<AnimatorController> own = animator->controller();
    const Ref<AudioEmitter> cry = body->deathSound;
    body->ApplyDelayedDamage(5.f, 0.f, 1, 3, nullptr, DamageSource::Fire, true);
    ASSERT_TRUE(animator->controller()) << kind;
    EXPECT_EQ(animator->controller()->baseController, own) << kind << " burns in another troll's looks";
    EXPECT_NE(body->deathSound, cry) << kind;
    troll->GetComponent<Ignitable>()->Extinguish();
    EXPECT_EQ(animator->controller(), own) << kind;
    EXPECT_EQ(body->deathSound, cry) << kind;
  }
}

TEST(Troll, ShovedAndFelledInOneFrameItStillFallsAndGoesBackToItsPool) {
  LittleWorld world;
  world.SpawnMonarch(-8.f, 100);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 12.f);
  RunSeconds(1.f);
  troll->OnPush({1.f, 1.f});
  const Ref<Damageable> body = troll->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), nullptr, DamageSource::Arrow);
  RunSeconds(0.1f);
  EXPECT_TRUE(troll->GetComponent<Animator>()->GetCurrentStateInfo().IsName("Dying"));
  RunSeconds(2.f);
  EXPECT_FALSE(troll->activeInHierarchy()) << "it is back in its pool";
  EXPECT_FALSE(Managers::Inst()->enemies->AllEnemies().contains(troll)) << "and no longer among the attackers";
}

// A crown thief that pounces at a crowned monarch from two paces away meets him after its pounce has counted as landed.
// It strikes him all the same. It flew through him unharmed, and back through him from the far side, for as long as he
// stood still, and so a boss night's thief held the clock for ever.
TEST(CrownStealer, PouncingAtAStillMonarchFromTwoPacesItKnocksOffHisCrown) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(-1.3f, 0);
  world.Spawn<CrownStealer>("Prefabs/Enemies/Stealer", -3.f);
  EXPECT_TRUE(RunUntil([&] { return !monarch->hasCrown; }, 30.f)) << "the crown is knocked off";
}

// A crown thief that a monarch steers comes down from a leap when the leap is spent, not when its feet first touch: one
// that lands on a ledge before then slides on at its speed, where a charge that lands is slowed.
TEST(CrownStealer, SteeredItLandsWhenItsLeapIsSpentAndNotAtTheFirstTouch) {
  LittleWorld world;
  const Ref<CrownStealer> stealer = world.Spawn<CrownStealer>("Prefabs/Enemies/Stealer", 0.f);
  const Ref<Rigidbody> body = stealer->GetComponent<Rigidbody>();
  Spawn(
      "{tag: Ground, layer: Ground, position: [1, 0.875, 0], components: {BoxCollider: {size: [6, 0.2], offset: [3, "
      "0.1]}}}");
  RunSeconds(0.5f);
  stealer->AssumeControl(0, Spawn("{}")->AddComponent<StandInController>());
  RunFrames(2);
  stealer->UpdateActionState(1, false, false, false, false);
  stealer->UpdatePayState(true, true, false);
  stealer->UpdatePayState(false, false, false);
  ASSERT_TRUE(RunUntil([&] { return body->velocity().y > 1.f; }, 0.2f)) << "it leaps";
  ASSERT_TRUE(RunUntil([&] { return body->velocity().y < 0.f; }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return body->velocity().y >= 0.f; }, 0.5f)) << "and comes down on the ledge";
  EXPECT_GT(stealer->y(), 1.f);
  float slowest = body->velocity().x;
  for (int frame = 0; frame < 3; ++frame, RunFrames(1)) slowest = std::min(slowest, body->velocity().x);
  EXPECT_GT(slowest, 3.f) << "at the speed of its leap";
}

}  // namespace
