#include "support/realm_fixture.h"

#include "realm/dominion.h"
#include "world/world.h"

void RealmTest::SetUp() {
  // What the managers of neighbouring folders complain of while they start without an island is not under test here.
  const LogCapture startUp(LogCapture::ExpectFaults);
  managers = Spawn(R"(
components: {Managers: {}}
children:
  - {name: Holder, components: {Holder: {buildingDustPrefab: Prefabs/Effects/BuildingDust, coinPrefab: {components: {Coin: {}}}}}}
  - {name: Stats, components: {Stats: {}}}
  - {name: CaveHelper, components: {CaveHelper: {}}}
  - {name: World, components: {World: {}}}
  - {name: Dominion, components: {Dominion: {}}}
  - {name: JobPriorities, components: {JobPriorities: {}}}
)");
  // Their days, borders, winds and seasons need an island.
  managers->GetComponentInChildren<Dominion>()->setEnabled(false);
  managers->GetComponentInChildren<World>()->setEnabled(false);
}

void RealmTest::TearDown() {
  for (const Ref<Scene>& scene : Scenes::all()) Scenes::Unload(scene);
}
