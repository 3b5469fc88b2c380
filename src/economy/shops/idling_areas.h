#pragma once

#include "common/units/ranges.h"

class Mover;

/// The stretches of free ground near the campfire, shared out among those who wait there without a job.
class IdlingAreas {
 public:
  static constexpr float MIN_IDLING_DISTANCE_FROM_CAMP = 0.5f;
  static constexpr float MAX_IDLING_DISTANCE_FROM_CAMP = 24.f;
  static constexpr float IDLING_SPOT_WIDTH = 0.5f;

  /// Surveys the ground anew, and gives everybody the area with room that is nearest to where they stand.
  void UpdateIdlingPositions();
  /// Whether the spot is inside the borders, near but not at the campfire, and clear of fixed payables.
  static bool IsSpotFree(float spotPos, float borderL, float borderR);

  /// Where the mover should wander. When all areas are full, that is simply around the campfire.
  FloatRange GetIdlingArea(Ref<Mover> mover);
  void RemoveIdlingMover(Ref<Mover> mover);

 private:
  struct IdlingPosition {
    float posL = 0.f;
    float posR = 0.f;
    std::vector<Ref<Mover>> idlingMovers;

    bool HasRoom() const;
    float DistanceTo(float x) const;
  };

  void FindAreas();
  /// Null when all are full.
  IdlingPosition* NearestWithRoom(float x);

  std::vector<IdlingPosition> idlingPositions;
};
