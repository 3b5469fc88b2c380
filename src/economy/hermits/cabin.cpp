/*
 * Sells a hermit's company once: payment puts him into the world and marks him as roaming in the
 * campaign, and that status closes the sale. The host judges from the campaign whether the cabin
 * can be paid, while the client relies on a flag sent with the cabin's state and again after a
 * payment. While enabled, the cabin is also entered in the dominion.
 */
#include "economy/hermits/cabin.h"

#include "common/scene/managers.h"
#include "economy/hermits/hermit.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "world/world.h"

REFLECT(CabinData) {
  FIELD(price);
  FIELD(needsGems);
}

REFLECT(Cabin, Payable) {
  FIELD(hermitPrefab);
  FIELD(hermitType);
}

namespace {

constexpr float DoorOffset = 0.875f;
constexpr int PostLossPrice = 3;

}  // namespace

bool Cabin::canPay() const {
  if (!NetworkBigBoss::HasWorldAuth()) return clientsideCanPay;
  if (!hermitPrefab) return false;
  // Both locked positions mean he is still indoors; any other status, such as roaming or picked
  // up, refuses payment.
  const HermitPosition position = CampaignSaveData::current()->GetHermitStatus(hermitPrefab->hermitType).position;
  return position == HermitPosition::GemLocked || position == HermitPosition::CoinLocked;
}

void Cabin::SetCostToPostLoss() {
  price = PostLossPrice;
  needsGems = false;
}

void Cabin::Pay() {
  const Ref<Managers> managers = Managers::Inst();
  // The sideways offset follows the cabin's facing: a local scale of -1 puts the door 0.875 to the
  // left instead of the right.
  const Vector3 door{x() + DoorOffset * localScale().x, y() + DoorOffset, z() - 0.001f};
  Instantiate(hermitPrefab, door, 0.f, managers->world->gameLayer);
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetHermitStatus(hermitType, HermitPosition::Roaming, 0, campaign.CurrentLand());
  if (NetworkBigBoss::HasClientCaughtUp()) _payAllowedCall.Send(false);
}

void Cabin::OnEnable() {
  Payable::OnEnable();
  if (const Ref<Managers> managers = Managers::Inst()) managers->dominion->cabin = this;
}

void Cabin::OnDisable() {
  Payable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) {
    // Clears the entry only if it is still this cabin, so another one that was enabled in the
    // meantime keeps its place.
    if (managers->dominion->cabin == Ref(this)) managers->dominion->cabin = nullptr;
  }
}

SavedRecord Cabin::RetrieveData() { return CabinData{price, needsGems}; }

void Cabin::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CabinData>();
  // A saved price out of range is pulled to the nearest limit, so the save still loads; the same
  // fault in a network message is refused below.
  price = Mathf::Clamp(data.price, MIN_COIN_PRICE, MAX_COIN_PRICE);
  needsGems = data.needsGems;
}

void Cabin::GetSerializationData() { ByteBuffer::Write(price, needsGems, canPay()); }

void Cabin::DeserializeFromData() {
  Payable::DeserializeFromData();
  int sentPrice = 0;
  bool inGems = false, payable = true;
  ByteBuffer::ReadInto(sentPrice, inGems, payable);
  // Checked before the assignments, so a refused message leaves price, currency and flag as they
  // were.
  if (sentPrice < MIN_COIN_PRICE || sentPrice > MAX_COIN_PRICE) throw BadMessage("price out of range");
  price = sentPrice;
  needsGems = inGems;
  clientsideCanPay = payable;
}
