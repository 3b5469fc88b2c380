// The links of an upgrade chain: each payment replaces the object by the next template, on both peers under one id.
#include "economy/payable_upgrade.h"

#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/ship/lighthouse.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/text/string_x.h"
#include "economy/hermits/hermit.h"
#include "economy/lock_indicator.h"
#include "economy/upgradeable.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "realm/technology_age.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_data.h"
#include "world/level/prefab_manager.h"

REFLECT(RequireTagUpgrade) {
  FIELD(tag);
  FIELD(prefab);
}

// In a saved record this is the time still left, as RetrieveData fills it in, and not the full
// length of the cooldown.
REFLECT(PayableUpgradeData) { FIELD(cooldown); }

REFLECT(PayableUpgrade, Payable) {
  FIELD(deactivateAfterUpgrade);
  FIELD(nextPrefab);
  FIELD(onlyInBuildableRegion);
  FIELD(ignoreRegionRestrictIfExpo);
  FIELD(requiresStoneTech);
  FIELD(requiresIronTech);
  FIELD(blockPaymentUpgrade);
  FIELD(cooldown);
  FIELD(passengerUpgrades);
  FIELD(statToIncrement);
}

ENUM_NAMES(LockedReason, Invalid, InvalidTime, Base, InvalidRegion, NoUpgrade, HermitLocked, StoneTechRequired,
           IronTechRequired, NeedsPassengerBalista, NeedsPassengerKnight, NeedsPassengerHorse, NeedsPassengerBaker,
           NeedsPassengerHorn, NotLocked);

namespace {

// The order matters to IsLocked: when several hermits are missing, the last one in this list is
// the reason given.
constexpr std::array PassengerReasons{LockedReason::NeedsPassengerBalista, LockedReason::NeedsPassengerKnight,
                                      LockedReason::NeedsPassengerHorse, LockedReason::NeedsPassengerBaker,
                                      LockedReason::NeedsPassengerHorn};

bool IsPassengerReason(LockedReason reason) {
  return std::ranges::find(PassengerReasons, reason) != PassengerReasons.end();
}

Ref<Player> NearestMonarch(float x) {
  const Ref<Managers> managers = Managers::Inst();
  return managers && managers->dominion ? managers->dominion->GetNearestPlayer(x, false) : nullptr;
}

}  // namespace

// Ballista is the answer for its own reason and for any that is not listed. Calls that come
// through IsLockedForReason bring passenger reasons only.
HermitType PayableUpgrade::GetHermitTypeForLockedReason(LockedReason reason) {
  switch (reason) {
    case LockedReason::NeedsPassengerKnight: return HermitType::Knight;
    case LockedReason::NeedsPassengerHorse: return HermitType::Horse;
    case LockedReason::NeedsPassengerBaker: return HermitType::Baker;
    case LockedReason::NeedsPassengerHorn: return HermitType::Horn;
    default: return HermitType::Ballista;
  }
}

void PayableUpgrade::OnCreate() {
  Payable::OnCreate();
  // The cooldown runs from creation. Loading a record or a network state replaces this time with
  // what was left.
  timeAvailableFrom = DebugDisableCooldown ? 0.f : Time::time() + cooldown;
  // Makes the host reserve an id with each payment, under which both peers register the successor.
  needsNewNetId = true;
}

// Locks

LockedReason PayableUpgrade::RegionLock() const {
  if (!onlyInBuildableRegion) return LockedReason::Invalid;
  const Ref<Managers> managers = Managers::Inst();
  // The region rule is dropped during an expo run if this payable allows it.
  if (ignoreRegionRestrictIfExpo && managers && managers->director && managers->director->doExpoRun) {
    return LockedReason::Invalid;
  }
  // The probe lies half a unit above the object's origin: at y = 2 it tests y = 2.5.
  const Vector2 probe(x(), y() + 0.5f);
  return Physics::OverlapPoint(probe, LayerMask::Of("NotBuildable")) ? LockedReason::InvalidRegion
                                                                     : LockedReason::NotLocked;
}

