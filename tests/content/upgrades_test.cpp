#include "economy/payable_upgrade.h"
#include "net/rpcable.h"
#include "support/testing.h"

namespace {

// What an upgrade turns into is registered under the net id that the host chose as it was paid for, which takes a
// networked component on the new object's root: without one it is never registered, and a peer cannot name it.
TEST(Upgrades, WhatEachBecomesCanBeRegistered) {
  int upgrades = 0;
  for (const std::string& path : Content::List("Prefabs")) {
    const Ref<SceneObject> object = Content::Find<Object>(path).As<SceneObject>();
    const Ref<PayableUpgrade> upgrade = object ? object->GetComponent<PayableUpgrade>() : nullptr;
    if (!upgrade || !upgrade->nextPrefab) continue;
    ++upgrades;
    EXPECT_FALSE(upgrade->nextPrefab->GetComponents<IRPCable>().empty())
        << path << " becomes " << upgrade->nextPrefab->name() << ", which has nothing to register it by";
  }
  EXPECT_GT(upgrades, 20);
}

}  // namespace
