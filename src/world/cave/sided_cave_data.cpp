/*
 * Works out facts about one end of the island: whether its cave stands, which tagged objects
 * belong to it, and how far its escort may go. thisSide must be set beforehand, since the search
 * and the range depend on it. Sorting the nests ends with a refresh of the range, so the limit
 * follows the new order.
 */
#include "world/cave/sided_cave_data.h"

#include "common/scene/managers.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_helper.h"

bool SidedCaveData::IsDestroyed() const {
  return !bombablePortal || !bombablePortal->AttachedPortal ||
         bombablePortal->AttachedPortal->state == Portal::State::Destroyed;
}

CaveState SidedCaveData::CurrentState() const { return state ? state->CurrentState() : CaveState::None; }

// Expects at most one object with the tag on each side: if the first one found is not on this
// side, the second is returned without a look at its x.
Ref<SceneObject> SidedCaveData::FindSidedTaggedObject(std::string_view tag) const {
  const std::vector<Ref<SceneObject>> found = Scenes::FindAllWithTag(tag);
  if (found.empty()) return nullptr;
  const float x = found.front()->x();
  if (thisSide == Side::Left ? x < 0.f : x > 0.f) return found.front();
  return found.size() >= 2 ? found[1] : nullptr;
}

Ref<Animator> SidedCaveData::BossHillAnimator() const {
  const Ref<SceneObject> hill = FindSidedTaggedObject("CaveBossHill");
  return hill ? hill->GetComponent<Animator>() : nullptr;
}

Ref<SceneObject> SidedCaveData::RetreatPoint() {
  // Only a find is kept; after a miss the next call searches again.
  if (!retreatGO) retreatGO = FindSidedTaggedObject("CaveEndRetreatPosition");
  return retreatGO;
}

void SidedCaveData::SortSpawners() {
  // From left to right, and on the left turned round: on both sides the nest nearest the island's centre comes first.
  if (!spawnerList.empty()) {
    std::ranges::stable_sort(spawnerList, {}, [](const Ref<CaveEnemySpawner>& spawner) { return spawner->x(); });
    if (spawnerList.front()->x() < 0.f) std::ranges::reverse(spawnerList);
  }
  RefreshFormationRange();
}

void SidedCaveData::RefreshFormationRange() {
  if (!SpawnedFormation) return;
  const Managers& managers = *Managers::Inst();
  const float home = managers.dominion->campfirePosition;
  // The limit lies short of the next nest: with a range of 5, a nest at 70 gives 65 and one at -70
  // gives -65. Without a nest the escort may go outward without end.
  const float outer = NextSpawner()
                          ? NextSpawner()->x() - Sign(thisSide) * managers.caveHelper->formationSpawnerAvoidanceRange
                          : Sign(thisSide) * Mathf::Infinity;
  // On the left the outer limit is the smaller number, so the two ends trade places.
  SpawnedFormation->xRange = thisSide == Side::Left ? FloatRange{outer, home} : FloatRange{home, outer};
}