LockedReason PayableUpgrade::IsLockedForPassenger(Ref<Player> player, std::string_view passengerTag,
                                                  LockedReason reason) const {
  // The first entry with this tag decides. If no entry has it, this hermit has no upgrade to offer
  // here and the result is Invalid.
  for (const RequireTagUpgrade& upgrade : passengerUpgrades) {
    if (upgrade.tag != passengerTag) continue;
    const bool carries = player && player->passenger && player->passenger->CompareTag(passengerTag);
    return carries ? LockedReason::NotLocked : reason;
  }
  return LockedReason::Invalid;
}

LockedReason PayableUpgrade::PassengerLock(Ref<Player> player, LockedReason reason) const {
  if (passengerUpgrades.empty()) return LockedReason::Invalid;
  // In a challenge without hermits none of them could ever be brought, so asking for one is
  // pointless.
  if (const Ref<ChallengeData> challenge = ChallengeData::Current(); challenge && !challenge->includeHermits) {
    return LockedReason::Invalid;
  }
  const HermitType type = GetHermitTypeForLockedReason(reason);
  const LockedReason result = IsLockedForPassenger(player, Hermit::GetHermitTag(type), reason);
  if (result != reason) return result;
  // Only a hermit who still waits in his cabin is worth pointing at.
  const CampaignSaveData* campaign = CampaignSaveData::current();
  // Without a campaign, or with a status list too short for this hermit, he counts as still
  // locked. The size test comes first so that no status is asked for beyond the list.
  const bool stillLocked = !campaign || size_t(type) >= campaign->hermitStatuses.size() ||
                           campaign->GetHermitStatus(type).position == HermitPosition::GemLocked;
  // Invalid drops the hint, and IsLocked goes on to the other reasons.
  return stillLocked ? reason : LockedReason::Invalid;
}

// Tests one reason by itself. The reason handed back means that it locks, NotLocked that its
// condition is met, and Invalid that it does not apply here. Callers compare the result with the
// reason they asked about, so Invalid does not lock.
LockedReason PayableUpgrade::IsLockedForReason(Ref<Player> player, LockedReason reason) {
  if (!player) player = NearestMonarch(x());
  switch (reason) {
    case LockedReason::InvalidTime: {
      // Two things fall under this reason: the cooldown and a building site that is still being
      // worked on.
      if (Time::time() < timeAvailableFrom) return LockedReason::InvalidTime;
      const Ref<WorkableBuilding> site = GetComponent<WorkableBuilding>();
      return site && site->underConstruction() ? LockedReason::InvalidTime : LockedReason::NotLocked;
    }
    // The base version is called by name. The override in this class asks IsLocked, which asks for
    // this reason again, and the calls would never end.
    case LockedReason::Base: return Payable::CanPay(player) ? LockedReason::NotLocked : LockedReason::Base;
    case LockedReason::InvalidRegion: return RegionLock();
    case LockedReason::NoUpgrade: return nextPrefab ? LockedReason::NotLocked : LockedReason::NoUpgrade;
    case LockedReason::StoneTechRequired: {
      if (!requiresStoneTech) return LockedReason::Invalid;
      const Ref<Managers> managers = Managers::Inst();
      const bool unlocked = managers && managers->dominion && managers->dominion->StoneBuildingUnlocked();
      return unlocked ? LockedReason::NotLocked : LockedReason::StoneTechRequired;
    }
    case LockedReason::IronTechRequired: {
      if (!requiresIronTech) return LockedReason::Invalid;
      const Ref<Managers> managers = Managers::Inst();
      const bool unlocked = managers && managers->dominion && managers->dominion->IronBuildingUnlocked();
      // Invalid here and NotLocked in the stone case come to the same in IsLocked, which looks
      // only for the reason itself.
      return unlocked ? LockedReason::Invalid : LockedReason::IronTechRequired;
    }
    default: return IsPassengerReason(reason) ? PassengerLock(player, reason) : LockedReason::NotLocked;
  }
}

