#include "economy/citizen_house_payable.h"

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
  for (int spawned = 0; spawned < 5; ++spawned) house->SpawnPeasant();
  EXPECT_EQ(house->numberOfAvailableCitizens(), 3);
  EXPECT_EQ(Visible(), 3);
  house->DeSpawnPeasants();
  EXPECT_EQ(Visible(), 0);
}

TEST_F(CitizenHouse, APaymentSendsTheLastOneOutAndShortensTheWait) {
  house->ApplyData(CitizenHousePayableData{2, 9.5f});
  EXPECT_TRUE(house->citizens[1]->activeSelf());
  ASSERT_TRUE(house->CanPay(nullptr));
  house->Pay();
  EXPECT_FALSE(house->citizens[1]->activeSelf());
  EXPECT_TRUE(house->citizens[0]->activeSelf());
  EXPECT_FLOAT_EQ(Saved().timePassedSinceLastSpawn, 8.f) << "capped at 0.8 of the cooldown";

  house->ApplyData(CitizenHousePayableData{0, 4.f});
  house->Pay();
  EXPECT_FLOAT_EQ(Saved().timePassedSinceLastSpawn, 4.f);
  EXPECT_EQ(Saved().numberOfAvaliableCitizens, 0);
}

}  // namespace
