/*
 * Sells the catapult of one side and keeps workshop, catapult and barrel annex linked. The side is
 * settled in OnCreate from the position relative to the campfire, and OnStart passes it on to the
 * annex and to a catapult that already stands. A catapult comes in through Pay, through OnStart or
 * from the peer's data; in each case _catapult is set before the annex is told. While _catapult is
 * set nothing more can be bought, and OnCatapultDestroyed opens the sale again.
 */
#include "buildings/siege/payable_workshop.h"

#include "buildings/castle/castle.h"
#include "buildings/siege/catapult.h"
#include "buildings/siege/payable_workshop_barrel.h"
#include "common/scene/managers.h"
#include "common/units/fixed_transform.h"
#include "economy/shops/shop_planner.h"
#include "economy/shops/shop_tag.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "realm/dominion.h"
#include "world/world.h"

REFLECT(PayableWorkshop, Payable) {
  FIELD(catapultPrefab);
  FIELD(barrelCounterpart);
  FIELD(side);
}

namespace {

// The catapult is put down beside its workshop, on the outer side.
constexpr float kCatapultOffset = 1.2f;
constexpr float kCatapultHeight = 1.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

const char* WorkshopTag(Side side) { return side == Side::Left ? "LeftWorkshop" : "RightWorkshop"; }

}  // namespace

Ref<PayableWorkshop> PayableWorkshop::Find(Side side) {
  // The search goes by tag, so a workshop is found under its side only after OverrideSide has
  // tagged it.
  const Ref<SceneObject> shop = Scenes::FindWithTag(WorkshopTag(side));
  return shop ? shop->GetComponent<PayableWorkshop>() : nullptr;
}

void PayableWorkshop::OnCreate() {
  Payable::OnCreate();
  // A workshop exactly at the campfire counts as right. The side is set before the shop is added,
  // so the planner is handed a shop that already has its tag.
  OverrideSide(x() < Realm().campfirePosition ? Side::Left : Side::Right);
  Managers::Inst()->shopPlanner->AddShop(object());
}

void PayableWorkshop::OverrideSide(Side newSide) {
  side = newSide;
  if (const Ref<ShopTag> tag = GetComponent<ShopTag>()) {
    tag->OverrideTag(side == Side::Left ? ShopType::WorkshopLeft : ShopType::WorkshopRight);
  }
  setTag(WorkshopTag(side));
}

void PayableWorkshop::OnDestroy() {
  // At shutdown the managers or the planner may be gone first.
  if (Managers::InstExists() && Managers::Inst()->shopPlanner) Managers::Inst()->shopPlanner->RemoveShop(object());
}

void PayableWorkshop::OnStart() {
  Payable::OnStart();
  setLocalScaleX(side == Side::Right ? 1.f : -1.f);
  if (barrelCounterpart) barrelCounterpart->side = side;
  // A catapult may stand here before the workshop starts; without adopting it, the workshop would
  // sell a second one.
  if (const Ref<Catapult> standing = Realm().catapults[side]) {
    standing->side = side;
    Adopt(standing);
  }
  if (const Ref<Castle> castle = Realm().castle) EnableBarrels(castle->level >= CastleLevel::Castle6);
}

void PayableWorkshop::Adopt(Ref<Catapult> catapult) {
  // Set before the annex is told, because OnCatapultBuilt reads it back through catapult() to give
  // the barrels their target.
  _catapult = catapult;
  catapult->owningWorkshop = this;
  if (barrelCounterpart) barrelCounterpart->OnCatapultBuilt();
}

void PayableWorkshop::OnCatapultDestroyed() {
  _catapult = nullptr;
  // The annex stops selling, but barrels already on their way stay in its set and are given the
  // next catapult.
  if (barrelCounterpart) barrelCounterpart->OnCatapultLost();
}

void PayableWorkshop::EnableBarrels(bool on) {
  if (barrelCounterpart) barrelCounterpart->object()->SetActive(on);
}

void PayableWorkshop::Pay() {
  const float sideSign = static_cast<float>(side);
  // The side's number serves as a sign: with a value of 1, a workshop at x 40 puts its catapult at
  // 41.2.
  const Vector3 place{x() + sideSign * kCatapultOffset, kCatapultHeight, 0.f};
  const Ref<Catapult> catapult = Instantiate(
      catapultPrefab, Placement{.parent = Managers::Inst()->world->gameLayer, .position = place, .rotation = 0.f});
  // A fixed depth on the prefab replaces the 0 from the placement.
  if (const Ref<FixedTransform> fixed = catapult->GetComponent<FixedTransform>()) catapult->setZ(fixed->z);
  catapult->setLocalScaleX(sideSign);
  // It must be this workshop's before its barrels are told, or the workshop sells a second one.
  _catapult = catapult;
  catapult->owningWorkshop = this;
  if (const Ref<PositionSync> sync = catapult->GetComponent<PositionSync>()) {
    sync->SetLocalSyncState(NetworkBigBoss::HasWorldAuth(), true);
    // A client still catching up is sent nothing here.
    if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) sync->SendFullPos();
  }
  if (barrelCounterpart) barrelCounterpart->OnCatapultBuilt();
}

void PayableWorkshop::GetSerializationData() {
  Payable::GetSerializationData();
  // One bool is enough, as the reader can derive the catapult's network id from the side.
  ByteBuffer::Write(bool(_catapult));
}

void PayableWorkshop::DeserializeFromData() {
  Payable::DeserializeFromData();
  // Read after the base class's data, in the order it was written.
  const bool hasCatapult = ByteBuffer::ReadBool();
  Log::Info(this, "Workshop {0} received {1} catapult", side, hasCatapult ? "a" : "no");
  if (!hasCatapult) return;
  const Ref<SceneObject> found = NetworkPostbox::GetObjectFromID(Catapult::FixedNetId(side), CRPCType::Dynamic);
  const Ref<Catapult> catapult = found ? found->GetComponent<Catapult>() : nullptr;
  if (!catapult) {
    // The workshop then stays without a catapult, and the annex is not told of one.
    Log::Error(this, "Unable to find catapult for side {0}", side);
    return;
  }
  // The catapult's position is not driven from this machine, hence the false.
  if (const Ref<PositionSync> sync = catapult->GetComponent<PositionSync>()) sync->SetLocalSyncState(false, true);
  Adopt(catapult);
}
