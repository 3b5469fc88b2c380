/*
 * Drives a construction site by hand, without workers, through its whole life: hidden behind
 * scaffolding, stepped forward, finished, saved, loaded and destroyed. OnJobFinish stands for a
 * worker's finished step and IncrementBuild adds points directly, and the scaffolding's bays show
 * the progress. The realm is asked through CheckWork and WorkAvailable whether the site still
 * wants workers. Frames must run after a spawn before the scaffolding can be examined.
 */
#include "buildings/construction/scaffold_module.h"
#include "buildings/construction/scaffolding.h"
#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "engine/render/sprite_renderer.h"
#include "realm/dominion.h"
#include "saves/persistent.h"
#include "support/realm_fixture.h"

namespace {

// A site of `points` work steps, with a scaffolding of four bays.
Ref<WorkableBuilding> SpawnSite(int points, float autoBuildRate = 0.f) {
  // The doubled braces come out as single ones, while {0} and {1} take the points and the rate.
  // The scaffolding is a child of the site, and its tag is what the tests search for.
  const Ref<SceneObject> site = Spawn(Format(R"(
position: [3, 0.875, 0]
components:
  WorkableBuilding: {{buildPoints: {0}, autoBuildRate: {1}}}
  Persistent: {{persistInactive: true}}
children:
  - {{extends: "Prefabs/Buildings and Interactive/Scaffolding", vars: {{scaffoldTag: ScaffoldingWall}}}}
)",
                                             points, autoBuildRate));
  return site->GetComponent<WorkableBuilding>();
}

// Needs a scaffolding in the scene, because the search result is used unchecked. Call it only
// while the site is under construction and its first frames have run.
std::vector<Ref<ScaffoldModule>> Modules() {
  return Scenes::FindWithTag("ScaffoldingWall")->GetComponentsInChildren<ScaffoldModule>();
}

int FilledModules() {
  return static_cast<int>(std::ranges::count_if(Modules(), [](const Ref<ScaffoldModule>& module) {
    return module->GetComponent<SpriteRenderer>()->sprite == module->fillSprite;
  }));
}

using ConstructionSite = RealmTest;

TEST_F(ConstructionSite, HidesItsBuildingBehindTheScaffoldingUntilTheLastStep) {
  const Ref<WorkableBuilding> site = SpawnSite(10);
  int completions = 0;
  site->OnConstructionComplete.Subscribe(managers, [&] { ++completions; });
  RunFrames(2);

  EXPECT_FALSE(site->activeInHierarchy());
  EXPECT_TRUE(Scenes::FindWithTag("ScaffoldingWall"));
  EXPECT_TRUE(Managers::Inst()->dominion->CheckWork(site));
  EXPECT_EQ(site->GetMaxActors(), 2);

  // OnJobFinish returns false for each step that leaves the building unfinished. Nine of the ten
  // steps are done here, and the bays are spread over those nine, so all four are full.
  for (int step = 0; step < 9; ++step) EXPECT_FALSE(site->OnJobFinish(nullptr));
  EXPECT_EQ(FilledModules(), 4) << "every bay is full one step before the end";
  EXPECT_TRUE(site->underConstruction());

  site->OnJobFinish(nullptr);
  RunFrames();
  EXPECT_TRUE(site->activeInHierarchy());
  EXPECT_FALSE(site->underConstruction());
  EXPECT_FALSE(Scenes::FindWithTag("ScaffoldingWall"));
  EXPECT_FALSE(Managers::Inst()->dominion->CheckWork(site));
  EXPECT_EQ(completions, 1);

  // A worker may still report a step when the building is done. The points must stay at 10 and the
  // completion must not be announced twice.
  site->OnJobFinish(nullptr);
  EXPECT_EQ(site->currentBuildPoints(), 10.f) << "a step after the end adds nothing";
  EXPECT_EQ(completions, 1);
}

TEST_F(ConstructionSite, FillsTheNearestBaysFirstAndRoundsHalvesToEven) {
  // Nine steps fill four bays over eight: each step is half a bay.
  const Ref<WorkableBuilding> site = SpawnSite(9);
  RunFrames(2);
  // The steps must ascend, because the loop below only ever adds points. One step is 0.5 bays and
  // gives 0, three are 1.5 and give 2, five are 2.5 and give 2, and seven are 3.5 and give 4.
  for (const auto [steps, bays] :
       {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{5, 2}, std::pair{7, 4}}) {
    while (site->currentBuildPoints() < static_cast<float>(steps)) site->IncrementBuild(1);
    EXPECT_EQ(FilledModules(), bays) << "after " << steps << " steps";
  }
  const Ref<ScaffoldModule> first = Modules().front();
  EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sprite, first->fillSprite) << "the bays at the bottom fill first";
}

