/*
 * Declares the ground as a component whose box can be saved and sent, with GroundData as the saved
 * form; the class keeps no copy of the shape itself.
 */
#pragma once

#include "common/maths/serializable_vector.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

struct GroundData {
  SerializableVector2 colliderOffset;
  SerializableVector2 colliderSize;
};

/// The box that everything stands on, which spans the island.
class Ground : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

 private:
  void SetShape(Vector2 offset, Vector2 size);
};
