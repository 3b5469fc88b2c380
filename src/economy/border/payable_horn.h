#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

class Wall;

/// A horn is saved only so that it comes back with its wall.
struct PayableHornData {};

/// The horn on a wall, which calls all soldiers to guard that wall or, blown again, calls them off.
class PayableHorn : public Payable, public Persistent::IBehaviour {
 public:
  void Pay() override;

  void OnStart() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord&) override {}

  Ref<AudioEmitter> soundOnCall, soundOnCancel;
  float hornWallOffset = 0.75f;
  bool isActive = false;

 private:
  Ref<Wall> _wall;
};
