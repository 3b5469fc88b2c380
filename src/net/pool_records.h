#pragma once

#include <vector>

#include "net/crpc_data.h"

/// The notices by which the object pools of the two peers stay in step.

/// An object was taken from a synchronised pool.
struct PoolSpawn {
  int poolID = 0;
  int dynSyncID = 0;
  int poolIndex = 0;  // Known to the sender only.
  float posX = 0.f;
  float posY = 0.f;
  float posZ = 0.f;
  bool facingRight = false;

  void Transfer(auto& stream) { stream(poolID, dynSyncID, posX, posY, posZ, facingRight); }
};

/// An object went back to its pool.
struct PoolDespawn {
  int dynSyncID = 0;

  void Transfer(auto& stream) { stream(dynSyncID); }
};

/// One spawned object, as a joining client needs to know it.
struct PoolItemStatus {
  int itemIndex = 0;
  int dynSyncID = 0;
  bool itemActive = false;
  float posX = 0.f;
  float posY = 0.f;
  float posZ = 0.f;
  bool facingRight = false;
  std::vector<IRPCData> componentData;

  void Transfer(auto& stream) {
    stream(itemIndex, dynSyncID, itemActive);
    stream.Coordinate(posX);
    stream.Coordinate(posY);
    stream.Coordinate(posZ);
    stream(facingRight, componentData);
  }
};

/// Everything that is out of one pool.
struct PoolStatus {
  int poolID = 0;
  std::vector<PoolItemStatus> items;

  void Transfer(auto& stream) { stream(poolID, items); }
};
