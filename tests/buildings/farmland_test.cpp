/*
 * Steps single fields, with no farmhouse, through growth, harvest, decay and blessing. Each field
 * starts from a loaded record, and its farm points and sprite show the stage it has reached.
 * ReceiveFarming moves it forward, passing time withers it, and EmpowerFarmland blesses it.
 */
#include "buildings/farms/farmland.h"
#include "engine/render/sprite_renderer.h"
#include "support/realm_fixture.h"

namespace {

// The default decay time lies far enough ahead to keep withering out of a test. A negative one is
// already past, so the field decays in its first frame.
Ref<Farmland> SpawnField(int points, float nextDecay = 100.f) {
  const Ref<Farmland> field =
      Spawn(R"(extends: "Prefabs/Buildings and Interactive/Farmland")")->GetComponent<Farmland>();
  field->ApplyData(FarmlandData{nextDecay, points, false, {}});
  return field;
}

using Field = RealmTest;

TEST_F(Field, LeftAloneWithersThroughItsDecayedLooks) {
  const Ref<Farmland> grown = SpawnField(6, -1.f);
  const Ref<Farmland> young = SpawnField(5, -1.f);
  RunFrames();
  EXPECT_EQ(grown->currentFarmPoints, 1);
  EXPECT_EQ(grown->GetComponent<SpriteRenderer>()->sprite, grown->decayedFrame);
  EXPECT_EQ(young->currentFarmPoints, 0) << "half grown or less falls straight to bare earth";
  EXPECT_EQ(young->GetComponent<SpriteRenderer>()->sprite, young->frames.front());

  // The grown field stopped at one point, so it needs one more decay to become bare and another to
  // disappear.
  RunSeconds(12.5f);
  EXPECT_EQ(grown->currentFarmPoints, 0);
  RunSeconds(12.5f);
  EXPECT_FALSE(grown) << "bare and without a farmhouse, it goes";
}

TEST_F(Field, IsHarvestedAfterItsFarmingActions) {
  const Ref<Farmland> field = SpawnField(0);
  // Nine actions leave the field ripe, and the tenth harvests it and sets it back to 0.
  for (int action = 0; action < 9; ++action) field->ReceiveFarming();
  EXPECT_EQ(field->currentFarmPoints, 9);
  EXPECT_EQ(field->GetComponent<SpriteRenderer>()->sprite, field->frames[6]);
  field->ReceiveFarming();
  EXPECT_EQ(field->currentFarmPoints, 0);
  EXPECT_EQ(field->GetComponent<SpriteRenderer>()->sprite, field->frames.front());
}

TEST_F(Field, BlessedNeverRipensByTheBlessingAlone) {
  const Ref<Farmland> young = SpawnField(3);
  young->EmpowerFarmland(true);
  // The blessing lifts 3 points to 8, but leaves 9 as they are, so the harvest still needs a
  // stroke of work.
  EXPECT_EQ(young->currentFarmPoints, 8);
  EXPECT_TRUE(young->isEmpowered);

  const Ref<Farmland> ripe = SpawnField(9);
  ripe->EmpowerFarmland(true);
  EXPECT_EQ(ripe->currentFarmPoints, 9);
  EXPECT_TRUE(ripe->isEmpowered);

  const Ref<Farmland> bare = SpawnField(0);
  bare->EmpowerFarmland(true);
  EXPECT_FALSE(bare->isEmpowered);
}

// A blessed field that withers to bare earth keeps no blessing into its next life from the pool: its first harvest
// there is a plain one, and a steed may bless it again.
TEST_F(Field, ComesBackFromItsPoolUnblessed) {
  const Ref<Farmland> field = SpawnField(3, -1.f);
  field->EmpowerFarmland(false);
  RunFrames();
  ASSERT_EQ(field->currentFarmPoints, 0) << "half grown or less, it withers to bare earth";
  field->object()->SetActive(false);  // as its pool takes it back and hands it out again
  field->object()->SetActive(true);
  EXPECT_FALSE(field->isEmpowered);
  // A bare field refuses a blessing, so it needs a point of growth first.
  field->ReceiveFarming();
  field->EmpowerFarmland(false);
  EXPECT_TRUE(field->isEmpowered);
}

}  // namespace
