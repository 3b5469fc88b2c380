#pragma once

#include <algorithm>
#include <vector>

#include "engine/engine.h"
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
  PoolStatus() = default;
  explicit PoolStatus(int poolID, std::vector<PoolItemStatus> items = {}) : poolID(poolID), items(std::move(items)) {}
  /// The items startIndex .. endIndex - 1 of `core`, as far as it has them.
  PoolStatus(const PoolStatus& core, int startIndex, int endIndex) : poolID(core.poolID) {
    const int count = static_cast<int>(core.items.size());
    const int first = std::clamp(startIndex, 0, count);
    const int last = std::clamp(endIndex, first, count);
    if (first != startIndex || last != endIndex)
      Log::Error("Attempted to copy pool items {0} -> {1} of {2}", startIndex, endIndex, count);
    items.assign(core.items.begin() + first, core.items.begin() + last);
  }

  int poolID = 0;
  std::vector<PoolItemStatus> items;

  void Transfer(auto& stream) { stream(poolID, items); }
};
