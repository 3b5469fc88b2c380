#pragma once

#include "economy/locked_reason.h"
#include "economy/payable.h"
#include "saves/persistent.h"

class LockIndicator;

/// What an upgrade becomes instead when the paying monarch carries the hermit with that tag.
struct RequireTagUpgrade {
  std::string tag;
  Ref<SceneObject> prefab;
};

struct PayableUpgradeData {
  float cooldown = 0.f;  ///< What is left of it.
};

/// A payable that replaces its own object by the next of a chain: a mound by a palisade, a camp by a keep.
class PayableUpgrade : public Payable, public Persistent::IBehaviour {
 public:
  using LockedReason = ::LockedReason;

  /// The first reason that applies. Without a player, the nearest monarch is meant.
  LockedReason IsLocked(Ref<Player> player = nullptr);
  /// One test alone: `reason` when it locks, Invalid when it does not apply.
  LockedReason IsLockedForReason(Ref<Player> player, LockedReason reason);
  LockedReason IsLockedForPassenger(Ref<Player> player, std::string_view passengerTag, LockedReason reason) const;
  static HermitType GetHermitTypeForLockedReason(LockedReason reason);

  bool HasUpgrade() const { return bool(nextPrefab); }
  /// What the present payment builds. With `paid`, a hermit whose upgrade it is gets off to build it.
  Ref<SceneObject> GetUpgradePrefab(bool paid);
  /// Changes the next template, on both peers, to the one with that id.
  void SetNextPrefab(int prefabId);
  /// Upgrades free of charge.
  void UpgradeNow() { FakePay(); }

  bool CanPay(Ref<Player> player) override;
  bool CanSelect(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  static inline bool DebugDisableCooldown = false;

  /// Raised with the new object, while the old one is still there.
  Event<Ref<SceneObject>> OnPayableUpgraded;

  Ref<SceneObject> nextPrefab;
  std::vector<RequireTagUpgrade> passengerUpgrades;
  bool deactivateAfterUpgrade = false;
  Stat statToIncrement{};

  bool requiresStoneTech = false;
  bool requiresIronTech = false;
  bool onlyInBuildableRegion = true;
  bool ignoreRegionRestrictIfExpo = false;
  bool blockPaymentUpgrade = false;
  float cooldown = 0.f;           ///< Seconds after it was made before it can be upgraded.
  float timeAvailableFrom = 0.f;  ///< In game time.

 protected:
  void OnSelect() override;
  void OnDeselect(Ref<Player> player) override;

 private:
  float RemainingCooldown() const { return std::max(0.f, timeAvailableFrom - Time::time()); }
  LockedReason RegionLock() const;
  LockedReason PassengerLock(Ref<Player> player, LockedReason reason) const;

  Ref<SceneObject> CreateSuccessor();
  void HandStateOver(Ref<SceneObject> successor) const;
  void CountStatistics() const;
  void ShowLockIndicator(Ref<Player> player);

  HostCall<int> _nextPrefabCall{this, &PayableUpgrade::SetNextPrefab};
  std::array<Ref<LockIndicator>, 2> _spawnedLockIndicators;  ///< By player.
};
