/*
 * Follows oil from the flask that spills it to its end, either fading unlit or burning. SetUp
 * readies the pools the oil and flask come from, and Spill lays a pool of oil at a given x. The
 * fading and fire tests let game time run and check the state between steps, while the flask test
 * calls the trigger handler itself.
 */
#include "buildings/bare_realm.h"
#include "buildings/siege/oil_flask.h"
#include "buildings/siege/spilled_oil_pool.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "presentation/sprites/sprite_renderer_fx.h"

namespace {

/// Spilled oil from its own templates and pools.
class SpilledOilTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    for (const char* pool :
         {"Object Pools/Common/SpilledOilPool", "Object Pools/Common/IgnitedOilPool", "Object Pools/Common/OilFlask"}) {
      Instantiate(Content::Load<Pool>(pool))->Init(nullptr);
    }
  }

  static Ref<SpilledOilPool> Spill(float x) {
    return Pool::SpawnGO(Content::Load<SceneObject>("Prefabs/Objects/SpilledOilPool"), {x, 0.7f, -0.5f})
        ->GetComponent<SpilledOilPool>();
  }
};

TEST_F(SpilledOilTest, AnUnlitPoolStartsToFadeAfterTenSeconds) {
  const Ref<SpilledOilPool> oil = Spill(0.f);
  const Ref<SpriteRendererFX> look = oil->GetComponent<SpriteRendererFX>();
  // The checks fall at 9.9, 10.5 and 11.1 seconds: still opaque, half faded, then switched off.
  RunSeconds(9.9f);
  EXPECT_FLOAT_EQ(look->alpha(), 1.f);
  RunSeconds(0.6f);
  EXPECT_LT(look->alpha(), 1.f);
  EXPECT_GT(look->alpha(), 0.f);
  RunSeconds(0.6f);
  EXPECT_FALSE(oil->activeInHierarchy()) << "gone a second after it began to fade";
}

TEST_F(SpilledOilTest, AFireArrowLightsOnePoolAndTheFireRunsAlongTheRow) {
  const Ref<SpilledOilPool> first = Spill(0.f);
  const Ref<SpilledOilPool> second = Spill(0.9f);
  const Ref<SpilledOilPool> third = Spill(1.8f);
  // The row has gaps of 0.9, but this pool lies 4.2 from the third, out of the fire's reach.
  const Ref<SpilledOilPool> apart = Spill(6.f);
  RunFrames();
  Spawn(
      "{tag: FireArrow, layer: Projectiles, position: [0, 0.75, -0.5], components: {Rigidbody: {isKinematic: true}, "
      "BoxCollider: {isTrigger: true, size: [0.3, 0.1]}}}");
  RunFrames(2);
  EXPECT_TRUE(first->isIgnited());
  // Checked after two frames, while the arrow's own hit can still be told from the fire's spread.
  EXPECT_FALSE(second->isIgnited());
  ASSERT_TRUE(RunUntil([&] { return second->isIgnited(); }, 1.1f)) << "lit by its burning neighbour at its next look";
  ASSERT_TRUE(RunUntil([&] { return third->isIgnited(); }, 1.1f));
  RunSeconds(3.f);
  EXPECT_FALSE(apart->isIgnited());
}

}  // namespace

namespace {

TEST_F(SpilledOilTest, AFlaskBreaksOnceAndOnlyOnTheGround) {
  const Ref<OilFlask> flask = Pool::Spawn(Content::Load<OilFlask>("Prefabs/Objects/OilFlask"), {0.f, 3.f, 0.f});
  flask->Launch({1.f, 0.f}, Spawn("{name: Thrower}"));
  // Neither collider is where the flask is; each is handed to the handler directly, and they
  // differ in the Ground tag.
  const Ref<Collider> wall = Spawn("{components: {BoxCollider: {size: [1, 1]}}}")->GetComponent<Collider>();
  const Ref<Collider> ground =
      Spawn("{tag: Ground, components: {BoxCollider: {size: [10, 1]}}}")->GetComponent<Collider>();

  flask->OnTriggerEnter(wall);
  EXPECT_FALSE(Scenes::FindComponent<SpilledOilPool>()) << "it flies on past anything else";
  flask->OnTriggerEnter(ground);
  // The second touch comes with no frame run between, so the flask itself must remember that it
  // has broken.
  flask->OnTriggerEnter(ground);
  const auto pools = Scenes::FindComponents<SpilledOilPool>();
  ASSERT_EQ(pools.size(), 1u);
  // The oil lies at ground height although the flask broke at height 3.
  EXPECT_FLOAT_EQ(pools[0]->y(), 0.7f);
}

}  // namespace
