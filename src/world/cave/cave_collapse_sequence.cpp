/*
 * Runs a timed routine while the cave on its own side is detonating. CaveHelper's listener list
 * brings the state changes: entering Detonating starts the routine, and leaving it stops the
 * routine, despawns the enemies it released and turns off the rain. The routine loops without an
 * end of its own.
 */
#include "world/cave/cave_collapse_sequence.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/enemy.h"
#include "engine/render/particle_system.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "routine/routine.h"
#include "world/cave/cave_helper.h"
#include "world/level/level_config.h"

REFLECT(CaveCollapseSequence, Component) {
  FIELD(blueprint);
  FIELD(timeBetweenSpawns);
  FIELD(numAtATime);
  FIELD(maxNumSpawnedTrolls);
}

namespace {

constexpr float CalmSeconds = 2.f;
constexpr float FinalShakeStrength = 0.5f;
constexpr float SpawnDistanceFromRetreat = 2.f;
constexpr float SpawnHeight = 1.f;

}  // namespace

void CaveCollapseSequence::OnEnable() { Managers::Inst()->caveHelper->stateListeners.push_back(this); }

void CaveCollapseSequence::OnDisable() {
  // At teardown the managers may be gone first, so both are tested before the list is touched.
  if (Managers::InstExists() && Managers::Inst()->caveHelper)
    std::erase(Managers::Inst()->caveHelper->stateListeners, this);
}

void CaveCollapseSequence::OnStart() {
  for (const Ref<SceneObject>& rain : Scenes::FindAllWithTag("CaveRain"))
    _rains.push_back(rain->GetComponent<ParticleSystem>());
  // Has to follow the search above, since SetRaining walks _rains.
  SetRaining(false);
  _collapseSequence = Skein::Create<&CaveCollapseSequence::CollapseSequence>(this);
}

void CaveCollapseSequence::OnChangeState(Side portalSide, CaveState oldState, CaveState newState) {
  // Listeners hear of both caves, so a change at the other end of the island is dropped here.
  if (portalSide != SideOf(x())) return;
  if (newState == CaveState::Detonating) {
    StartSequence();
  } else if (oldState == CaveState::Detonating) {
    StopSequence();
  }
}

void CaveCollapseSequence::StartSequence() { _collapseSequence->Start(); }

void CaveCollapseSequence::StopSequence() {
  _collapseSequence->Stop();
  // The exchange empties the member before the loop, so the next run starts with a fresh list.
  for (const Ref<Enemy>& enemy : std::exchange(spawnedEnemies, {})) {
    if (enemy && enemy->activeSelf()) Pool::Despawn(enemy->object(), true);
  }
  SetRaining(false);
}

void CaveCollapseSequence::SetRaining(bool raining) {
  for (const Ref<ParticleSystem>& rain : _rains) rain->emitting = raining;
}

ROUTINE(CaveCollapseSequence::CollapseSequence);
Routine::Steps CaveCollapseSequence::CollapseSequence() {
  Log::Info("[CAVE] Collapse sequence starting");
  co_yield Wait::For().Seconds(CalmSeconds);
  SetRaining(true);

  const float escapeSeconds = Managers::Inst()->game->currentLevelConfig->caveEscapeTimer;
  int released = 0;
  for (float elapsed = 0.f;; elapsed += timeBetweenSpawns) {
    for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
      // The strength grows with the time gone by. With an escape time of 20 s, at 5 s it is 5 / 20
      // * 0.5 = 0.125, and 15 s are left.
      camera->Shake(elapsed / escapeSeconds * FinalShakeStrength, escapeSeconds - elapsed, false);
    }
    // Attempts are counted, even those that SpawnEnemy turns down. With 3 at a time and a limit of
    // 50, sixteen rounds use up 48 and the seventeenth the last 2; later rounds only shake.
    for (int i = 0; i < numAtATime && released < maxNumSpawnedTrolls; ++i, ++released) SpawnEnemy(blueprint);
    co_yield Wait::For().Seconds(timeBetweenSpawns);
  }
}

void CaveCollapseSequence::SpawnEnemy(const EnemyBlueprint& enemy) {
  SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(*this);
  if (!NetworkBigBoss::HasWorldAuth() || !cave.IsRetreatToCavePossible()) return;
  // Sign is -1 on the left and 1 on the right, so the enemy appears 2 units nearer the island's
  // centre than the retreat point: 78 for a retreat at 80, -78 for one at -80.
  const Ref<Enemy> spawned =
      enemy.Instantiate({cave.RetreatXPosition() - Sign(cave.thisSide) * SpawnDistanceFromRetreat, SpawnHeight, 0.f});
  if (!spawned) return;
  spawned->object()->SetParent(parent());
  spawnedEnemies.push_back(spawned);
}
