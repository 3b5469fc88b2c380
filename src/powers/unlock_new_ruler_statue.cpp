/*
 * Runs a caged ruler through four states: Locked, WaitingForArcher, Free and Unlocked. The land
 * picks the ruler, a payment or the cage's death moves the state on, and the figure and the price
 * are then brought into line with it. While it waits, the side with world authority keeps looking
 * for an archer to assign. Saves hold only the state; the network message adds the land, from
 * which the ruler is worked out again.
 */
#include "powers/unlock_new_ruler_statue.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "soldiers/archer.h"
#include "units/damageable.h"

ENUM_NAMES(UnlockNewRulerStatue::Status, Locked, WaitingForArcher, Free, Unlocked);

REFLECT(UnlockNewRulerStatue, Payable) {
  FIELD(unlockPrice);
  FIELD(purchasePrice);
  FIELD(KageruLevelIndex);
  FIELD(OsricLevelIndex);
  FIELD(VarkonLevelIndex);
  FIELD(swapRulerEffect);
  FIELD(swapRulerEffectPlayer);
  FIELD(archerMarker);
  FIELD(cageAnimator);
  FIELD(cageBackgroundAnimator);
  FIELD(osricCaged);
  FIELD(kageruCaged);
  FIELD(varkonCaged);
}

REFLECT(RulerUnlockStatueData) { FIELD(status); }

namespace {

constexpr int APBreak = Animator::StringToHash("Break");

// The same state serves both cases: started at 0 it plays through, started at 1 it shows the
// broken pose at once, as a loaded game needs.
void Break(Ref<Animator> animator, bool forceAnimationEnd) {
  if (!animator) return;
  if (forceAnimationEnd) {
    animator->Play(APBreak, 1.f);
  } else {
    animator->Play(APBreak, 0.f);
  }
}

int CurrentLand() {
  const Ref<Managers> managers = Managers::InstExists() ? Managers::Inst() : nullptr;
  return managers && managers->game ? managers->game->currentLand : 0;
}

}  // namespace

void UnlockNewRulerStatue::OnCreate() {
  Payable::OnCreate();
  if (const Ref<Damageable> damageable = GetComponent<Damageable>()) {
    damageable->OnDeath.Subscribe(this, &UnlockNewRulerStatue::OnDeath);
  }
  // SetRuler comes first: it finds the figure and animator that SetAppearance uses and may already
  // set Unlocked from the campaign.
  SetRuler(CurrentLand());
  SetAppearance(true);
  UpdatePrice();
}

// A land that matches none of the three changes no ruler, and with no figure the rest is skipped.
void UnlockNewRulerStatue::SetRuler(int levelIndex) {
  if (_status == Status::Unlocked) return;
  if (levelIndex == KageruLevelIndex) {
    rulerToUnlock = RulerModel::Kageru;
    rulerObject = kageruCaged;
  } else if (levelIndex == OsricLevelIndex) {
    rulerToUnlock = RulerModel::Osric;
    rulerObject = osricCaged;
  } else if (levelIndex == VarkonLevelIndex) {
    rulerToUnlock = RulerModel::Varkon;
    rulerObject = varkonCaged;
  }
  if (!rulerObject) return;
  rulerObject->SetActive(true);
  _rulerAnimator = rulerObject->GetComponent<Animator>();
  const CampaignSaveData* campaign = CampaignSaveData::current();
  // Only the side with authority asks its campaign; the other takes the state from
  // DeserializeFromData.
  if (NetworkBigBoss::HasWorldAuth() && campaign &&
      campaign->GetRulerStatus(rulerToUnlock).lockState == LockState::Unlocked)
    _status = Status::Unlocked;
}

void UnlockNewRulerStatue::SetStatus(Status status, bool forceAnimationEnd) {
  _status = status;
  SetAppearance(forceAnimationEnd);
  UpdatePrice();
}

// Goes forward only: Locked returns without closing a cage that was already broken. Free and
// Unlocked both break it; Unlocked also hides the figure and gives its model to the interacting
// monarch, if there is one.
void UnlockNewRulerStatue::SetAppearance(bool forceAnimationEnd) {
  if (_status == Status::Locked) return;
  if (_status == Status::WaitingForArcher) {
    if (archerMarker) archerMarker->SetActive(true);
    return;
  }
  if (archerMarker) archerMarker->SetActive(false);
  for (const Ref<Animator>& animator : {_rulerAnimator, cageAnimator, cageBackgroundAnimator}) {
    Break(animator, forceAnimationEnd);
  }
  if (_status != Status::Unlocked) return;
  if (rulerObject) rulerObject->SetActive(false);
  if (const Ref<Player> monarch = interactingPlayer()) monarch->setModel(rulerToUnlock);
}

