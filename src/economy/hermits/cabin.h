#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

class Hermit;

struct CabinData {
  int price = 0;
  bool needsGems = false;
};

/// A hermit's home in the woods. Paying it brings him out, for the rest of the reign.
class Cabin : public Payable, public Persistent::IBehaviour {
 public:
  /// Whether the hermit is at home.
  bool canPay() const;
  /// A hermit who has served an earlier reign comes out again for a few coins.
  void SetCostToPostLoss();

  bool CanPay(Ref<Player> player) override { return canPay() && Payable::CanPay(player); }
  void Pay() override;

  void OnEnable() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<Hermit> hermitPrefab;
  HermitType hermitType = HermitType::Horse;

 private:
  void RecvPayAllowed(bool allowed) { clientsideCanPay = allowed; }

  HostCall<bool> _payAllowedCall{this, &Cabin::RecvPayAllowed};
  bool clientsideCanPay = true;
};
