#pragma once

#include "engine/engine.h"

class PositionSync;

/// Pins an object's depth and height, and can turn it to face away from the campfire.
class FixedTransform : public Component {
 public:
  void Fix();
  void SetFixY(float newY);
  void SetFixZ(float newZ);

  void OnCreate() override;
  void OnStart() override { Fix(); }
  void OnEnable() override;
  void OnDisable() override { _fixOnEnable = true; }

  bool fixZ = true;
  float z = 0.f;
  bool fixY = false;
  float y = 0.f;
  float randomOffsetRange = 0.01f;  ///< Keeps objects of one kind from sharing a depth.
  bool symmetric = false;           ///< It faces away from the campfire,
  bool flipped = false;             ///< or towards it.
  bool syncOnFix = false;

 private:
  Task FixNextFrame();
  Task PlaceNextFrame();
  void Place();

  bool _fixOnEnable = false;
  bool _placeOnEnable = false;  ///< Fixed as it left play: the pool's placing on enable must not undo it.
  float _zOffset = 0.f;
  Ref<PositionSync> _posSyncRef;
};
