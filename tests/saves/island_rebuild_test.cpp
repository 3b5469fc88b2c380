// What the rebuild of a saved island makes of the templates that its records name.

#include "saves/island_rebuild.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_sided_shop.h"
#include "saves/campaign_save_data.h"
#include "saves/persistent.h"
#include "saves/persistent_link.h"
#include "saves/persistent_registry.h"
#include "scenarios/road.h"
#include "soldiers/pikeman.h"
#include "support/testing.h"
#include "units/little_world.h"

namespace {

struct KeepsakeData {
  int value = 0;
  PersistentLink other;
};

/// A saved number, and a saved link to another object, for records to be restored into.
class Keepsake : public Component, public Persistent::IBehaviour {
 public:
  SavedRecord RetrieveData() override { return KeepsakeData{value, PersistentLink(other)}; }
  void ApplyData(const SavedRecord& record) override {
    const auto data = record.As<KeepsakeData>();
    other = data.other.Get();
    value = data.value;
  }

  int value = 0;
  Ref<SceneObject> other;
};

}  // namespace

REFLECT(KeepsakeData) {
  FIELD(value);
  FIELD(other);
}
REFLECT(Keepsake, Component) { FIELD(value); }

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

constexpr const char* kKeepsakes = "Tests/Keepsakes";

void DefineKeepsakes() {
  Content::Define(kKeepsakes, "{components: {Persistent: {}, Keepsake: {value: -1}, Keepsake#2: {value: -2}}}");
}

/// An object of the keepsake template, with one entry for each of `values`. Its parent is the object of `parentId`,
/// or the game layer.
ObjectData Record(std::string name, std::vector<KeepsakeData> values, std::string parentId = "") {
  ObjectData object;
  object.name = name;
  object.uniqueID = name + "-1";
  object.prefabPath = kKeepsakes;
  object.parentObject.linkedObjectID = parentId;
  object.hierarchyPath = parentId.empty() ? "Level/GameLayer/" : "";
  object.localScale = {1.f, 1.f, 1.f};
  for (const KeepsakeData& value : values) {
    const SavedRecord record(value);
    object.componentData2.push_back({"Keepsake", record.type, record.data});
  }
  return object;
}

KeepsakeData LinkedTo(std::string id, int value) {
  KeepsakeData data{.value = value};
  data.other.linkedObjectID = std::move(id);
  return data;
}

Ref<SceneObject> Restored(std::string_view name) {
  for (const Ref<Keepsake>& keepsake : Scenes::FindComponents<Keepsake>()) {
    if (keepsake->object()->name() == name) return keepsake->object();
  }
  return nullptr;
}

/// Rebuilds an island of those records on the running game's, `daysAway` after it was left. The errors are returned.
std::vector<std::string> Rebuild(std::vector<ObjectData> objects, double daysAway = 0.0) {
  DefineKeepsakes();
  IslandSaveData island;
  island.land = 2;
  island.lastPlayedTimeDays = CampaignSaveData::current()->playTimeDays - daysAway;
  island.objects = std::move(objects);
  LogCapture log;
  EXPECT_TRUE(IslandRebuild(island, IslandRebuild::Source::Save).Run());
  std::vector<std::string> errors;
  for (const Log::Entry& entry : log.entries) {
    if (entry.level >= Log::Level::Error) errors.push_back(entry.message);
  }
  return errors;
}

// Two saved components of one class on an object come back each with its own record, in their order.
TEST(IslandRebuild, EachOfTwoComponentsOfOneClassTakesItsOwnRecord) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  EXPECT_THAT(Rebuild({Record("Pair", {{.value = 5}, {.value = 7}})}), testing::IsEmpty());
  const Ref<SceneObject> pair = Restored("Pair");
  ASSERT_TRUE(pair);
  const std::vector<Ref<Keepsake>> both = pair->GetComponents<Keepsake>();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->value, 5);
  EXPECT_EQ(both[1]->value, 7);
  ROAD_ENDS(road);
}