// The bays fill over one step fewer than the building takes, which is zero here. They must count
// as full before any work is done, without a division by zero spoiling the picture.
TEST_F(ConstructionSite, OfASingleStepIsFullAtOnceAndDoneWithTheStep) {
  const Ref<WorkableBuilding> site = SpawnSite(1);
  RunFrames(2);
  EXPECT_EQ(FilledModules(), 4);
  site->OnJobFinish(nullptr);
  EXPECT_FALSE(site->underConstruction());
}

TEST_F(ConstructionSite, LoadedFinishedKeepsItsBuildingAndNeverAsksForWork) {
  const Ref<WorkableBuilding> site = SpawnSite(10);
  int completions = 0;
  site->OnConstructionComplete.Subscribe(managers, [&] { ++completions; });
  // The record is applied before any frame runs, so the site never starts as unfinished. Loading
  // is not completing: subscribers must hear nothing, or they would repeat their work on every
  // load.
  site->ApplyData(WorkableBuildingData{10.f});
  RunFrames(2);
  EXPECT_TRUE(site->activeInHierarchy());
  EXPECT_FALSE(Scenes::FindWithTag("ScaffoldingWall", true));
  EXPECT_FALSE(Managers::Inst()->dominion->CheckWork(site));
  EXPECT_EQ(completions, 0);
}

TEST_F(ConstructionSite, KeepsItsProgressThroughTheSave) {
  const Ref<WorkableBuilding> site = SpawnSite(10);
  RunFrames(2);
  for (int step = 0; step < 4; ++step) site->OnJobFinish(nullptr);
  const SavedRecord saved = site->RetrieveData();

  const Ref<WorkableBuilding> loaded = SpawnSite(10);
  loaded->ApplyData(saved);
  RunFrames(2);
  EXPECT_EQ(loaded->currentBuildPoints(), 4.f);
  EXPECT_TRUE(loaded->underConstruction());
  // Four saved steps and six more make the ten, so a loaded site neither loses nor repeats work.
  for (int step = 0; step < 6; ++step) loaded->OnJobFinish(nullptr);
  EXPECT_FALSE(loaded->underConstruction());
}

TEST_F(ConstructionSite, WithARateBuildsItselfWithoutWorkers) {
  const Ref<WorkableBuilding> site = SpawnSite(4, 2.f);
  RunFrames(2);
  EXPECT_FALSE(Managers::Inst()->dominion->CheckWork(site));
  // Four points at a rate of 2 must not be done after one second, but must be within the three
  // that follow.
  RunSeconds(1.f);
  EXPECT_TRUE(site->underConstruction());
  ASSERT_TRUE(RunUntil([&] { return !site->underConstruction(); }, 3.f));
  EXPECT_TRUE(site->activeInHierarchy());
}

TEST_F(ConstructionSite, DestroyedUnfinishedLeavesNoWorkNorScaffolding) {
  const Ref<WorkableBuilding> site = SpawnSite(10);
  RunFrames(2);
  Destroy(site->object());
  RunFrames();
  // WorkAvailable asks about the whole realm, which works as a check here because this was its
  // only site.
  EXPECT_FALSE(Managers::Inst()->dominion->WorkAvailable());
  EXPECT_FALSE(Scenes::FindWithTag("ScaffoldingWall", true));
}

TEST_F(ConstructionSite, WithoutScaffoldingSaysSoAndStaysAsItIs) {
  // The capture must exist before the site is spawned, or the message could be logged before
  // anyone listens.
  LogCapture log;
  const Ref<SceneObject> site = Spawn("components: {WorkableBuilding: {buildPoints: 3}}");
  RunFrames(2);
  EXPECT_TRUE(log.Contains("has no scaffolding!"));
  EXPECT_TRUE(site->activeInHierarchy());
  EXPECT_FALSE(Managers::Inst()->dominion->WorkAvailable());
}

}  // namespace
