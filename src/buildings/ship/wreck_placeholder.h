#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

struct WreckPlaceholderData {
  bool isActive = true;
};

/// The wreck of the ship in which the monarch came. It is hidden when a lighthouse brings the boat in whole.
class WreckPlaceholder : public Component, public Persistent::IBehaviour, public IRPCable {
  REFLECTED

 public:
  /// Puts player one beside the wreck.
  void MovePlayer();

  void OnCreate() override;
  void OnStart() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

 private:
  bool _shouldMovePlayer = false;
};
