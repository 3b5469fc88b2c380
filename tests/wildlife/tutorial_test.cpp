/*
 * Checks the tutorial manager's three duties: to number hints by their place in its list, to make
 * triggers for hints that load by themselves, and to decide when the starting tutorial is over.
 * Every test spawns the same small set of managers and reaches the tutorial through Managers. The
 * last test works through the stats, where both the day and the completion are kept.
 */
#include "common/scene/managers.h"
#include "platform/stats/stats.h"
#include "support/testing.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

/// The few managers that the tutorial asks for.
Ref<SceneObject> SpawnManagers() {
  // The order of hintDatas matters: it gives LightCampfire index 0, Run 1 and Grazing 2. Grazing
  // also has a trigger placed beneath the manager, which the test of automatic triggers relies on.
  return Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - name: TutorialManager
    components:
      TutorialManager: {hintDatas: [Ghost/LightCampfire, Ghost/Run, Ghost/Grazing]}
    children:
      - {name: Placed, components: {GhostHintTrigger: {hintData: Ghost/Grazing}}}
)");
}

TEST(TutorialManager, FindsHintsByTheirPlaceInItsList) {
  SpawnManagers();
  const TutorialManager& tutorial = *Managers::Inst()->tutorial;
  const Ref<GhostHintData> run = Content::Load<GhostHintData>("Ghost/Run");
  EXPECT_EQ(tutorial.GetIndexForHint(run), 1);
  EXPECT_EQ(tutorial.GetHintDataForIndex(1), run);
  EXPECT_EQ(tutorial.GetIndexForHint(Content::Load<GhostHintData>("Ghost/BuyBow")), -1);
  EXPECT_EQ(tutorial.GetIndexForHint(nullptr), -1);
  // The list's valid places are 0 to 2, so -1 and 3 lie just beyond its ends. As -1 is also the
  // answer for an unknown hint, passing that answer back gives no hint.
  for (const int outside : {-1, 3, 1000}) EXPECT_FALSE(tutorial.GetHintDataForIndex(outside)) << outside;
}

TEST(TutorialManager, MakesATriggerForEachAutoLoadedHintThatHasNone) {
  SpawnManagers();
  TutorialManager& tutorial = *Managers::Inst()->tutorial;
  const auto triggersFor = [&tutorial](std::string_view path) {
    const Ref<GhostHintData> hint = Content::Load<GhostHintData>(path);
    return std::ranges::count_if(tutorial.GetComponentsInChildren<GhostHintTrigger>(),
                                 [&hint](const Ref<GhostHintTrigger>& trigger) { return trigger->hintData == hint; });
  };
  // Both load by themselves; the grazing hint has a trigger of its own already.
  EXPECT_EQ(triggersFor("Ghost/Run"), 1);
  EXPECT_EQ(triggersFor("Ghost/Grazing"), 1);
  // The manager has made its triggers by now, as the counts above show. Running the step again
  // must add none, because each hint already has one.
  tutorial.InstantiateAutoLoadedTutorials();
  EXPECT_EQ(triggersFor("Ghost/Run"), 1);
  // The camp's hint has its trigger on the camp.
  EXPECT_EQ(triggersFor("Ghost/LightCampfire"), 0);
}

TEST(TutorialManager, TheStartingTutorialCompletesAtTheFirstQueryAfterTheFirstDay) {
  SpawnManagers();
  const Managers& managers = *Managers::Inst();
  managers.stats->SetStat(Stat::Day, 1.f);
  EXPECT_FALSE(managers.tutorial->isStartingTutorialComplete());
  // The stat is read straight from the store, to show that a query on the first day writes
  // nothing.
  EXPECT_EQ(managers.stats->GetStat(Stat::StartingTutorialComplete), 0.f);

  managers.stats->SetStat(Stat::Day, 2.f);
  // Asking about beggars is a query too: on day 2 it allows them and also records the completion,
  // which the next line reads.
  EXPECT_TRUE(managers.tutorial->isBeggarSpawnAllowed());
  EXPECT_EQ(managers.stats->GetStat(Stat::StartingTutorialComplete), 1.f);
  // With the day set back to 1, only the recorded stat can still make the tutorial complete, so
  // this shows that completion is not worked out anew from the day.
  managers.stats->SetStat(Stat::Day, 1.f);
  EXPECT_TRUE(managers.tutorial->isStartingTutorialComplete());
}

}  // namespace
