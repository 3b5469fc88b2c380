/*
 * Ties a wall's hit points to its looks, its repair job and the realm's borders. Damage and repair
 * both end in UpdateGraphics, and the realm recalculates its borders when the wall is breached,
 * fully mended or newly built. The realm, through its work list, hands out the repair job, whose
 * steps come back through OnJobFinish. A wall leaves in one of two ways, by falling through
 * DestroyWall or by being replaced, and destructionHandled tells OnDestroy which it was. The peer
 * with authority decides a fall and sends the wreck's net id to the other.
 */
#include "buildings/walls/wall.h"

#include "buildings/construction/workable_building.h"
#include "citizens/habits/bearings.h"
#include "citizens/jobs/job_priorities.h"
#include "common/scene/managers.h"
#include "common/units/require.h"
#include "economy/payable_upgrade.h"
#include "economy/statues/deity.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/scenery/debris_group.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "saves/campaign_save_data.h"
#include "units/damageable.h"
#include "wildlife/guide/ghost_hint_trigger.h"

REFLECT(Wall, Workable) {
  FIELD(level);
  FIELD(wallEraLevel);
  FIELD(repairRate);
  FIELD(repairRateAboveMax);
  FIELD(bonusHitPointsMultiplier);
  FIELD(minimumIntactHitPoints);
  FIELD(debrisPrefab);
  FIELD(wreckPrefab);
  FIELD(sparklesPrefab);
}

namespace {

constexpr Vector3 kSparklesPosition{0.f, 0.875f, -0.001f};
constexpr float kFlashSeconds = 0.2f;
constexpr float kFallenDebrisSeconds = 8.f;
constexpr float kLeftoverDebrisSeconds = 5.f;

void RefreshLandInfo() {
  if (CampaignSaveData* campaign = CampaignSaveData::current()) campaign->currentReign.UpdateCurrentLandInfo();
}

}  // namespace

// ---- What it is

bool Wall::isIntact() const {
  // With 100 initial points and a share of 0.75, a wall at 75 is intact and one at 74 is not. The
  // measure is the initial value, so the deity's bonus does not raise the bar.
  const float intactFrom = minimumIntactHitPoints * static_cast<float>(_damageable->initialHitPoints);
  return static_cast<float>(_damageable->hitPoints()) >= intactFrom && !_workableBuilding->underConstruction();
}

int Wall::GetTotalMaxHitPoints() const {
  if (CampaignSaveData::GetDeityStatus(Deity::Worker) != DeityStatus::Activated) return _damageable->initialHitPoints;
  // A multiplier of 1.8 turns 100 initial points into 180; fractions are dropped.
  return Mathf::FloorToInt(bonusHitPointsMultiplier * static_cast<float>(_damageable->initialHitPoints));
}

// ---- Its life

void Wall::OnCreate() {
  _spriteRenderer = Require::Component<SpriteRenderer>(this);
  _damageable = Require::Component<Damageable>(this);
  _payableUpgrade = Require::Component<PayableUpgrade>(this);
  _workableBuilding = Require::Component<WorkableBuilding>(this);
  isHornUpgrade = bool(object()->FindChild("Horn"));
}

// Activation raises the maximum, so a wall that had nothing to mend may need work at once.
void Wall::OnEnable() { CampaignSaveData::OnDeityActivated.Subscribe(this, &Wall::OfferRepairIfNeeded); }

void Wall::OnDisable() { CampaignSaveData::OnDeityActivated.Unsubscribe(this, &Wall::OfferRepairIfNeeded); }

void Wall::OnStart() {
  Dominion& realm = Bearings::Realm();
  realm.AddWall(this);
  RefreshLandInfo();

  if (debrisPrefab) {
    _debrisGroup = Instantiate(debrisPrefab, position());
    _debrisGroup->SwitchParent(parent(), localScale());
    // Kept hidden until UpdateGraphics finds the wall below its initial points.
    _debrisGroup->object()->SetActive(false);
  }

  realm.OnBecameSafe.Subscribe(this, &Wall::OfferRepairIfNeeded);
  _damageable->OnReceiveDamage.Subscribe(this, &Wall::OnReceiveDamage);
  _damageable->OnReceiveRemoteDamage.Subscribe(this, &Wall::UpdateGraphics);
  _damageable->OnDeath.Subscribe(this, &Wall::OnDeath);
  _payableUpgrade->OnPayableUpgraded.Subscribe(this, &Wall::OnUpgraded);
  _workableBuilding->OnConstructionComplete.Subscribe(this, &Wall::OnBuilt);

  if (sparklesPrefab) {
    _sparkles = Instantiate(sparklesPrefab, object());
    _sparkles->setLocalPosition(kSparklesPosition);
  }

  // A wall can start out damaged, or below a raised maximum, without a damage event to announce
  // its work.
  if (JobAvailable()) realm.AddWork(this);
  UpdateGraphics();
  UpdateInvunerableState();
}

