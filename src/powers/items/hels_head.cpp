/*
 * Summons a timed band of ghosts around the head and keeps a list of them. A use starts the
 * cooldown on either peer, but only the one with world authority clears the old band and runs a
 * spawning task for each kind of warrior. The list's order gives each ghost its place in the band.
 */
#include "powers/items/hels_head.h"

#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"
#include "net/network_big_boss.h"
#include "powers/spectres/warrior_ghost.h"
#include "powers/spectres/warrior_ghost_leader.h"

REFLECT(HelsHead, ItemOfPower) {
  FIELD(_vanguardPrefab);
  FIELD(_vanguardsToSpawn);
  FIELD(_archerPrefab);
  FIELD(_archersToSpawn);
  FIELD(_unitSpawnDelay);
  FIELD(_spawnAreaXSize);
  FIELD(_spawnTimerRandomOffset);
  FIELD(_ghostDuration);
  FIELD(_abilitySound);
}

void HelsHead::TriggerItemAbility() {
  ItemOfPower::TriggerItemAbility();
  StartCooldown();
  if (!NetworkBigBoss::HasWorldAuth()) return;
  Sounds::PlayAt(_abilitySound, *this);
  // Must come before the new tasks start, or it could kill ghosts they have just added.
  DespawnUnits();
  if (_vanguardPrefab) StartTask(SpawnUnits(_vanguardPrefab->object(), _vanguardsToSpawn, false), "SpawnUnits");
  if (_archerPrefab) StartTask(SpawnUnits(_archerPrefab->object(), _archersToSpawn, true), "SpawnUnits");
}

Task HelsHead::SpawnUnits(Ref<SceneObject> prefab, int count, bool delaySpawn) {
  if (delaySpawn) co_yield Task::Seconds(_unitSpawnDelay);
  // Read once, after the delay, so the whole group gathers round one spot even if the monarch
  // walks on. With a head at 10 and a range of -2 to 2, they appear between 8 and 12.
  const Vector3 head = position();
  for (int i = 0; i < count; ++i) {
    const float offset = Random::Range(_spawnAreaXSize.x, _spawnAreaXSize.y);
    const Ref<SceneObject> spawned = Pool::SpawnGO(prefab, Vector3(head.x + offset, head.y, head.z));
    if (const Ref<HelsGhost> ghost = spawned ? spawned->GetComponent<HelsGhost>() : nullptr) {
      // These are filled in before the formation and countdown calls, so that both find them set.
      ghost->head = this;
      ghost->Summoner = _player;
      ghost->Duration = _ghostDuration;
      ghost->AddToFormation(_spawnedLeader);
      ghost->StartDeathCountdown();
      _activeGhosts.push_back(ghost);
    }
    co_yield Task::Seconds(Random::Range(_spawnTimerRandomOffset.x, _spawnTimerRandomOffset.y));
  }
}

void HelsHead::DespawnUnits() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The list is emptied first, so a RemoveActiveGhost during KillUnit cannot disturb this loop.
  // The last summoned dies first.
  const std::vector<Ref<HelsGhost>> band = std::exchange(_activeGhosts, {});
  for (auto ghost = band.rbegin(); ghost != band.rend(); ++ghost) {
    if (*ghost && (*ghost)->activeInHierarchy()) (*ghost)->KillUnit();
  }
}

int HelsHead::GetGhostFollowIndex(Ref<HelsGhost> ghost) const {
  const auto place = std::find(_activeGhosts.begin(), _activeGhosts.end(), ghost);
  return place == _activeGhosts.end() ? 1 : static_cast<int>(place - _activeGhosts.begin()) + 1;
}

void HelsHead::OnDisable() {
  ItemOfPower::OnDisable();
  DespawnUnits();
}
