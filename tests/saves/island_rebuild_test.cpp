// What the rebuild of a saved island makes of the templates that its records name.

#include "saves/island_rebuild.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_sided_shop.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/raw_peer.h"
#include "net/rpcable.h"
#include "saves/campaign_save_data.h"
#include "saves/persistent.h"
#include "saves/persistent_link.h"
#include "saves/persistent_registry.h"
#include "scenarios/road.h"
#include "soldiers/pikeman.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/level/level.h"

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

/// Does away with the restored keepsake named "Holder" as soon as it is made, as a restored object may.
class Wrecker : public Component {
 public:
  void OnEnable() override {
    for (const Ref<Keepsake>& keepsake : Scenes::FindComponents<Keepsake>()) {
      if (keepsake->object()->name() != "Holder") continue;
      DestroyImmediate(keepsake->object());
      return;
    }
  }
};

/// Catch-up data of two kinds, for the routers of an object to hand on.
class RoutedCount : public Component, public IRPCable {
 public:
  void GetSerializationData() override { ByteBuffer::Write(count); }
  void DeserializeFromData() override { count = ByteBuffer::ReadInt(); }
  int count = 0;
};
class RoutedWord : public Component, public IRPCable {
 public:
  void GetSerializationData() override { ByteBuffer::Write(text); }
  void DeserializeFromData() override { text = ByteBuffer::ReadString(); }
  std::string text;
};

}  // namespace

REFLECT(Wrecker, Component) {}
REFLECT(RoutedCount, Component) {}
REFLECT(RoutedWord, Component) {}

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

/// Rebuilds an island of those records on the running game's, `daysAway` after it was left, from a save or from the
/// host. The errors are returned.
std::vector<std::string> Rebuild(std::vector<ObjectData> objects, double daysAway = 0.0,
                                 IslandRebuild::Source source = IslandRebuild::Source::Save) {
  DefineKeepsakes();
  IslandSaveData island;
  island.land = 2;
  island.lastPlayedTimeDays = CampaignSaveData::current()->playTimeDays - daysAway;
  island.objects = std::move(objects);
  LogCapture log;
  EXPECT_TRUE(IslandRebuild(island, source).Run());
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

// What hangs under an object that decay took goes with it: its children are passed over, and what hangs under them
// finds no parent, which is logged. A link to any of them reads none, as a link to the object itself does.
TEST(IslandRebuild, WhatHangsUnderADecayedObjectGoesWithIt) {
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
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("Failed to find parent for ObjectData for Flag"),
                                           testing::HasSubstr("'Flag-1'")));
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

// An object that joined the save while the island was laid out, and was put away before its first frame, had no
// chance to learn its place: it is saved with it all the same, under the game layer and one level down.
TEST(IslandRebuild, AnObjectPutAwayBeforeItsFirstFrameIsSavedWithItsPlace) {
  LittleWorld world;
  DefineKeepsakes();
  Level::isGenerating = true;
  const Ref<SceneObject> object = world.Spawn(kKeepsakes, 0.f);
  const Ref<Persistent> persistent = object->GetComponent<Persistent>();
  persistent->persistInactive = true;
  object->SetActive(false);
  Level::isGenerating = false;
  ASSERT_TRUE(persistent->ShouldPersist());
  const PersistentRegistry::IdScope ids;
  const ObjectData saved = ObjectData::Of(persistent, false);
  EXPECT_EQ(saved.hierarchyPath, Persistent::GetPath(object, nullptr));
  EXPECT_THAT(saved.hierarchyPath, testing::EndsWith("GameLayer/"));
  EXPECT_GE(saved.createOrder, 10000);
}

// A record whose linked parent was restored and then went away is made under the game layer, as one with neither
// parent nor path, rather than lost. A link that no restored object answers to still leaves its object out.
TEST(IslandRebuild, AnObjectWhoseParentWentAwayComesBackOnTheGameLayer) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  Content::Define("Tests/Wrecker", "{components: {Persistent: {}, Wrecker: {}}}");
  ObjectData wrecker;
  wrecker.name = "Wrecker";
  wrecker.uniqueID = "Wrecker-1";
  wrecker.prefabPath = "Tests/Wrecker";
  wrecker.hierarchyPath = "Level/GameLayer/";
  wrecker.localScale = {1.f, 1.f, 1.f};
  wrecker.createOrder = 1;
  ObjectData child = Record("Child", {{.value = 4}}, "Holder-1");
  child.createOrder = 10000;
  ObjectData stray = Record("Stray", {{.value = 5}}, "Nobody-1");
  stray.createOrder = 10001;

  const std::vector<std::string> errors = Rebuild({Record("Holder", {{.value = 1}}), wrecker, child, stray});
  EXPECT_FALSE(Restored("Holder"));
  const Ref<SceneObject> restored = Restored("Child");
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->parent()->name(), "GameLayer");
  EXPECT_EQ(restored->GetComponent<Keepsake>()->value, 4);
  EXPECT_FALSE(Restored("Stray"));
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("parentless, hierarchyless object ('Child')"),
                                           testing::HasSubstr("Failed to find parent for ObjectData for Stray")));
  ROAD_ENDS(road);
}

// A client hands the host's router data to the router of the class that the data names. Data for a class that no
// router of the object takes goes to none: another router would let its class read bytes that are not its own.
TEST(IslandRebuild, AClientGivesRoutedDataOnlyToTheRouterOfItsClass) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  JoinFakeHost();
  ASSERT_TRUE(NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth());

  Content::Define("Tests/Routed",
                  "{components: {Persistent: {}, CRPCRouter: {TargetChildComponent: './A:RoutedCount'}, "
                  "CRPCRouter#2: {TargetChildComponent: './B:RoutedWord'}}, "
                  "children: [{name: A, components: {RoutedCount: {}}}, {name: B, components: {RoutedWord: {}}}]}");
  ObjectData routed;
  routed.name = "Routed";
  routed.uniqueID = "Routed-1";
  routed.prefabPath = "Tests/Routed";
  routed.hierarchyPath = "Level/GameLayer/";
  routed.localScale = {1.f, 1.f, 1.f};
  const auto entry = [&](const char* routedClass, auto value) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(routedClass);
    ByteBuffer::Write(value);
    const SavedRecord record(IRPCData{"CRPCRouter", ByteBuffer::Finalise()});
    routed.componentData2.push_back({"CRPCRouter", record.type, record.data});
  };
  entry("Ghost", 5);
  entry("RoutedWord", "flag");

  const std::vector<std::string> errors = Rebuild({routed}, 0.0, IslandRebuild::Source::Host);
  const std::vector<Ref<RoutedCount>> counts = Scenes::FindComponents<RoutedCount>();
  const std::vector<Ref<RoutedWord>> words = Scenes::FindComponents<RoutedWord>();
  ASSERT_EQ(counts.size(), 1u);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(counts[0]->count, 0) << "the count read the bytes of a class that is not its own";
  EXPECT_EQ(words[0]->text, "flag");
  EXPECT_THAT(errors, testing::ElementsAre(testing::AllOf(testing::HasSubstr("Failed to apply persistent data"),
                                                          testing::HasSubstr("'Ghost'"))));
  ROAD_ENDS(road);
}

}  // namespace
