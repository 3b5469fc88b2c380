/*
 * Compares the sign of the local x scale with the sign last sent or received, and sends it when
 * the two differ.
 */
#pragma once

#include "net/rpcable.h"

/// Mirrors only which way an object faces.
class DirectionSync : public Component, public IRPCable {
 public:
  void OnEnable() override;
  void OnUpdate() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

 private:
  // A scale of zero counts as 1, so the result never equals the 0 that marks a fresh
  // lastSentDirection.
  int16_t direction() const { return localScale().x >= 0.f ? 1 : -1; }
  void RecvDirection(int16_t sign);

  PeerCall<int16_t> _sendDir{this, &DirectionSync::RecvDirection};
  int16_t lastSentDirection = 0;
};