// Gives the first obstacle in a fixed order: time, region and the base rules, then passengers,
// then technology, and last the lack of a next template. The order decides which lock the player
// gets to see when several apply.
LockedReason PayableUpgrade::IsLocked(Ref<Player> player) {
  if (!player) player = NearestMonarch(x());
  // Invalid is neither selectable nor payable, so a blocked upgrade does not show at all.
  if (blockPaymentUpgrade) return LockedReason::Invalid;
  for (const LockedReason reason : {LockedReason::InvalidTime, LockedReason::InvalidRegion, LockedReason::Base}) {
    if (IsLockedForReason(player, reason) == reason) return reason;
  }
  LockedReason wanted = LockedReason::NoUpgrade;
  for (const LockedReason reason : PassengerReasons) {
    const LockedReason result = IsLockedForReason(player, reason);
    // A fitting passenger opens the upgrade at once, before the stone and iron rules are looked
    // at.
    if (result == LockedReason::NotLocked) return LockedReason::NotLocked;
    if (result == reason) wanted = reason;
  }
  for (const LockedReason reason : {LockedReason::StoneTechRequired, LockedReason::IronTechRequired}) {
    if (IsLockedForReason(player, reason) == reason) return reason;
  }
  // A missing hermit locks only where there is no ordinary upgrade. With nextPrefab set the result
  // is NotLocked; without it, it is the hermit's reason, or NoUpgrade if no hermit is wanted
  // either.
  return nextPrefab ? LockedReason::NotLocked : wanted;
}

// Wider than CanPay on purpose: an upgrade that waits for technology or a hermit can still be
// selected, so that OnSelect can show its lock. Time, region, base rules and a missing upgrade
// hide it.
bool PayableUpgrade::CanSelect(Ref<Player> player) {
  const LockedReason reason = IsLocked(player);
  const bool shows = reason == LockedReason::StoneTechRequired || reason == LockedReason::IronTechRequired ||
                     IsPassengerReason(reason) || reason == LockedReason::NotLocked;
  return shows && activeInHierarchy();
}

bool PayableUpgrade::CanPay(Ref<Player> player) {
  return Payable::CanPay(player) && IsLocked(player) == LockedReason::NotLocked;
}

// The swap

Ref<SceneObject> PayableUpgrade::GetUpgradePrefab(bool paid) {
  // The hermit noted for this payment decides, not whoever rides along now. On a client
  // ApplyVerdict has set it from the host's message, so both peers pick the same template.
  if (!interactingPlayerHermitType) return nextPrefab;
  const std::string_view tag = Hermit::GetHermitTag(*interactingPlayerHermitType);
  for (const RequireTagUpgrade& upgrade : passengerUpgrades) {
    if (upgrade.tag != tag) continue;
    // The passenger is used up only by a real payment, and only when the list has an upgrade for
    // him. One who does not match stays, and nextPrefab is built.
    if (paid && interactingPlayer()) interactingPlayer()->OnPassengerUsed();
    return upgrade.prefab;
  }
  return nextPrefab;
}

Ref<SceneObject> PayableUpgrade::CreateSuccessor() {
  const Ref<SceneObject> prefab = BiomeData::GetAssetSwap(GetUpgradePrefab(true));
  if (!prefab) {
    Log::Error("{0} has nothing to be upgraded to", name());
    return nullptr;
  }
  const Ref<SceneObject> successor = Instantiate(prefab, Placement{.parent = parent(), .active = false});
  const Vector3 here = localPosition();
  // The place is taken over from this object, but the depth comes from the template: at (12, 0, 3)
  // with a template depth of 1 the successor stands at (12, 0, 1).
  successor->setLocalPosition(Vector3(here.x, here.y, prefab->localPosition().z));
  successor->setLocalRotation(0.f);
  successor->setLocalScale(localScale());
  // It was created inactive and is switched on only now, so it starts with its final place and
  // scale.
  successor->SetActive(true);
  return successor;
}

