#include "units/little_world.h"

namespace {

// What a steed spits beyond the waterline of a western shore is lost in the waves; on the marker and inland it stays.
TEST(Spit, WhatLandsBeyondTheWaterlineIsLostAndTheRestStays) {
  LittleWorld world;
  world.Spawn("Prefabs/Level/ShoreWest", -20.f);  // its waterline lies two units out, at -22
  RunFrames();
  struct Case {
    const char* what;
    float x;
    bool stays;
  };
  const Case cases[] = {
      {"Prefabs/Steeds/LizardFire", -23.f, false},
      {"Prefabs/Steeds/LizardFire", -22.f, true},
      {"Prefabs/Steeds/LizardFire", -10.f, true},
      {"Prefabs/Buildings and Interactive/Trap", -24.f, false},
      {"Prefabs/Buildings and Interactive/Barrier", -25.f, false},
  };
  std::vector<Ref<SceneObject>> spat;
  for (const Case& spit : cases) spat.push_back(world.Spawn(spit.what, spit.x));
  RunFrames(3);
  for (size_t i = 0; i < spat.size(); ++i) {
    EXPECT_EQ(spat[i]->activeInHierarchy(), cases[i].stays) << cases[i].what << " at " << cases[i].x;
  }
}

// A shore whose waterline is the beach itself has no sea side: nothing spat on the island is lost for it.
TEST(Spit, AWaterlineOnTheBeachItselfTakesNothing) {
  LittleWorld world;
  world.Spawn("Prefabs/Level/Shore", -20.f);
  RunFrames();
  const Ref<SceneObject> fire = world.Spawn("Prefabs/Steeds/LizardFire", -10.f);
  RunFrames(3);
  EXPECT_TRUE(fire->activeInHierarchy());
}

}  // namespace
