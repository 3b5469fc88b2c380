/*
 * Runs an endless storm loop that wakes at the blended weather's tick interval, rolls against its
 * strike probability and, on the host, spawns a lightning prefab. Initialize has to run first,
 * because it looks up the depth range that the spawn positions are drawn from and then starts the
 * loop.
 */
#include "presentation/weather/thunderstorm_controller.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "world/level/level.h"

REFLECT(ThunderstormController, Component) {
  FIELD(_lightningStrikePrefab);
  FIELD(_cloudLightningStrikePrefab);
  FIELD(_spawnHeight);
  FIELD(_spawnAreaMargin);
  FIELD(_closestContentLayerSpawn);
  FIELD(_farthestContentLayerSpawn);
}

// A repeated call refreshes the depth range, but starts no second loop while the first handle is
// held.
void ThunderstormController::Initialize() {
  Level& level = *Managers::Inst()->level();
  _zMinSpawn = level.GetLayer(_closestContentLayerSpawn)->z();
  _zMaxSpawn = level.GetLayer(_farthestContentLayerSpawn)->z();
  if (!_storm) _storm = StartTask(Storm());
}

Task ThunderstormController::Storm() {
  while (true) {
    // Interval and probability are read anew on each pass, so changed weather takes effect after
    // the current wait. With 2 seconds and a probability of 0.25, a strike comes about every 8
    // seconds.
    co_yield Task::Seconds(Blender::StateFor(0).lightningStrikeTickInterval.value);
    const float probability = Blender::StateFor(0).lightningStrikeProbability.value;
    if (Random::Value() <= probability && ProgramDirector::IsHost()) {
      SpawnLightningStrike(Util::FlipCoin() ? LightningType::CloudToCloud : LightningType::CloudToGround);
    }
  }
}

// Widens the camera's view by the margin on both sides: a view from 10 to 30 with a margin of 5
// gives 5 to 35. Without a first player, the camera of id 0 is used.
float ThunderstormController::GetSpawnXPosition() const {
  const Ref<Player> player = Managers::Inst()->dominion->playerOne;
  const Bounds view = CameraMarshaller::Inst()->GetCameraForPlayerID(player ? player->playerId : 0)->GetWorldBounds();
  return Random::Range(view.min().x - _spawnAreaMargin, view.max().x + _spawnAreaMargin);
}

void ThunderstormController::SpawnLightningStrike(LightningType type) {
  const bool toGround = type == LightningType::CloudToGround;
  const float strikeX = GetSpawnXPosition();
  const float strikeZ = GetSpawnZPosition();
  Pool::SpawnGO(toGround ? _lightningStrikePrefab : _cloudLightningStrikePrefab,
                {strikeX, toGround ? 0.f : _spawnHeight, strikeZ}, 0.f, Managers::Inst()->level()->object());
}
