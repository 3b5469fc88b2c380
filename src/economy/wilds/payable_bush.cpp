/*
 * Acts as the shared purse and messenger for the berry clusters beneath it. Paying marks them all,
 * and a cluster that grows back calls ResetPayStatus to reopen the bush. Saves, connect data and
 * calls identify a cluster by its position in subBushes, so that order has to agree wherever they
 * are read.
 */
#include "economy/wilds/payable_bush.h"

#include "common/scene/managers.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "world/world.h"

REFLECT(PayableBushData) {
  FIELD(paid);
  FIELD(bushDatas);
}

REFLECT(PayableBush, Payable) { FIELD(paid); }

void PayableBush::OnEnable() {
  // Enabling starts the bush unpaid, so a loaded or received state lasts only if it is applied
  // afterwards.
  paid = false;
  Payable::OnEnable();
  Managers::Inst()->world->AddBerryBush(this);
}

void PayableBush::OnDisable() {
  Payable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) managers->world->RemoveBerryBush(this);
}

void PayableBush::Pay() {
  paid = true;
  for (const Ref<ForageableBush>& bush : subBushes()) bush->MarkForForaging();
}

void PayableBush::ResetPayStatus() {
  paid = false;
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) _payResetCall.Send();
}

void PayableBush::SendBerryStatus(Ref<ForageableBush> bush, bool status) const {
  const std::vector<Ref<ForageableBush>> bushes = subBushes();
  const auto found = std::ranges::find(bushes, bush);
  // A cluster that is not beneath this bush has no index to send, so it is logged and dropped.
  if (found == bushes.end()) {
    Log::Error(this, "Couldn't find bush '{0}' beneath this parent bush", bush->name());
    return;
  }
  _berryStatusCall.Send(int16_t(found - bushes.begin()), status);
}

void PayableBush::RecvBerryStatus(int index, bool hasBerries) {
  const std::vector<Ref<ForageableBush>> bushes = subBushes();
  // The index comes from a message, hence the checked access.
  CheckedElement(bushes, index)->UpdateBerriesState(hasBerries);
}

void PayableBush::GetSerializationData() {
  // No count is written: three clusters give three flags and then paid, and the reader relies on
  // having the same three.
  for (const Ref<ForageableBush>& bush : subBushes()) ByteBuffer::Write(bush->hasBerries());
  ByteBuffer::Write(paid);
}

void PayableBush::DeserializeFromData() {
  for (const Ref<ForageableBush>& bush : subBushes()) {
    bool hasBerries = true;
    ByteBuffer::ReadInto(hasBerries);
    bush->UpdateBerriesState(hasBerries);
  }
  // Must be read last, because a cluster that receives true calls ResetPayStatus, which sets paid
  // to false.
  ByteBuffer::ReadInto(paid);
}

SavedRecord PayableBush::RetrieveData() {
  PayableBushData data{paid, {}};
  for (const Ref<ForageableBush>& bush : subBushes()) data.bushDatas.push_back(bush->GetData());
  return data;
}

void PayableBush::ApplyData(const SavedRecord& record) {
  const auto data = record.As<PayableBushData>();
  paid = data.paid;
  const std::vector<Ref<ForageableBush>> bushes = subBushes();
  // Stops at the shorter list; clusters without a record keep their present state.
  for (size_t i = 0; i < bushes.size() && i < data.bushDatas.size(); ++i) bushes[i]->ApplyData(data.bushDatas[i]);
}
