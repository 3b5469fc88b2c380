// What the rebuild of a saved island makes of the templates that its records name.

#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_sided_shop.h"
#include "saves/persistent.h"
#include "support/testing.h"

namespace {

// Older saves knew the keep's shield stand as "ShopShield", and the rebuild still makes a stand of a record with that
// path: a shop kept under that path would come back as a stand, without its own records, on every load.
TEST(IslandRebuild, TheShieldStandsOldPathBelongsToNoOtherTemplate) {
  EXPECT_FALSE(Content::Find<Persistent>("Prefabs/Buildings and Interactive/ShopShield"));
  const Ref<Persistent> stand = Content::Find<Persistent>("Prefabs/Buildings and Interactive/CastleShieldShop");
  ASSERT_TRUE(stand);
  EXPECT_TRUE(stand->GetComponent<PayableShield>());
  const Ref<Persistent> shop = Content::Find<Persistent>("Prefabs/Buildings and Interactive/ShopNpcShield");
  ASSERT_TRUE(shop) << "the shield shop keeps a path of its own";
  EXPECT_TRUE(shop->GetComponent<PayableSidedShop>());
}

}  // namespace
