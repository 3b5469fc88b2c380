#pragma once

#include "economy/payable.h"
#include "economy/upgradeable.h"
#include "routine/handles.h"

class Boat;
class Wharf;

/// The dock at which the boat waits. Paying it, with both monarchs there, sails away and ends the stay on the island.
class BoatSailPosition : public Payable, public IUpgradeable {
  REFLECTED

 public:
  /// The boat that waits here, or none.
  Ref<Boat> boat() const { return _boat; }
  void BoatArrived(Ref<Boat> boat);

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  std::type_index GetUpgradeableType() const override { return typeid(BoatSailPosition); }
  void ApplyUpgradeData(Ref<SceneObject> newObject) override;

  void OnCreate() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<SceneObject> p1Hint, p2Hint;          ///< Call the monarch whom the other is waiting for.
  Ref<SceneObject> GemGuard, GemBankChest;  ///< Absent on the trade routes.

  Ref<Wharf> wharf;
  bool hasCalledFollowers = false;

 private:
  bool IsAtPayPoint(Ref<Player> player) const;
  void SettleShipStatistics() const;
  Routine::Steps BoatSailRoutine(Ref<Player> payingPlayer);
  Routine::Steps HintRoutine();
  Routine::Steps DelayBoatRefUpdate();
  void RecvBoatArrival();

  HostCall<> _boatArrivalCall{this, &BoatSailPosition::RecvBoatArrival};

  Ref<Boat> _boat;
  ISkein<Ref<Player>> boatSailRoutine;
  ISkein<> hintRoutine;
  ISkein<> _delayBoatRefUpdate;
};
