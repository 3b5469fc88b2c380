/*
 * Drives the caged ruler statue through its states and checks the price each one asks: 12 while
 * Locked, 3 from WaitingForArcher on. The tests share two helpers, one to spawn the cage and one
 * to break it open.
 */
#include "powers/unlock_new_ruler_statue.h"
#include "support/testing.h"
#include "units/damage_source.h"
#include "units/damageable.h"

namespace {

using Status = UnlockNewRulerStatue::Status;

Ref<UnlockNewRulerStatue> SpawnCage() {
  const Ref<UnlockNewRulerStatue> cage =
      Spawn("extends: Prefabs/Powers/RulerCage")->GetComponent<UnlockNewRulerStatue>();
  RunFrames();
  return cage;
}

// Hits for one point at a time until the bars are dead, so it works for whatever hit points the
// prefab has; the status is read only after the frames that follow.
void ShootOpen(const UnlockNewRulerStatue& cage) {
  const Ref<Damageable> bars = cage.GetComponent<Damageable>();
  while (!bars->isDead) bars->ReceiveDamage(1, nullptr, DamageSource::Arrow);
  RunFrames();
}

TEST(UnlockNewRulerStatue, AsksForTheArcherFirstAndForTheRulerOnceTheCageIsOpen) {
  const Ref<UnlockNewRulerStatue> cage = SpawnCage();
  EXPECT_EQ(cage->status(), Status::Locked);
  EXPECT_EQ(cage->price, 12);

  cage->Pay();
  EXPECT_EQ(cage->status(), Status::WaitingForArcher);
  EXPECT_EQ(cage->price, 3);
  EXPECT_TRUE(cage->archerMarker->activeSelf());

  ShootOpen(*cage);
  EXPECT_EQ(cage->status(), Status::Free);
  EXPECT_FALSE(cage->archerMarker->activeSelf());
  EXPECT_EQ(cage->price, 3);
}

TEST(UnlockNewRulerStatue, ACageBrokenBeforeAnyPaymentAsksOnlyTheSecondPrice) {
  const Ref<UnlockNewRulerStatue> cage = SpawnCage();
  ShootOpen(*cage);
  EXPECT_EQ(cage->status(), Status::Free);
  EXPECT_EQ(cage->price, 3);
}

TEST(UnlockNewRulerStatue, ComesBackFromItsSaveWithItsPrice) {
  const Ref<UnlockNewRulerStatue> saved = SpawnCage();
  saved->Pay();
  const SavedRecord record = saved->RetrieveData();

  // A fresh cage starts at 12, so the 3 below can only come from the record.
  const Ref<UnlockNewRulerStatue> loaded = SpawnCage();
  loaded->ApplyData(record);
  EXPECT_EQ(loaded->status(), Status::WaitingForArcher);
  EXPECT_EQ(loaded->price, 3);
  // Loading over a used statue must also raise the price again, from 3 to 12.
  loaded->ApplyData(RulerUnlockStatueData{Status::Locked});
  EXPECT_EQ(loaded->price, 12);
}

}  // namespace
