#include <set>

#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_type.h"
#include "net/network_postbox.h"
#include "units/little_world.h"

namespace {

// Every type has its template, which makes a steed of that type, and a fixed net id of its own, so that a free steed of
// any type is registered after a load and on a joining client.
TEST(SteedTypes, EachTypeHasItsTemplateAndANetIdOfItsOwn) {
  LittleWorld world;
  std::set<int> codes;
  for (int value = 0; value < int(SteedType::Total); ++value) {
    const SteedType type = SteedType(value);
    SCOPED_TRACE(Format("{0}", type));
    const Ref<Steed> steed = world.Spawn<Steed>(SteedX::GetPrefabPath(type), 2.f * float(value) - 30.f);
    ASSERT_TRUE(steed);
    EXPECT_EQ(steed->steedType, type);
    const int code = NetworkPostbox::SteedTypeToCode(type);
    EXPECT_GE(code, 0);
    EXPECT_TRUE(codes.insert(code).second) << "The id " << code << " is taken already";
  }
  EXPECT_EQ(NetworkPostbox::SteedTypeToCode(SteedType::P2Kelpie), 980);
  EXPECT_EQ(NetworkPostbox::SteedTypeToCode(SteedType::P2Reindeer_Frostreach), 981);
  EXPECT_EQ(NetworkPostbox::SteedTypeToCode(SteedType::INVALID), -1);
  EXPECT_EQ(NetworkPostbox::SteedTypeToCode(SteedType::Total), -1);
}

}  // namespace