void Wall::OnDestroy() {
  _damageable->OnReceiveDamage.Unsubscribe(this, &Wall::OnReceiveDamage);
  _damageable->OnReceiveRemoteDamage.Unsubscribe(this, &Wall::UpdateGraphics);
  _damageable->OnDeath.Unsubscribe(this, &Wall::OnDeath);
  _workableBuilding->OnConstructionComplete.Unsubscribe(this, &Wall::OnBuilt);
  // On teardown the managers or the realm may go first, and then there is nothing left to sign off
  // from.
  if (Managers::InstExists() && Bearings::HasRealm()) {
    Dominion& realm = Bearings::Realm();
    realm.OnBecameSafe.Unsubscribe(this, &Wall::OfferRepairIfNeeded);
    // A wall that did not fall is being replaced by its next level.
    if (!destructionHandled) realm.ReplaceWall(this);
    realm.RemoveWork(this);
  }
  RefreshLandInfo();
  // A fallen wall has already given its debris away, so this handles debris that is still
  // attached.
  if (_debrisGroup) Destroy(std::exchange(_debrisGroup, nullptr)->object(), kLeftoverDebrisSeconds);
}

// ---- Repairs

bool Wall::JobAvailable() const { return _damageable->hitPoints() < GetTotalMaxHitPoints(); }

int Wall::GetJobPriority() const { return Managers::Inst()->jobPriorities->repairWallPrio; }

void Wall::OfferRepairIfNeeded() {
  if (JobAvailable()) Bearings::Realm().AddWork(this);
}

bool Wall::OnJobFinish(Ref<Worker>) {
  // Two workers may share the job, and the other one may have just finished it.
  if (!JobAvailable()) return false;
  const int hitPoints = _damageable->hitPoints();
  // The last step may take it past the maximum.
  _damageable->setHitPoints(hitPoints + (hitPoints < _damageable->initialHitPoints ? repairRate : repairRateAboveMax));
  if (_damageable->hitPoints() >= GetTotalMaxHitPoints()) {
    Dominion& realm = Bearings::Realm();
    realm.RemoveWork(this);
    // Repairs touch the borders at this point, not when the wall passes its intact threshold.
    realm.CalculateBorders();
    // Arms the breach report in OnReceiveDamage again.
    fullyRepaired = true;
  }
  UpdateGraphics();
  return false;
}

// ---- Damage

void Wall::OnReceiveDamage() {
  Dominion& realm = Bearings::Realm();
  // By night the repairs wait for the realm to be safe again.
  if (realm.isSafe()) OfferRepairIfNeeded();
  UpdateGraphics();
  if (_debrisGroup) _debrisGroup->FlashOverlay(_damageable->flashColor, kFlashSeconds);
  // With 100 initial points and a share of 0.75, a full wall struck down to 74 is reported, and a
  // further blow to 60 is not. After a partial repair to 90, another drop below 75 stays silent as
  // well, because the flag returns only with a full repair.
  if (!isIntact() && fullyRepaired) {
    realm.CheckShouldSpawnShieldWall(this);
    realm.CalculateBorders();
    fullyRepaired = false;
  }
}

void Wall::OnBuilt() {
  if (Bearings::HasRealm()) Bearings::Realm().CalculateBorders();
}

void Wall::OnDeath() {
  // A peer without authority leaves its wall standing until the host's call brings the wreck's id.
  if (NetworkBigBoss::HasWorldAuth()) DestroyWall(-1);
}

void Wall::DestroyWall(int nextObjectNetId) {
  // A second death or call must not leave a second wreck.
  if (destructionHandled) return;
  const bool hasAuthority = NetworkBigBoss::HasWorldAuth();
  // The wreck is placed content like the wall, and its upgrade reserves the ids of that kind.
  const CRPCType kind = parentHeaderRef ? parentHeaderRef->headerType : CRPCType::SemiStatic;
  // Checked before anything changes, so a bad message leaves the wall as it was. The id must be
  // zero or more and not in use; the host passes -1 because its id is assigned on registering.
  if (!hasAuthority && (nextObjectNetId < 0 || NetworkPostbox::GetObjectFromID(nextObjectNetId, kind)))
    throw BadMessage(Format("the wreck's net id {0} is not free", nextObjectNetId));

  if (_debrisGroup) {
    _debrisGroup->CrumblePercentage(1.f);
    // Letting go of the group here keeps OnDestroy from scheduling it again with the shorter
    // delay.
    Destroy(std::exchange(_debrisGroup, nullptr)->object(), kFallenDebrisSeconds);
  }
  Bearings::Realm().DestroyWall(this);
  destructionHandled = true;

  if (const Ref<SceneObject> wreck = CreateWreck()) {
    if (hasAuthority) {
      // Registering comes first, since the id that is sent is read back from the postbox. The
      // receiving peer registers its own wreck under that same id.
      NetworkPostbox::RegisterObject(wreck, kind);
      _destroyedCall.Send(NetworkPostbox::GetNetID(wreck, kind));
    } else {
      NetworkPostbox::RegisterObject(wreck, nextObjectNetId, kind);
    }
  }
  // Last, because the wreck takes its parent, place and scale from this wall.
  Destroy(object());
}