void PayableUpgrade::HandStateOver(Ref<SceneObject> successor) const {
  // Components are paired by their upgradeable type, and the first match on the successor is
  // taken. One without a counterpart is logged and its state is left behind, while the others are
  // still handed over.
  for (const Ref<IUpgradeable>& old : GetComponents<IUpgradeable>()) {
    const std::type_index type = old->GetUpgradeableType();
    Ref<IUpgradeable> counterpart;
    for (const Ref<IUpgradeable>& candidate : successor->GetComponents<IUpgradeable>()) {
      if (candidate->GetUpgradeableType() == type) {
        counterpart = candidate;
        break;
      }
    }
    if (!counterpart) {
      const IUpgradeable& kind = *old;
      Log::Error("Couldn't find counterpart upgradeable component '{0}' when upgrading from '{1}' -> '{2}'",
                 StringX::PrettyName(typeid(kind)), name(), successor->name());
      continue;
    }
    // The data has to be in place before OnUpgraded tells the counterpart that the upgrade is
    // done.
    old->ApplyUpgradeData(successor);
    counterpart->OnUpgraded();
  }
}

// The successor is made, registered and given the old state while this object still exists, and
// only then is this one switched off or destroyed. Without a template nothing happens, and the old
// object stays.
void PayableUpgrade::Pay() {
  const Ref<SceneObject> successor = CreateSuccessor();
  if (!successor) return;
  OnPayableUpgraded(successor);
  const CRPCType kind = parentHeaderRef ? parentHeaderRef->headerType : CRPCType::SemiStatic;
  // An id from 0 up is the one the host reserved, and registering under it lets both peers mean
  // the same object. With a negative id the postbox is not given a number.
  if (nextObjectNetId >= 0) {
    NetworkPostbox::RegisterObject(successor, nextObjectNetId, kind);
  } else {
    NetworkPostbox::RegisterObject(successor, kind);
  }
  HandStateOver(successor);

  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->dominion) {
    // Both monarchs let go of this object before it goes away.
    if (const Ref<Player> one = managers->dominion->GetPlayer(0)) Deselect(one);
    if (Managers::IsP2Active()) {
      if (const Ref<Player> two = managers->dominion->GetPlayer(1)) Deselect(two);
    }
  }
  if (statToIncrement != Stat::Null) {
    if (const Ref<Managers> managers = Managers::Inst(); managers && managers->stats) {
      managers->stats->Increment(statToIncrement);
    }
  }
  if (deactivateAfterUpgrade) {
    object()->SetActive(false);
  } else {
    Destroy(object());
  }
  CountStatistics();
}

void PayableUpgrade::CountStatistics() const {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->stats) return;
  // The tag is that of the old object, so only the step away from a foundation counts as a wall
  // built.
  if (CompareTag("WallFoundation")) managers->stats->Increment(Stat::WallsBuilt);
  if (!nextPrefab) return;
  if (nextPrefab->CompareTag("Lighthouse")) {
    if (const Ref<Lighthouse> lighthouse = nextPrefab->GetComponent<Lighthouse>()) {
      if (lighthouse->techAge == TechnologyAge::Iron) {
        CountForPayer(Stat::P1_LighthousesUpgradedToIron, Stat::P2_LighthousesUpgradedToIron);
      } else if (lighthouse->techAge == TechnologyAge::Wood) {
        CountForPayer(Stat::P1_LighthousesBuilt, Stat::P2_LighthousesBuilt);
      }
      // A lighthouse is finished here. One that is neither iron nor wood raises no count.
      return;
    }
  }
  // Both sides are tested: this object by its tag and the next one by its component.
  if (CompareTag("Farmhouse") && nextPrefab->GetComponent<Farmhouse>()) {
    CountForPayer(Stat::P1_BuiltFarm, Stat::P2_BuiltFarm);
  }
}

