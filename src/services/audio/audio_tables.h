#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// The sounds that animation events play by index.
class AudioAnimationEvents : public Asset {
 public:
  std::vector<Ref<AudioEmitter>> audioEmitter;
};

/// The sounds that the co-op partner hears too, each at the index that is its `networkSyncId`.
class SyncedEmittersData : public Asset {
 public:
  std::vector<Ref<AudioEmitter>> emitters;

  /// None for an id that is not in the table.
  Ref<AudioEmitter> GetEmitter(int id) const;
};
