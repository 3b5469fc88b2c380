/*
 * Checks a wall's life: when it counts as intact, when workers may mend it, and what it leaves
 * when it falls or is replaced. SpawnWall gives a finished wall of known strength, and the fixture
 * makes the realm safe first, since mending depends on that. Damage goes in through Damageable,
 * and the results are read from the wall, from the dominion's roll of walls and from the wrecks in
 * the scene. A last test covers the wreck marker's saved state.
 */
#include "buildings/construction/workable_building.h"
#include "buildings/ship/wreck_placeholder.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "economy/statues/deity.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "support/realm_fixture.h"
#include "units/damageable.h"

namespace {

/// A finished wall of 100 hit points.
Ref<Wall> SpawnWall(float x = 5.f) {
  const Ref<SceneObject> wall = Spawn(Format(R"(
extends: "Prefabs/Buildings and Interactive/Wall1"
position: [{0}, 0.875, 0]
components: {{Damageable: {{initialHitPoints: 100}}}}
)",
                                             x));
  // The record completes the construction. Without it the wall stays a building site, which is not
  // intact even when unhurt.
  wall->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
  RunFrames(2);
  return wall->GetComponent<Wall>();
}

Dominion& Realm() { return *Managers::Inst()->dominion; }

class AWall : public RealmTest {
 protected:
  void SetUp() override {
    RealmTest::SetUp();
    Realm().BecomeSafe();
  }
};

TEST_F(AWall, IsIntactDownToThreeQuartersOfItsHitPoints) {
  const Ref<Wall> wall = SpawnWall();
  const Ref<Damageable> damageable = wall->GetComponent<Damageable>();
  EXPECT_TRUE(Realm().walls().contains(wall));
  // 100 less 25 leaves 75, exactly three quarters and still intact; one more point makes 74 and is
  // too low.
  damageable->ReceiveDamage(25, nullptr, DamageSource::Troll);
  EXPECT_TRUE(wall->isIntact());
  damageable->ReceiveDamage(1, nullptr, DamageSource::Troll);
  EXPECT_FALSE(wall->isIntact());
}

TEST_F(AWall, UnderConstructionIsNeverIntact) {
  const Ref<SceneObject> site = Spawn(R"(extends: "Prefabs/Buildings and Interactive/Wall1")");
  RunFrames(2);
  EXPECT_FALSE(site->GetComponent<Wall>()->isIntact());
}

TEST_F(AWall, HurtByNightIsMendedOnceTheRealmIsSafe) {
  const Ref<Wall> wall = SpawnWall();
  const Ref<Damageable> damageable = wall->GetComponent<Damageable>();
  Realm().BecomeUnsafe();
  damageable->ReceiveDamage(10, nullptr, DamageSource::Troll);
  EXPECT_FALSE(Realm().CheckWork(wall)) << "by night the workers stay in";

  Realm().BecomeSafe();
  ASSERT_TRUE(Realm().CheckWork(wall));
  EXPECT_EQ(wall->GetMaxActors(), 2);
  // Ten finished jobs are enough for the ten lost points. The call returns false each time, also
  // when the wall is whole.
  for (int step = 0; step < 10; ++step) EXPECT_FALSE(wall->OnJobFinish(nullptr));
  EXPECT_EQ(damageable->hitPoints(), 100);
  EXPECT_FALSE(Realm().CheckWork(wall));
  EXPECT_FALSE(wall->OnJobFinish(nullptr));
  EXPECT_EQ(damageable->hitPoints(), 100) << "a whole wall takes no more work";
}

TEST_F(AWall, WithTheWorkerDeityHoldsFourFifthsMore) {
  // The deity is activated before the wall is spawned, so the wall has the bonus from its start.
  CampaignSaveData::current()->SetDeityStatus(Deity::Worker, DeityStatus::Activated);
  const Ref<Wall> wall = SpawnWall();
  const Ref<Damageable> damageable = wall->GetComponent<Damageable>();
  EXPECT_EQ(wall->GetTotalMaxHitPoints(), 180) << "1.8 times 100 in single precision";
  // With its most raised to 180, a wall of 100 points has work although nothing has hurt it.
  ASSERT_TRUE(Realm().CheckWork(wall));
  while (wall->JobAvailable()) wall->OnJobFinish(nullptr);
  EXPECT_EQ(damageable->hitPoints(), 180);
}

TEST_F(AWall, FallenLeavesItsWreck) {
  const Ref<Wall> wall = SpawnWall();
  wall->GetComponent<Damageable>()->ReceiveDamage(100, nullptr, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(wall);
  // The wreck is an object of its own, found by its tag, because the reference to the wall is
  // already empty.
  const Ref<SceneObject> wreck = Scenes::FindWithTag(Tags::WallWreck);
  ASSERT_TRUE(wreck);
  EXPECT_FLOAT_EQ(wreck->x(), 5.f);
  EXPECT_TRUE(Realm().walls().empty());
}

// The fall also arrives as the peer's message, which may come again before the wall is gone.
TEST_F(AWall, ThatFallsTwiceInOneFrameLeavesOneWreck) {
  const Ref<Wall> wall = SpawnWall();
  wall->GetComponent<Damageable>()->ReceiveDamage(100, nullptr, DamageSource::Troll);
  // Called before a frame has run, while the fallen wall can still be reached.
  wall->DestroyWall(-1);
  RunFrames();
  EXPECT_EQ(Scenes::FindAllWithTag(Tags::WallWreck).size(), 1u);
}

TEST_F(AWall, ReplacedLeavesNoWreck) {
  const Ref<Wall> wall = SpawnWall();
  // Destroyed without damage, as when another building takes its place. It must still come off the
  // dominion's roll.
  Destroy(wall->object());
  RunFrames();
  EXPECT_FALSE(Scenes::FindWithTag(Tags::WallWreck));
  EXPECT_TRUE(Realm().walls().empty());
}

}  // namespace

namespace {

using WreckMarker = RealmTest;

TEST_F(WreckMarker, SavedHiddenLoadsHidden) {
  const Ref<WreckPlaceholder> wreck =
      Spawn(R"(extends: "Prefabs/Buildings and Interactive/Wreck")")->GetComponent<WreckPlaceholder>();
  // The marker enters itself in the dominion when it is spawned.
  EXPECT_EQ(Managers::Inst()->dominion->wreckPlaceholder, wreck);
  wreck->ApplyData(WreckPlaceholderData{false});
  EXPECT_FALSE(wreck->activeSelf());
  // Saving must work on the hidden marker too, or the next load would show it again.
  EXPECT_FALSE(wreck->RetrieveData().As<WreckPlaceholderData>().isActive);
}

}  // namespace