// A record whose link leads to an object that was not restored reads the link as none, and the rest of it still
// applies: a pikeman whose wall is missing keeps what is left of his pike.
TEST(IslandRebuild, ALinkToAnObjectThatIsNotThereReadsNoneAndTheRestOfTheRecordApplies) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  ObjectData pikeman;
  pikeman.name = "Pikeman";
  pikeman.uniqueID = "Pikeman-1";
  pikeman.prefabPath = "Prefabs/Characters/Pikeman";
  pikeman.hierarchyPath = "Level/GameLayer/";
  pikeman.localScale = {1.f, 1.f, 1.f};
  PikemanData saved;
  saved.assignedWall.linkedObjectID = "Wall-gone";
  saved.remainingPikeUses = 5;
  const SavedRecord record(saved);
  pikeman.componentData2.push_back({"Pikeman", record.type, record.data});

  const std::vector<std::string> errors = Rebuild({pikeman});
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("Wall-gone")));
  const std::vector<Ref<Pikeman>> restored = Scenes::FindComponents<Pikeman>();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0]->remainingPikeUses, 5);
  ROAD_ENDS(road);
}

// A link is saved only to an object that is saved with it. One to an object that the save leaves out is saved empty,
// so that the next load reads none and looks for nothing.
TEST(IslandRebuild, ALinkToAnObjectThatWillNotBeSavedIsSavedEmpty) {
  struct Target {
    const char* how;
    bool isSaved;
    void (*leave)(SceneObject&);
  };
  const Target targets[] = {
      {"saved", true, [](SceneObject&) {}},
      {"kept out of the save", false,
       [](SceneObject& target) { target.GetComponent<Persistent>()->DontPersistInstance(); }},
      {"put away", false, [](SceneObject& target) { target.SetActive(false); }},
      {"put away, but saved while away", true,
       [](SceneObject& target) {
         target.GetComponent<Persistent>()->persistInactive = true;
         target.SetActive(false);
       }},
      {"never saved", false, [](SceneObject& target) { target.GetComponent<Persistent>()->persistObject = false; }},
  };
  LittleWorld world;
  DefineKeepsakes();
  for (const Target& target : targets) {
    SCOPED_TRACE(target.how);
    const Ref<Keepsake> keeper = world.Spawn<Keepsake>(kKeepsakes, 0.f);
    const Ref<SceneObject> linked = world.Spawn(kKeepsakes, 2.f);
    keeper->other = linked;
    target.leave(*linked);
    const PersistentRegistry::IdScope ids;
    const std::string id = keeper->RetrieveData().As<KeepsakeData>().other.linkedObjectID;
    EXPECT_EQ(id, target.isSaved ? PersistentRegistry::GetID(linked->GetComponent<Persistent>()) : "");
  }
}

// What hangs under an object that decay took goes with it, without an error for each one, and a link to any of them
// reads none, as a link to the object itself does.
TEST(IslandRebuild, WhatHangsUnderADecayedObjectGoesWithItQuietly) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  ObjectData wall = Record("Wall", {{.value = 1}});
  wall.decayHint = DecayHint::Wall;
  wall.decayResistanceDays = 10;
  wall.localPosition.x = -20.f;
  const std::vector<std::string> errors =
      Rebuild({wall, Record("Banner", {{.value = 2}}, "Wall-1"), Record("Flag", {{.value = 3}}, "Banner-1"),
               Record("Watcher", {LinkedTo("Flag-1", 6)})},
              60.0);
  EXPECT_THAT(errors, testing::IsEmpty());
  EXPECT_FALSE(Restored("Wall")) << "the wall decayed";
  EXPECT_FALSE(Restored("Banner"));
  EXPECT_FALSE(Restored("Flag"));
  const Ref<SceneObject> watcher = Restored("Watcher");
  ASSERT_TRUE(watcher);
  const Ref<Keepsake> record = watcher->GetComponent<Keepsake>();
  EXPECT_FALSE(record->other);
  EXPECT_EQ(record->value, 6);
  ROAD_ENDS(road);
}

}  // namespace