void UnlockNewRulerStatue::UpdatePrice() { price = _status == Status::Locked ? unlockPrice : purchasePrice; }

bool UnlockNewRulerStatue::CanPay(Ref<Player> player) {
  return Payable::CanPay(player) && (_status == Status::Locked || _status == Status::Free);
}

// With the default prices, a payment of 12 leads from Locked to WaitingForArcher, where CanPay
// refuses; after the cage breaks, 3 more lead from Free to Unlocked.
void UnlockNewRulerStatue::Pay() {
  if (_status == Status::Locked) {
    _status = Status::WaitingForArcher;
    SetAppearance(false);
    UpdatePrice();
    ForceReselectPlayers();
  } else if (_status == Status::Free) {
    _status = Status::Unlocked;
    CrownNewRuler();
  }
}

void UnlockNewRulerStatue::CrownNewRuler() {
  CampaignSaveData* campaign = CampaignSaveData::current();
  if (NetworkBigBoss::HasWorldAuth() && campaign) campaign->SetRulerLockState(rulerToUnlock, LockState::Unlocked, true);
  const Ref<Player> monarch = interactingPlayer();
  if (swapRulerEffectPlayer) {
    // Placed before it is switched on, so that the effect starts at the monarch.
    if (monarch) swapRulerEffectPlayer->setPosition(monarch->position());
    swapRulerEffectPlayer->SetActive(true);
  }
  if (swapRulerEffect) swapRulerEffect->SetActive(true);
  if (rulerObject) rulerObject->SetActive(false);
  if (monarch) monarch->setModel(rulerToUnlock);
  CampaignSaveData::UpdatePlayerAppearancesAndReign(-1);
}

void UnlockNewRulerStatue::OnUpdate() {
  if (!NetworkBigBoss::HasWorldAuth() || _status != Status::WaitingForArcher || !Managers::InstExists()) return;
  const Ref<Managers> managers = Managers::Inst();
  if (!managers->dominion || !managers->dominion->IsBeforePortal(object())) return;
  // An archer who is no longer available is let go first, so that a new one can be picked in the
  // same update.
  if (assignedArcher && !assignedArcher->isAvailable()) DismissArcher();
  if (!assignedArcher) AssignNewArcher();
}

void UnlockNewRulerStatue::DismissArcher() {
  if (assignedArcher) assignedArcher->CancelReleaseRuler(this);
  assignedArcher = nullptr;
}

void UnlockNewRulerStatue::AssignNewArcher() {
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  const Ref<Managers> managers = Managers::Inst();
  Ref<Archer> nearest;
  float best = Mathf::MaxValue;
  for (const Ref<Archer>& archer : managers->dominion->Archers()) {
    if (!archer || !archer->isAvailable()) continue;
    const float distance = std::abs(archer->x() - x());
    // Strictly less, so of two equally near archers the first in the list stays: distances 9, 4
    // and 4 give the second.
    if (distance < best) {
      nearest = archer;
      best = distance;
    }
  }
  if (!nearest) return;
  assignedArcher = nearest;
  nearest->ReleaseRuler(this);
}

void UnlockNewRulerStatue::OnDeath() {
  // Once Free or Unlocked the state must not fall back, or a ruler already bought would be for
  // sale again.
  if (_status != Status::Locked && _status != Status::WaitingForArcher) return;
  // The cage can break before anybody paid to have it shot: it then asks the second price at once.
  SetStatus(Status::Free, false);
}

SavedRecord UnlockNewRulerStatue::RetrieveData() { return RulerUnlockStatueData{_status}; }

void UnlockNewRulerStatue::ApplyData(const SavedRecord& record) {
  SetStatus(record.As<RulerUnlockStatueData>().status, true);
}

void UnlockNewRulerStatue::GetSerializationData() {
  const int land = CurrentLand();
  ByteBuffer::Write(_status, land);
}

void UnlockNewRulerStatue::DeserializeFromData() {
  const auto status = ByteBuffer::Read<Status>();
  const int land = ByteBuffer::Read<int>();
  // Set before SetRuler, which leaves everything alone when the state is already Unlocked.
  _status = status;
  SetRuler(land);
  SetAppearance(true);
  UpdatePrice();
}
