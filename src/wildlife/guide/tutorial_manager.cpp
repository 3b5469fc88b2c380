/*
 * Creates triggers for auto-loading hints, turns hints into list positions and back, and keeps the
 * state of the starting tutorial. That state lives in a stat, which both the query and
 * CompleteTutorial write. A position in hintDatas doubles as a hint's identity, so reordering the
 * list changes what an index means.
 */
#include "wildlife/guide/tutorial_manager.h"

#include "common/scene/managers.h"
#include "platform/stats/stats.h"
#include "ui/ingame/info_text.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/ghost_hint_trigger.h"

REFLECT(TutorialManager, Manager) {
  FIELD(hintDatas);
  FIELD(hintInfos);
}

void TutorialManager::InstantiateAutoLoadedTutorials() {
  const std::vector<Ref<GhostHintTrigger>> existing = GetComponentsInChildren<GhostHintTrigger>(false);
  // A null trigger in the list is passed over, so the comparison does not dereference it.
  const auto hasTrigger = [&existing](const Ref<GhostHintData>& hint) {
    return std::ranges::any_of(existing, [&hint](const Ref<GhostHintTrigger>& t) { return t && t->hintData == hint; });
  };
  for (const Ref<GhostHintData>& hint : hintDatas) {
    if (!hint || !hint->autoLoad || hasTrigger(hint)) continue;
    const Ref<SceneObject> holder = SceneObject::Create(hint->name(), object());
    holder->AddComponent<GhostHintTrigger>()->hintData = hint;
  }
}

int TutorialManager::GetIndexForHint(Ref<GhostHintData> hint) const {
  if (!hint) return -1;
  const auto found = std::ranges::find(hintDatas, hint);
  return found == hintDatas.end() ? -1 : static_cast<int>(found - hintDatas.begin());
}

Ref<GhostHintData> TutorialManager::GetHintDataForIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(hintDatas.size())) return nullptr;
  return hintDatas[index];
}

bool TutorialManager::isStartingTutorialComplete() const {
  Stats& stats = *Managers::Inst()->stats;
  if (stats.GetStat(Stat::StartingTutorialComplete) > 0.f) return true;
  // Despite being const, the query records completion: on day 1 it answers false, on day 2 it sets
  // the stat, and later calls return at the first check.
  if (stats.GetStat(Stat::Day) <= 1.f) return false;
  stats.SetStat(Stat::StartingTutorialComplete, 1.f);
  return true;
}

void TutorialManager::CompleteTutorial() {
  Log::Info("Starting tutorial completing");
  Managers::Inst()->stats->SetStat(Stat::StartingTutorialComplete, 1.f);
}

Ref<InfoText> TutorialManager::GetInfoTextForType(Hint hintType) const {
  for (const Ref<InfoText>& info : hintInfos) {
    if (info && info->hint == hintType) return info;
  }
  // The assigned texts win; the scene is searched when none of them has this hint.
  for (const Ref<InfoText>& info : Scenes::FindComponents<InfoText>()) {
    if (info && info->hint == hintType) return info;
  }
  return nullptr;
}