Ref<SceneObject> Wall::CreateWreck() const {
  if (!wreckPrefab) return nullptr;
  // Created inactive and switched on once placed, so its enable hooks do not run at the wrong
  // spot.
  const Ref<SceneObject> wreck = Instantiate(wreckPrefab, Placement{.parent = parent(), .active = false});
  if (const Ref<GhostHintTrigger> hint = wreck->GetComponent<GhostHintTrigger>()) hint->SetIsGhostHintEnabled(false);
  // Depth comes from the prefab, as a wreck may lie at another depth than the wall.
  wreck->setLocalPosition({localPosition().x, localPosition().y, wreckPrefab->localPosition().z});
  wreck->setLocalScale(localScale());
  wreck->SetActive(true);
  return wreck;
}

void Wall::OnUpgraded() {
  // The upgrade takes over from this wall, so its debris goes at once instead of lingering.
  // OnDestroy then finds no group.
  if (_debrisGroup) DestroyImmediate(std::exchange(_debrisGroup, nullptr)->object());
  const Ref<Player> player = _payableUpgrade->interactingPlayer();
  if (!player) return;
  // The number is this wall's own level, from which the upgrade starts: level 1 counts towards the
  // second wood tier. Levels without a case add to no statistic.
  switch (level) {
    case 1:
      return Stats::Increment(Stat::P1_WallUpgradedToWoodTier2, Stat::P2_WallUpgradedToWoodTier2, player->playerId);
    case 3:
      return Stats::Increment(Stat::P1_WallUpgradedToStoneTier2, Stat::P2_WallUpgradedToStoneTier2, player->playerId);
    case 4:
      return Stats::Increment(Stat::P1_WallUpgradedToIronTier1, Stat::P2_WallUpgradedToIronTier1, player->playerId);
    default: return;
  }
}

// ---- Looks

void Wall::UpdateGraphics() {
  const float hitPoints = static_cast<float>(_damageable->hitPoints());
  const float initial = static_cast<float>(_damageable->initialHitPoints);
  if (hitPoints < initial) {
    _spriteRenderer->setEnabled(false);
    if (_debrisGroup) {
      _debrisGroup->object()->SetActive(true);
      // Crumbles by the share that is lost: 75 of 100 points gives 0.25. At the initial value or
      // above, the whole sprite is shown instead.
      _debrisGroup->CrumblePercentage(1.f - hitPoints / initial);
    }
  } else {
    if (_debrisGroup) {
      _debrisGroup->ResetAll();
      _debrisGroup->object()->SetActive(false);
    }
    _spriteRenderer->setEnabled(true);
  }

  if (!_sparkles) return;
  // They show while it holds more than half of the bonus that it can hold.
  const float threshold = (bonusHitPointsMultiplier + 1.f) * 0.5f * initial;
  // Comparing with the current state means Play is called on a change and not with each update.
  if (!_sparkles->emitting && hitPoints > threshold) {
    _sparkles->emitting = true;
    _sparkles->Play();
  } else if (_sparkles->emitting && hitPoints <= threshold) {
    _sparkles->emitting = false;
  }
}

// ---- The cheat

void Wall::UpdateInvunerableState() {
  // The handle keeps a second call from starting a second loop.
  if (InvunerableWalls && !invunerableWallsRoutine)
    invunerableWallsRoutine = StartTask(UpdateInvunerable(), "UpdateInvunerable");
}

Task Wall::UpdateInvunerable() {
  while (InvunerableWalls) {
    // Compares for inequality, so points above the maximum are brought down to it too.
    if (_damageable->hitPoints() != GetTotalMaxHitPoints()) {
      _damageable->setHitPoints(GetTotalMaxHitPoints());
      UpdateGraphics();
    }
    co_yield Task::NextFrame();
  }
  // Cleared when the loop ends, so that switching the cheat on again can start a new one.
  invunerableWallsRoutine = nullptr;
}
