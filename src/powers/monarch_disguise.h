#pragma once

#include "engine/engine.h"
#include "units/damage_source.h"

class Player;

/// A monarch's time in another shape: out of sight and out of harm's way, and afterwards just as before.
class MonarchDisguise {
 public:
  /// Hides the steed and all on it, except for what is on `stillShown` itself.
  void PutOn(Ref<Player> monarch, Ref<SceneObject> stillShown, bool canGrabCoins);
  /// Does nothing unless it is worn.
  void TakeOff();
  bool isWorn() const { return bool(_monarch); }

 private:
  Ref<Player> _monarch;
  DamageSource _damagedBy = DamageSource::None;
  std::vector<Ref<Component>> _hidden;  ///< Only what was showing, so that a crown that was off stays off.
};
