/*
 * Offers a payment that forms a shield wall on one side of the realm. With world authority,
 * WatchPayability evaluates IsPayable each frame and passes changes on to the client, whose own
 * CanPay goes by the received flag. Two more routines read that flag: one reveals the object the
 * first time it is payable, the other controls a ghost hint during the night. Setup has to supply
 * the side before the net id and the scan can be right.
 */
#include "economy/border/payable_shield_wall_activator.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/scanner.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/scenery/popup.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "soldiers/formation_unit.h"
#include "wildlife/guide/ghost_hint_trigger.h"

REFLECT(PayableShieldWallActivator, Payable) {
  FIELD(offsetFromOuterWall);
  FIELD(maxDistanceToJoin);
  FIELD(maxDistanceToJoinSafe);
  FIELD(citizenTags);
}

namespace {

constexpr int LeftNetId = 974, RightNetId = 975;
constexpr float ScanHeight = 1.5f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void PayableShieldWallActivator::OnCreate() {
  Payable::OnCreate();
  citizensLayer = LayerMask::Of(Layers::Citizens);
  spriteRenderer = GetComponent<SpriteRenderer>();
  popup = GetComponent<Popup>();
  ghostHintTrigger = GetComponentInChildren<GhostHintTrigger>(true);
}

void PayableShieldWallActivator::Setup(Side borderSide) {
  side = borderSide;
  NetworkPostbox::RegisterObject(object(), side == Side::Left ? LeftNetId : RightNetId, CRPCType::Dynamic);
  if (NetworkBigBoss::HasWorldAuth()) {
    // A repeated Setup would otherwise leave two watchers running.
    StopTask(payStateRoutine);
    payStateRoutine = StartTask(WatchPayability());
  }
}

void PayableShieldWallActivator::OnEnable() {
  Payable::OnEnable();
  Realm().OnDayEnd.Subscribe(this, &PayableShieldWallActivator::OnDayEnd);
  StartTask(RevealWhenPayable());
  if (NetworkBigBoss::HasWorldAuth())
    NetworkBigBoss::_postCatchupEvent.Subscribe(this, &PayableShieldWallActivator::SendPayableOverride);
}

void PayableShieldWallActivator::OnDisable() {
  Payable::OnDisable();
  NetworkPostbox::DeregisterObject(object(), side == Side::Left ? LeftNetId : RightNetId, CRPCType::Dynamic);
  // The managers can already be gone when the scene is torn down.
  if (const Ref<Managers> managers = Managers::Inst())
    managers->dominion->OnDayEnd.Unsubscribe(this, &PayableShieldWallActivator::OnDayEnd);
  NetworkBigBoss::_postCatchupEvent.Unsubscribe(this, &PayableShieldWallActivator::SendPayableOverride);
  StopTask(payStateRoutine);
  StopTask(shieldWallHintRoutine);
}

bool PayableShieldWallActivator::IsPayable() const {
  const Dominion& realm = Realm();
  // A side that has its shield wall cannot be paid for another.
  if (realm.shieldWalls[side]) return false;
  // Only this distance depends on safety; the other one given to the scan stays at
  // maxDistanceToJoin.
  const float ahead = realm.isSafe() ? maxDistanceToJoinSafe : maxDistanceToJoin;
  for (const Ref<SceneObject>& seen :
       Scanner::ScanAll(object(), ahead, citizensLayer, citizenTags, maxDistanceToJoin, ScanHeight)) {
    const Ref<Formation::IFormationUnit> unit = seen ? seen->GetComponent<Formation::IFormationUnit>() : nullptr;
    // One unit that can join is enough, so the search ends at the first.
    if (unit && unit->CanJoinFormation(FormationType::ActiveShieldWall, side)) return true;
  }
  return false;
}

bool PayableShieldWallActivator::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  // The host checks afresh at the moment of payment, whereas the client answers with the last
  // value it received.
  return NetworkBigBoss::HasWorldAuth() ? IsPayable() : payableOverride;
}

void PayableShieldWallActivator::Pay() {
  if (NetworkBigBoss::HasWorldAuth()) Realm().TrySpawnActiveShieldWall(side, position(), offsetFromOuterWall);
}

Task PayableShieldWallActivator::WatchPayability() {
  while (true) {
    if (const bool payable = IsPayable(); payable != payableOverride) {
      // The flag is stored even when nothing is sent, so that the catch-up event can deliver it
      // later.
      payableOverride = payable;
      if (NetworkBigBoss::HasClientCaughtUp()) SendPayableOverride();
    }
    co_yield Task::NextFrame();
  }
}

Task PayableShieldWallActivator::RevealWhenPayable() {
  while (!payableOverride) co_yield Task::NextFrame();
  // This happens once per enabling: a later change to not payable does not hide the object again.
  if (popup) popup->setEnabled(true);
  if (spriteRenderer) spriteRenderer->setEnabled(true);
}

void PayableShieldWallActivator::OnDayEnd() {
  StopTask(shieldWallHintRoutine);
  // The realm's isDaytime must already be false when the event fires, or the loop would end at its
  // first step.
  shieldWallHintRoutine = StartTask(HintThroughTheNight());
}

Task PayableShieldWallActivator::HintThroughTheNight() {
  while (true) {
    if (Realm().isDaytime) {
      if (ghostHintTrigger) ghostHintTrigger->setEnabled(false);
      tutorialActivated = false;
      co_return;
    }
    // A hint that goes off because nobody can join stays off for the rest of the night, as
    // tutorialActivated is cleared only once it is day.
    if (!payableOverride) {
      if (ghostHintTrigger) ghostHintTrigger->setEnabled(false);
    } else if (!tutorialActivated && popup && popup->HasEmerged) {
      if (ghostHintTrigger) ghostHintTrigger->setEnabled(true);
      tutorialActivated = true;
    }
    co_yield Task::NextFrame();
  }
}

void PayableShieldWallActivator::GetSerializationData() { ByteBuffer::Write(payableOverride); }

void PayableShieldWallActivator::DeserializeFromData() {
  Payable::DeserializeFromData();
  ByteBuffer::ReadInto(payableOverride);
}
