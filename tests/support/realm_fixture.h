#pragma once

#include "support/testing.h"

/// The managers that buildings and their workers lean on, and nothing else of an island: the realm, the world and its
/// caves, the biomes, the holder of templates, the statistics, the shop planner, the job priorities and the table of
/// templates by id. Objects spawned in a test go with it.
class RealmTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Ref<SceneObject> managers;
};
