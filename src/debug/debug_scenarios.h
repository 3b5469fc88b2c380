#pragma once

#include "debug/debug_component.h"
#include "routine/handles.h"

class BoatSailPosition;

/// Sets up, in one press, a situation that takes long to play to: a cave assault, a departure, a loss, a whole town.
class DebugScenarios : public DebugComponent {
  REFLECTED

 public:
  void OnCreate() override;

 private:
  Ref<SceneObject> Spawn(std::string_view path);
  Task GoToCaveAndSpawnBomb();
  /// None, and no move, on an island without a place to sail from.
  static Ref<BoatSailPosition> MoveToSailPosition();
  void OnButtonTeleportToBeach(bool spawnBoat);
  void GetOnBoatPressed();
  Task LaunchBoat(Ref<BoatSailPosition> sailPosition, bool board);
  Task LoseGame();
  void OnButtonBuildSettlement();
  /// Pays for every upgrade within `radius`, widening that as it runs out, for `time` seconds or with a negative time
  /// until there is a forge. With `reset`, running out of time also turns the building switches off.
  Routine::Steps AutoBuilder(float time, bool reset, float radius);

  ISkein<float, bool, float> _autoBuilder;
};
