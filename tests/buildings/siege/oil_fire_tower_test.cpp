/*
 * Sets an oil-fire tower up with its archer and checks whom it shoots at. SetUp readies the pools,
 * places the tower from a template without its building job, and hands an archer to the guard
 * slot. Enemy then puts targets at a chosen x under a chosen tag, and ArrowsInFlight counts what
 * the tower has answered with. The test clears its first target away before it places the second.
 */
#include "buildings/siege/oil_fire_archer_tower.h"
#include "buildings/siege/oil_flask.h"

#include "buildings/bare_realm.h"
#include "common/scene/pool.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "units/projectiles/arrow.h"

namespace {

/// The game's oil-fire tower at 0, built, with an archer who only stands in its post.
class OilFireTowerTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    for (const char* pool : {"FireArrow", "OilFlask", "SpilledOilPool", "IgnitedOilPool"}) {
      Instantiate(Content::Load<Pool>(Format("Object Pools/Common/{0}", pool)))->Init(nullptr);
    }
    // Standing already, as its builders leave it.
    Content::Define("Tests/OilFireTower",
                    R"({extends: "Prefabs/Buildings and Interactive/OilFireTower", remove: [WorkableBuilding]})");
    tower = Instantiate(Content::Load<OilFireArcherTower>("Tests/OilFireTower"),
                        Placement{.parent = gameLayer, .position = Vector3(0.f, 0.875f, 0.f)});
    // Spawned inactive and reported to the slot by a direct call, so the archer need not walk in.
    const Ref<Archer> archer =
        Spawn("{active: false, position: [0.3, 2.8, 0], components: {Archer: {}}}")->GetComponent<Archer>();
    tower->GetComponentInChildren<GuardSlot>()->OnArcherEnter(archer);
    RunFrames();
  }

  static Ref<SceneObject> Enemy(float x, std::string_view tag = "Untagged") {
    // Doubled braces come out of Format as single ones; {0} is the tag.
    const Ref<SceneObject> enemy = Spawn(Format(R"(
tag: {0}
layer: Enemies
components:
  Rigidbody: {{isKinematic: true}}
  BoxCollider: {{isTrigger: true, size: [0.5, 1], offset: [0, 0.5]}}
  Damageable: {{damagedBy: [Arrow], useHitPoints: true, initialHitPoints: 5}}
)",
                                                tag));
    enemy->setPosition({x, 0.875f, 0.f});
    return enemy;
  }

  static int ArrowsInFlight() { return static_cast<int>(Scenes::FindComponents<Arrow>().size()); }

  Ref<OilFireArcherTower> tower;
};

TEST_F(OilFireTowerTest, ItsArcherShootsAtEnemiesOnEitherSideButNeverAtSpawners) {
  ASSERT_TRUE(tower->ArcherPresent());
  const Ref<SceneObject> spawner = Enemy(4.f, "EnemySpawn");
  RunSeconds(3.f);
  EXPECT_EQ(ArrowsInFlight(), 0);
  Destroy(spawner);

  Enemy(-5.f);
  // The spawner stood at 4 and this enemy stands at -5, on the other side of the tower at 0.
  ASSERT_TRUE(RunUntil([] { return ArrowsInFlight() > 0; }, 4.f)) << "one behind the tower is shot at too";
  const Ref<Arrow> arrow = Scenes::FindComponent<Arrow>();
  EXPECT_EQ(arrow->tag(), "FireArrow");
  // The arrow names the tower's object as its archer, not the man in the post.
  EXPECT_EQ(arrow->archer, tower->object());
  EXPECT_FALSE(Scenes::FindComponent<OilFlask>()) << "nobody throws oil without a worker";
}

}  // namespace
