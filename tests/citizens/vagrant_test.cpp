#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "saves/persistent_link.h"
#include "saves/persistent_registry.h"
#include "saves/saved_record.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"

namespace {

TEST(Vagrant, WalksToAMonarchsCoinAndBecomesAPeasant) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  RunSeconds(0.5f);
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 8.f, 0.3f);
  coin->droppedBy = DropType::Player;

  // It runs to the coin.
  RunSeconds(1.f);
  const float from = vagrant->x();
  RunSeconds(1.f);
  EXPECT_NEAR(vagrant->x() - from, 0.95f, 0.1f) << "at its running speed";
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Peasant>() > 0; }, 30.f));
  EXPECT_NEAR(LittleWorld::Find<Peasant>()->x(), 8.f, 0.5f);
  EXPECT_FALSE(vagrant->activeInHierarchy());
  EXPECT_FALSE(coin->activeInHierarchy());
}

// The island file links a vagrant to the baker who called it. A link to an object that the island has not restored, or
// to one that is no baker, leaves it without one: it takes the rest of its record and idles on.
TEST(Vagrant, LoadedWithALinkToNoBakerItTakesTheRestOfItsRecordAndIdles) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  const Ref<Beggar> other = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 6.f);
  RunSeconds(0.5f);
  const PersistentRegistry::IdScope ids;
  const PersistentLink toTheOther(other);
  ASSERT_TRUE(toTheOther.IsNotNull());

  for (const std::string& linked : {std::string("Bakery-404"), toTheOther.linkedObjectID}) {
    vagrant->settler = false;
    vagrant->GetComponent<Wallet>()->setCoins(3);
    const LogCapture log;
    vagrant->ApplyData(SavedRecord(
        "BeggarData",
        Format(R"({{"settler": true, "despawnOnLoad": false, "baker": {{"linkedObjectID": "{0}"}}}})", linked)));
    EXPECT_FALSE(vagrant->hasFoundBaker()) << linked;
    EXPECT_TRUE(vagrant->settler) << linked;
    EXPECT_EQ(vagrant->GetComponent<Wallet>()->coins(), 0) << linked;
    EXPECT_EQ(log.Contains("has not been restored"), linked == "Bakery-404") << linked;
    RunSeconds(1.f);
    EXPECT_TRUE(vagrant->activeInHierarchy()) << linked;
  }
}

}  // namespace
