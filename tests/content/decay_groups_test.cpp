#include "saves/island_decay.h"
#include "saves/persistent.h"
#include "support/testing.h"

namespace {

// An object of a group that spends the days away must bear some of them: with none it would give days back and lose its
// records without ever falling. Pikemen are only counted, and never decay.
TEST(DecayGroups, EveryTemplateThatSpendsTheDaysAwayBearsSomeOfThem) {
  std::set<DecayHint> groups;
  for (const std::string& path : Content::List("Prefabs")) {
    const Ref<SceneObject> object = Content::Find<Object>(path).As<SceneObject>();
    const Ref<Persistent> persistent = object ? object->GetComponent<Persistent>() : nullptr;
    if (!persistent || !IslandDecay::HasDecayResistance(persistent->decayHint)) continue;
    groups.insert(persistent->decayHint);
    if (persistent->decayHint == DecayHint::Pikeman) continue;
    EXPECT_GT(persistent->decayResistanceDays, 0) << path;
  }
  for (const DecayHint group :
       {DecayHint::Wall, DecayHint::Hunter, DecayHint::Squire, DecayHint::Catapult, DecayHint::Lighthouse})
    EXPECT_TRUE(groups.contains(group)) << "no template of group " << static_cast<int>(group);
}

// The trades that a long absence costs, and the pikemen, who are only counted.
TEST(DecayGroups, CitizensOfEveryTradeAreLostToTheDaysAwayButPikemenAreOnlyCounted) {
  for (const auto& [name, group] :
       std::initializer_list<std::pair<const char*, DecayHint>>{{"Peasant", DecayHint::Citizen},
                                                                {"Worker", DecayHint::Citizen},
                                                                {"Worker_frostreach", DecayHint::Citizen},
                                                                {"Farmer", DecayHint::Citizen},
                                                                {"WarriorPeasant", DecayHint::Citizen},
                                                                {"Pikeman", DecayHint::Pikeman}}) {
    const Ref<SceneObject> object = Content::Find<Object>(Format("Prefabs/Characters/{0}", name)).As<SceneObject>();
    ASSERT_TRUE(object) << name;
    EXPECT_EQ(object->GetComponent<Persistent>()->decayHint, group) << name;
  }
}

}  // namespace
