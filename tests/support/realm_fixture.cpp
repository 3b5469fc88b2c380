/*
 * Builds the set of managers for tests that do without an island, and unloads it with everything
 * else afterwards. The biome holder is spawned first, then one tree with the managers at its root.
 * The realm and the world are switched off once they exist, so a test can still find them while
 * their daily work stands still.
 */
#include "support/realm_fixture.h"

#include "realm/dominion.h"
#include "world/world.h"

// The log capture is a local and so spans all of this method. Faults logged later, in the test
// itself, are no longer covered by it and fail the test through the listener in main.cpp.
void RealmTest::SetUp() {
  // What the managers of neighbouring folders complain of while they start without an island is not under test here.
  const LogCapture startUp(LogCapture::ExpectFaults);
  Spawn("components: {BiomeHolder: {}}");
  // The text is YAML, so the line with a hash inside it is a comment there too. Paths that contain
  // spaces are quoted.
  managers = Spawn(R"(
components: {Managers: {}}
children:
  - name: Holder
    components:
      Holder:
        buildingDustPrefab: Prefabs/Effects/BuildingDust
        coinPrefab: {components: {Coin: {}}}
        farmlandPrefab: "Prefabs/Buildings and Interactive/Farmland"
        wallPrefabs: ["Prefabs/Buildings and Interactive/Wall1", "Prefabs/Buildings and Interactive/Wall2",
                      "Prefabs/Buildings and Interactive/Wall3", "Prefabs/Buildings and Interactive/Wall4",
                      "Prefabs/Buildings and Interactive/Wall5"]
        towerPrefabs: ["Prefabs/Buildings and Interactive/Tower1", "Prefabs/Buildings and Interactive/Tower2",
                       "Prefabs/Buildings and Interactive/Tower3", "Prefabs/Buildings and Interactive/Tower4",
                       "Prefabs/Buildings and Interactive/Tower5"]
  - {name: Stats, components: {Stats: {}}}
  - {name: CaveHelper, components: {CaveHelper: {}}}
  - {name: World, components: {World: {}}}
  - {name: Dominion, components: {Dominion: {ghostPrefab: Prefabs/Wildlife/Ghost}}}
  - {name: ShopPlanner, components: {ShopPlanner: {}}}
  - {name: JobPriorities, components: {JobPriorities: {}}}
  - {name: PrefabManager, components: {PrefabManager: {templateFolders: [Prefabs/Buildings and Interactive]}}}
  # The light of the day, which the castle's fire reads.
  - {name: Blender, extends: Prefabs/Managers/Blender}
)");
  // Their days, borders, winds and seasons need an island.
  managers->GetComponentInChildren<Dominion>()->setEnabled(false);
  managers->GetComponentInChildren<World>()->setEnabled(false);
}

// Goes by scene rather than through `managers`, because the biome holder and whatever a test
// spawns on its own are not children of that object.
void RealmTest::TearDown() {
  for (const Ref<Scene>& scene : Scenes::all()) Scenes::Unload(scene);
}
