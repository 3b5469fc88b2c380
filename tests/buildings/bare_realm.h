#pragma once

#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"
#include "support/testing.h"

/// The few managers that buildings ask for, with no island around them. The realm keeps no days, the world no
/// seasons, and the borders stand at -20 and 20.
class BareRealm : public testing::Test {
 protected:
  void SetUp() override {
    {
      // Until the merchant's state has its names, the realm cannot register its calls from the peer.
      LogCapture capture(LogCapture::ExpectFaults);
      gameLayer = Spawn("{name: GameLayer, tag: GameLayer}");
      Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: Dominion, components: {Dominion: {ghostPrefab: Prefabs/Wildlife/Ghost}}}
  - {name: JobPriorities, components: {JobPriorities: {}}}
  - {name: TargetCacher, components: {TargetCacher: {}}}
  - {name: ComponentCacher, components: {ComponentCacher: {}}}
  - {name: World, components: {World: {enabled: false}}}
  - {name: DroppableRegistrar, components: {DroppableRegistrar: {}}}
)");
      for (const Log::Entry& entry : capture.entries) {
        if (entry.level == Log::Level::Fault) EXPECT_THAT(entry.message, testing::HasSubstr("has no ENUM_NAMES"));
      }
    }
    realm().setEnabled(false);
    realm().border.left = -20.f;
    realm().border.right = 20.f;
  }

  static Dominion& realm() { return *Managers::Inst()->dominion; }

  Ref<SceneObject> gameLayer;

  /// A worker who is counted at a site and does nothing else.
  static Ref<Worker> IdleWorker() { return Spawn("active: false\ncomponents: {Worker: {}}")->GetComponent<Worker>(); }
};
