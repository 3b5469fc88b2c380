#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

struct StolenBoatPartData {
  int partIndex = 0;
};

/// The copy of a plank that a troll carries off, while the plank itself has to be bought again.
class StolenBoatPart : public Component, public IRPCable, public Persistent::IBehaviour {
 public:
  void SetupPart(int partIndex);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  int PartIndex = 0;
};
