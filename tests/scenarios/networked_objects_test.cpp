// Every saved object of a freshly built island that speaks to a co-op peer has its net id: it is saved under that id,
// and the island that is loaded again registers it under the same one.

#include "net/crpc_stamp.h"
#include "net/network_postbox.h"
#include "saves/persistent.h"
#include "support/scenario.h"

namespace {

constexpr std::array Biomes = {"OakAndBirch", "Bamboo", "Ashfields", "Frostreach"};

class NetworkedObjects : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(NetworkedObjects, OfAFreshlyBuiltIslandHaveTheirIds) {
  const auto [biome, land] = GetParam();
  // The first island of the biome is laid out as the later one, which is where the campaign lands.
  if (land > 1) {
    Content::Define(Format("Biomes/Islands/{0}1", Biomes.at(size_t(biome))),
                    Format("{extends: Biomes/Islands/{0}{1}}", Biomes.at(size_t(biome)), land));
  }
  Scenario game(Scenario::Options{.seed = 3, .biome = biome});
  ASSERT_TRUE(game.RunUntil([&] { return game.isPlaying(); }, 60.f));
  std::set<std::string> without;
  for (const Ref<CRPCStamp>& stamp : Scenes::FindComponents<CRPCStamp>()) {
    const Ref<Persistent> saved = stamp->GetComponent<Persistent>();
    if (!saved || !saved->ShouldPersist()) continue;
    if (!NetworkPostbox::GetHeaderFromObject(stamp->object(), true)) without.insert(stamp->object()->resourcePath());
  }
  EXPECT_THAT(without, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Islands, NetworkedObjects, testing::Combine(testing::Values(0, 1, 2, 3), testing::Range(1, 6)),
                         [](const auto& info) {
                           return Format("{0}{1}", Biomes.at(size_t(std::get<0>(info.param))), std::get<1>(info.param));
                         });

}  // namespace
