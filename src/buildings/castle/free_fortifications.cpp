/*
 * Raises the nearest wall or tower on each side of the castle by running its payable upgrade
 * without waiting for payment. Both public functions gather candidates by tag, narrow them to at
 * most one a side, and look through a scaffolding to the building it stands for. The upgrade is
 * then pointed at a template and run at once. A candidate already at or above the wanted level is
 * left alone.
 */
#include "buildings/castle/free_fortifications.h"

#include "buildings/construction/scaffolding.h"
#include "buildings/walls/tower.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/scene/prefab_id.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "economy/payable_upgrade.h"
#include "platform/stats/stats.h"
#include "realm/holder.h"

namespace FreeFortifications {

namespace {

std::vector<Ref<SceneObject>> FindAllWithTags(std::initializer_list<const char*> tags) {
  std::vector<Ref<SceneObject>> found;
  for (const char* tag : tags) std::ranges::copy(Scenes::FindAllWithTag(tag), std::back_inserter(found));
  return found;
}

/// The nearest on each side of the castle, the left one first.
std::vector<Ref<SceneObject>> NearestOnEachSide(float castleX, float range, const std::vector<Ref<SceneObject>>& all) {
  std::vector<Ref<SceneObject>> nearest;
  for (const int direction : {-1, 1})
    if (const Ref<SceneObject> one = Util::FindClosestSceneObjectOnSide(castleX, all, direction, range))
      nearest.push_back(one);
  return nearest;
}

/// What a scaffolding stands in for.
template <class T>
Ref<T> BuiltThing(Ref<SceneObject> candidate) {
  // The candidate's own component wins, and only then is a scaffolding followed to its building. A
  // candidate with neither gives null, as a wall wreck does, so callers must check.
  if (const Ref<T> thing = candidate->GetComponent<T>()) return thing;
  const Ref<Scaffolding> scaffolding = candidate->GetComponent<Scaffolding>();
  return scaffolding && scaffolding->building ? scaffolding->building->GetComponent<T>() : nullptr;
}

/// The template of that level, from the holder's list, which starts at level 1.
Ref<SceneObject> TemplateOfLevel(const std::vector<Ref<SceneObject>>& prefabs, int level) {
  // Level 1 sits at index 0, so level 3 reads index 2. Level 0 gives -1 and is refused with null,
  // which UpgradeTo accepts and reports.
  const int index = level - 1;
  if (index < 0 || index >= std::ssize(prefabs)) {
    Log::Error("There is no template of level {0} among {1}", level, prefabs.size());
    return nullptr;
  }
  return prefabs[index];
}

void UpgradeTo(Ref<PayableUpgrade> upgrade, Ref<SceneObject> next) {
  const Ref<PrefabID> id = next ? next->GetComponent<PrefabID>() : nullptr;
  if (!id) return Log::Error(upgrade, "The free upgrade of {0} has no template with an id", upgrade->name());
  // The template has to be set before UpgradeNow, or the upgrade would still lead to its previous
  // next prefab.
  upgrade->SetNextPrefab(id->prefabID);
  upgrade->UpgradeNow();
}

void UpgradeWallToLevel(Ref<SceneObject> candidate, int level) {
  Ref<PayableUpgrade> upgrade;
  int currentLevel = 0;
  bool isHorn = false;
  if (const Ref<Wall> wall = BuiltThing<Wall>(candidate)) {
    currentLevel = wall->level;
    isHorn = wall->isHornUpgrade;
    upgrade = wall->GetComponent<PayableUpgrade>();
  } else {
    // A wreck or a foundation is one level short of what it rebuilds.
    upgrade = candidate->GetComponent<PayableUpgrade>();
    const Ref<Wall> next = upgrade && upgrade->nextPrefab ? upgrade->nextPrefab->GetComponent<Wall>() : nullptr;
    if (!next) return;
    // A wreck that rebuilds a level 2 wall counts as level 1, so a request for level 2 goes ahead
    // and one for level 1 stops below.
    currentLevel = next->level - 1;
  }
  if (!upgrade || currentLevel >= level) return;

  // A horn wall follows its own next prefab whatever level was asked for. Other walls jump
  // straight to the wanted one: from level 1 to 3 without building level 2.
  const Ref<SceneObject> target =
      isHorn ? upgrade->nextPrefab : TemplateOfLevel(Managers::Inst()->holder->wallPrefabs, level);
  UpgradeTo(upgrade, target);
  Managers::Inst()->stats->SetBool(Stat::FreeWallBuilt);
}

}  // namespace

void UpgradeWallsOrWrecks(float castleX, float range, int level) {
  const auto all = FindAllWithTags({Tags::WallWreck, Tags::WallFoundation, Tags::Wall, Tags::ScaffoldingWall});
  for (const Ref<SceneObject>& candidate : NearestOnEachSide(castleX, range, all)) UpgradeWallToLevel(candidate, level);
}

void UpgradeTowers(float castleX, float range, int level) {
  const auto all = FindAllWithTags({Tags::Tower, Tags::ScaffoldingTower});
  for (const Ref<SceneObject>& candidate : NearestOnEachSide(castleX, range, all)) {
    const Ref<Tower> tower = BuiltThing<Tower>(candidate);
    if (!tower || tower->level >= level) continue;
    if (const Ref<PayableUpgrade> upgrade = tower->GetComponent<PayableUpgrade>())
      UpgradeTo(upgrade, TemplateOfLevel(Managers::Inst()->holder->towerPrefabs, level));
  }
}

}  // namespace FreeFortifications
