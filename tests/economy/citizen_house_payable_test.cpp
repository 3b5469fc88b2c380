/*
 * Checks how a citizen house counts its waiting residents and shows them as figures. The first
 * fixture spawns a bare house and drives it by direct calls; the second places the game's own
 * house in a small realm, where the clock, the walls and enemies act on it. Both read the time
 * since the last spawn from the house's saved data, where the count of residents stands beside it.
 */
#include "economy/citizen_house_payable.h"

#include "common/units/util.h"
#include "economy/economy_world.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "support/testing.h"

namespace {

class CitizenHouse : public testing::Test {
 protected:
  int Visible() const {
    return int(
        std::ranges::count_if(house->citizens, [](const Ref<SceneObject>& figure) { return figure->activeSelf(); }));
  }
  CitizenHousePayableData Saved() const { return house->RetrieveData().As<CitizenHousePayableData>(); }

  const Ref<CitizenHousePayable> house =
      Spawn(R"({components: {CitizenHousePayable: {_cooldownOfSpawning: 10, citizens: [./A, ./B, ./C]}},
                children: [{name: A}, {name: B}, {name: C}]})")
          ->GetComponent<CitizenHousePayable>();
};

TEST_F(CitizenHouse, ResidentsAppearInOrderAndNeverMoreThanTheFigures) {
  EXPECT_EQ(Visible(), 0);
  EXPECT_FALSE(house->CanPay(nullptr)) << "nobody waits";
  // Five spawns against three figures: the last two must change neither the count nor the figures.
  for (int spawned = 0; spawned < 5; ++spawned) house->SpawnPeasant();
  EXPECT_EQ(house->numberOfAvailableCitizens(), 3);
  EXPECT_EQ(Visible(), 3);
  house->DeSpawnPeasants();
  EXPECT_EQ(Visible(), 0);
}

TEST_F(CitizenHouse, APaymentSendsTheLastOneOutAndShortensTheWait) {
  // The data holds the count and then the seconds since the last spawn. With two waiting, the
  // second figure is the last one shown, so payment hides index 1 and leaves index 0.
  house->ApplyData(CitizenHousePayableData{2, 9.5f});
  EXPECT_TRUE(house->citizens[1]->activeSelf());
  ASSERT_TRUE(house->CanPay(nullptr));
  house->Pay();
  EXPECT_FALSE(house->citizens[1]->activeSelf());
  EXPECT_TRUE(house->citizens[0]->activeSelf());
  EXPECT_FLOAT_EQ(Saved().timePassedSinceLastSpawn, 8.f) << "capped at 0.8 of the cooldown";

  // With nobody waiting, a payment leaves the time at 4 and does not take the count below 0.
  house->ApplyData(CitizenHousePayableData{0, 4.f});
  house->Pay();
  EXPECT_FLOAT_EQ(Saved().timePassedSinceLastSpawn, 4.f);
  EXPECT_EQ(Saved().numberOfAvaliableCitizens, 0);
}

}  // namespace

namespace {

/// A house of three figures that fills every 10 clock seconds, in a realm whose walls stand 10 out on either side.
class CitizenHouseInRealm : public testing::Test {
 protected:
  CitizenHouseInRealm() {
    Managers::Inst()->dominion->border = {-10.f, 10.f};
    // The clock's own hours do not run here; the house only asks whether it runs.
    Managers::Inst()->director->setEnabled(false);
    Managers::Inst()->director->playing = false;
  }
  static Ref<CitizenHousePayable> Build(float x) {
    return EconomyWorld::Place<CitizenHousePayable>(
        R"({extends: "Prefabs/Buildings and Interactive/CitizenHouse",
            components: {CitizenHousePayable: {_cooldownOfSpawning: 10}}})",
        x);
  }
  static CitizenHousePayableData Saved(Ref<CitizenHousePayable> house) {
    return house->RetrieveData().As<CitizenHousePayableData>();
  }

  EconomyWorld world;
};

TEST_F(CitizenHouseInRealm, FillsOneResidentEveryCooldownWhileTheClockRunsAndStopsWhenFull) {
  const Ref<CitizenHousePayable> house = Build(0.f);
  RunSeconds(12.f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 0) << "the clock stands";

  Managers::Inst()->director->playing = true;
  // The steps stop just short of and just past the 10 seconds: 9.8 gives nobody, 10.2 the first,
  // 20.2 the second and 30.2 the third.
  RunSeconds(9.8f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 0);
  RunSeconds(0.4f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 1);
  RunSeconds(10.f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 2);
  RunSeconds(10.f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 3) << "the third after 30 seconds";
  const float full = Saved(house).timePassedSinceLastSpawn;
  // Longer than one cooldown, so a house that went on counting would show it.
  RunSeconds(15.f);
  EXPECT_EQ(house->numberOfAvailableCitizens(), 3);
  EXPECT_FLOAT_EQ(Saved(house).timePassedSinceLastSpawn, full) << "a full house counts no more";
}

TEST_F(CitizenHouseInRealm, AnEnemyNearAHouseOutsideTheWallsScaresEveryResidentAway) {
  // With the walls at 10 on either side, the house at 15 stands outside and the one at 0 inside.
  // The clock is not playing, so the fall from 5 to 4 seconds comes from the scare and not from
  // the time that passes.
  for (const auto& [x, outside] : {std::pair{15.f, true}, std::pair{0.f, false}}) {
    SCOPED_TRACE(x);
    const Ref<CitizenHousePayable> house = Build(x);
    house->ApplyData(CitizenHousePayableData{2, 5.f});
    const Ref<SceneObject> enemy =
        Spawn(Format("{{layer: Enemies, position: [{0}, {1}, 0], components: {{BoxCollider: {{size: [0.5, 1]}}}}}}",
                     x + 2.f, Util::GroundY + 0.5f));
    RunSeconds(5.2f);
    EXPECT_EQ(house->numberOfAvailableCitizens(), outside ? 0 : 2);
    EXPECT_FLOAT_EQ(Saved(house).timePassedSinceLastSpawn, outside ? 4.f : 5.f);
    Destroy(enemy);
    Destroy(house->object());
    RunFrames(1);
  }
}

// A joining client has shown the waiting residents of the island it was sent before the house's own record comes.
TEST_F(CitizenHouseInRealm, AClientThatJoinsShowsTheResidentsWhoWaitOnce) {
  const Ref<CitizenHousePayable> house = Build(0.f);
  house->ApplyData(CitizenHousePayableData{2, 0.f});
  house->ApplyCatchupData(house->GatherCatchupData().data);
  // Had the second record been added to the first, 2 + 2 would have filled the house to its 3
  // figures; hence the check that the third stays hidden.
  EXPECT_EQ(house->numberOfAvailableCitizens(), 2);
  EXPECT_TRUE(house->citizens[1]->activeSelf());
  EXPECT_FALSE(house->citizens[2]->activeSelf());
}

}  // namespace