void PayableUpgrade::SetNextPrefab(int prefabId) {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<SceneObject> prefab = managers && managers->prefabs ? managers->prefabs->GetPrefabById(prefabId) : nullptr;
  if (!prefab) {
    // An unknown id leaves the former nextPrefab in place and is not sent on.
    Log::Error("Tried to set next prefab for {0} to prefab id {1} which doesnt exist!", name(), prefabId);
    return;
  }
  nextPrefab = prefab;
  // Only the id travels. A peer without world authority just sets its own template and sends
  // nothing.
  if (NetworkBigBoss::HasWorldAuth()) _nextPrefabCall.Send(prefabId);
}

// Lock indicators

void PayableUpgrade::OnSelect() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) return;
  for (int id = 0; id < 2; ++id) {
    const Ref<Player> player = managers->dominion->GetPlayer(id);
    // Needed because CanSelect admits upgrades that CanPay refuses. Each monarch is judged alone,
    // so one may see a lock where the other can pay.
    if (player && IsSelectedBy(player) && !CanPay(player)) ShowLockIndicator(player);
  }
}

void PayableUpgrade::ShowLockIndicator(Ref<Player> player) {
  // Each of the two players has an indicator, spawned at the first need and then only shown and
  // hidden.
  Ref<LockIndicator>& indicator = _spawnedLockIndicators[player->playerId == 1 ? 1 : 0];
  if (!indicator) {
    const Ref<Managers> managers = Managers::Inst();
    const Ref<LockIndicator> prefab = managers && managers->holder ? managers->holder->lockIndicator : nullptr;
    if (!prefab) {
      Log::Error("{0} has no lock indicator to show", name());
      return;
    }
    indicator = Pool::Spawn(prefab, position(), 0.f, object());
    indicator->owningPayable = this;
    // The lock sits half a unit above the highest coin slot. With the indicator at 1 and slots at
    // 2 and 2.4, it goes to 2.9.
    float top = indicator->y();
    for (const Ref<SpriteRenderer>& slot : CoinIndicatorsOf(player)) {
      if (slot) top = std::max(top, slot->y());
    }
    indicator->setPosition(Vector3(x() + GetCoinPosition().x, top + 0.5f, indicator->z()));
    // The second player's lock goes to a layer of its own only in co-op; otherwise both use the
    // same one.
    const bool ownView = player->playerId == 1 && Managers::COOP_ENABLED;
    indicator->object()->setLayer(LayerMask::NameToLayer(ownView ? "ParallaxB" : "ParallaxA"));
  }
  indicator->object()->SetActive(true);
}

void PayableUpgrade::OnDeselect(Ref<Player> player) {
  const Ref<LockIndicator>& indicator = _spawnedLockIndicators[player->playerId == 1 ? 1 : 0];
  // The indicator is hidden only while the player still counts as having this selected, so this
  // must run before the selection is cleared. It is kept for the next time.
  if (IsSelectedBy(player) && indicator) indicator->object()->SetActive(false);
}

// Saving

SavedRecord PayableUpgrade::RetrieveData() { return PayableUpgradeData{RemainingCooldown()}; }

// The record holds seconds left, which are added to the present clock. Saved with 12 left and
// loaded at time 100, the upgrade opens at 112.
void PayableUpgrade::ApplyData(const SavedRecord& record) {
  // The file's reader refuses a cooldown that is not finite, as the catch-up's reader does below.
  timeAvailableFrom = Time::time() + record.As<PayableUpgradeData>().cooldown;
}

// Writes a single float, and DeserializeFromData must read exactly that, or whatever follows in
// the buffer would be read from the wrong place.
void PayableUpgrade::GetSerializationData() { ByteBuffer::Write(RemainingCooldown()); }

void PayableUpgrade::DeserializeFromData() {
  float left = 0.f;
  ByteBuffer::ReadInto(left);
  // The time left is counted from this peer's own clock, so the clocks of the two peers need not
  // agree.
  timeAvailableFrom = Time::time() + left;
}
