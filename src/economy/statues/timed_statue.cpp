/*
 * Adds an expiry to the statue's activation. Paying stores the last day in the campaign save and
 * shows a numeral; each day start, handled with world authority, lowers the numeral or, once the
 * campaign no longer reports the deity as activated, returns the statue to its coin stage and
 * tells the peers.
 */
#include "economy/statues/timed_statue.h"

#include "common/scene/managers.h"
#include "engine/render/text_mesh.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"

REFLECT(TimedStatue, Statue) {
  FIELD(_expiresAfterDays);
  FIELD(_textMesh);
}

namespace {

constexpr std::array<std::string_view, 12> DayNames{"",   "I",   "II",   "III", "IV", "V",
                                                    "VI", "VII", "VIII", "IX",  "X",  "XI"};

}  // namespace

bool TimedStatue::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (IsRegistered()) {
    NetLog::Info("Attempted to re-register already registered RPC component!");
    return false;
  }
  return Statue::BeginRegisteringRPCs(headerRef);
}

void TimedStatue::OnEnable() {
  Statue::OnEnable();
  ShowDaysLeft(0);
  if (NetworkBigBoss::HasWorldAuth()) Managers::Inst()->dominion->OnDayStart.Subscribe(this, &TimedStatue::OnDayStart);
  // A timed statue has no gem stage.
  if (deityStatus() == DeityStatus::GemLocked) setDeityStatus(DeityStatus::CoinLocked);
}

void TimedStatue::OnDisable() {
  Statue::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst())
    managers->dominion->OnDayStart.Unsubscribe(this, &TimedStatue::OnDayStart);
}

void TimedStatue::Pay() {
  // Pay shows one day more than this, so the limit is 10: it gives 11, the last entry of DayNames.
  // With the default of 2 the plinth shows III, and a payment on day 5 stores day 7.
  _expiresAfterDays = Mathf::Clamp(_expiresAfterDays, 0, int(DayNames.size()) - 2);
  Statue::Pay();
  _daysLeft = _expiresAfterDays + 1;
  ShowDaysLeft(_daysLeft);
  if (NetworkBigBoss::HasWorldAuth() && deityStatus() == DeityStatus::Activated) {
    CampaignSaveData& campaign = *CampaignSaveData::current();
    campaign.SetDeityStatusExpiration(deity, _expiresAfterDays + campaign.TotalDaysPlayed());
  }
}

void TimedStatue::OnDayStart() {
  // The campaign decides when the blessing ends; _daysLeft serves the display alone.
  if (CampaignSaveData::GetDeityStatus(deity) == DeityStatus::Activated) {
    _daysLeft = std::max(0, _daysLeft - 1);
  } else {
    SetAppearance(DeityStatus::CoinLocked);
    _deactivateCall.Send();
    _daysLeft = 0;
  }
  ShowDaysLeft(_daysLeft);
}

void TimedStatue::ShowDaysLeft(int days) {
  if (_textMesh) _textMesh->text = std::string(DayNames[size_t(Mathf::Clamp(days, 0, int(DayNames.size()) - 1))]);
}

void TimedStatue::RecvDeactivate() {
  // Without world authority deityStatus() reads this copy, so it must change for CanPay to accept
  // coins again.
  clientDeityStatus = DeityStatus::CoinLocked;
  SetAppearance(DeityStatus::CoinLocked);
}
