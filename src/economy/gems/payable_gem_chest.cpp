/*
 * Keeps the number of stored gems and the state of the chest's lid. Each change of the number goes
 * through setGemsStored, which tells the guard and, on the host, writes the campaign save. The
 * guard has the lid opened on payment and shut after a delay, and the end of the closing animation
 * is passed back to him.
 */
#include "economy/gems/payable_gem_chest.h"

#include "economy/gems/payable_gem_guard.h"
#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"

REFLECT(PayableGemChest, Payable) {
  FIELD(infiniteGems);
  FIELD(disableGemStorage);
  METHOD(OnChestClosed);
}

namespace {

constexpr int APOpen = Animator::StringToHash("Open");
constexpr int APClose = Animator::StringToHash("Close");
constexpr int MaxSentGems = 255;

}  // namespace

Ref<PayableGemGuard> PayableGemChest::guardRef() const {
  return parent() ? parent()->GetComponentInChildren<PayableGemGuard>(true) : nullptr;
}

void PayableGemChest::setGemsStored(int gemCount) {
  // An infinite chest goes on even when nothing changed, so the guard still hears of it; its count
  // is pinned at 1.
  if (gemCount == _gemsStored && !infiniteGems) return;
  _gemsStored = infiniteGems ? 1 : gemCount;
  if (const Ref<PayableGemGuard> guard = guardRef()) guard->OnGemCountChanged();
  if (NetworkBigBoss::HasWorldAuth()) CampaignSaveData::current()->storedGems = _gemsStored;
}

void PayableGemChest::OnEnable() {
  Payable::OnEnable();
  // The client does not read the save; its count arrives from the host.
  if (NetworkBigBoss::HasWorldAuth()) setGemsStored(CampaignSaveData::current()->storedGems);
}

void PayableGemChest::OnGuardPaid() {
  // A further payment while the lid is up sets no second trigger.
  if (isOpen) return;
  if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetTrigger(APOpen);
  isOpen = true;
}

void PayableGemChest::CloseLid() {
  if (!isOpen) return;
  if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetTrigger(APClose);
  isOpen = false;
}

void PayableGemChest::OnChestClosed() {
  if (const Ref<PayableGemGuard> guard = guardRef()) guard->OnChestClosed();
}

// One byte carries the count; a larger store shows as full rather than wrapping round to empty.
void PayableGemChest::GetSerializationData() { ByteBuffer::Write(uint8_t(std::clamp(gemsStored(), 0, MaxSentGems))); }

void PayableGemChest::DeserializeFromData() {
  Payable::DeserializeFromData();
  uint8_t count = 0;
  ByteBuffer::ReadInto(count);
  setGemsStored(count);
}
