/*
 * Declares a bush that is paid for once and then stays closed until a cluster reports that its
 * berries are back.
 */
#pragma once

#include "economy/payable.h"
#include "economy/wilds/forageable_bush.h"
#include "saves/persistent.h"

// The entries of bushDatas stand in the order of subBushes and carry no other key.
struct PayableBushData {
  bool paid = false;
  std::vector<ForageableBushData> bushDatas;
};

/// A berry bush, the farmers' winter work. Paying it marks all its clusters for foraging.
class PayableBush : public Payable, public Persistent::IBehaviour {
 public:
  // For the clusters.
  void ResetPayStatus();
  void SendBerryStatus(Ref<ForageableBush> bush, bool status) const;

  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && !paid; }
  void Pay() override;

  void OnEnable() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  bool paid = false;

 private:
  // Looked up afresh at each call. A cluster's position here is its index in saves and messages.
  std::vector<Ref<ForageableBush>> subBushes() const { return GetComponentsInChildren<ForageableBush>(true); }
  void RecvPayReset() { paid = false; }
  void RecvBerryStatus(int index, bool hasBerries);

  // These two calls carry the reopening and each cluster's berry state to the other peer.
  HostCall<> _payResetCall{this, &PayableBush::RecvPayReset};
  HostCall<int16_t, bool> _berryStatusCall{this, &PayableBush::RecvBerryStatus};
};
