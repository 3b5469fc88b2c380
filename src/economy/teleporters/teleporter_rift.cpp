/*
 * Keeps a timed rift tied to the teleporter it was opened from, on both peers. CreatedByTeleporter
 * is where a fresh rift, a loaded one and one received on connect all meet: it sets the expiry,
 * listens for the upgrade and marks the entrance as taken. The peer with world authority runs
 * Expire and tells the other to despawn. OnDisable frees the entrance again.
 */
#include "economy/teleporters/teleporter_rift.h"

#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "economy/teleporters/payable_teleporter.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/world.h"

REFLECT(TeleporterRiftData) {
  FIELD(timeToLive);
  FIELD(createdBy);
}

REFLECT(TeleporterRift, Component) {
  FIELD(destroyDelay);
  FIELD(ambientLoop);
}

namespace {

constexpr float LoopFade = 0.8f;

}  // namespace

Ref<TeleporterRift> TeleporterRift::Place(Vector3 position, Ref<PayableTeleporter> entrance, int targetID) {
  const Managers& managers = *Managers::Inst();
  const Ref<TeleporterRift> rift =
      Instantiate(managers.holder->teleporterRiftPrefab, position, 0.f, managers.world->gameLayer);
  rift->CreatedByTeleporter(entrance, 0.f);
  // A given id is the one the sending peer registered, so that both name the same rift in later
  // calls.
  if (targetID == -1) {
    NetworkPostbox::RegisterObject(rift->object(), CRPCType::SemiStatic);
  } else {
    NetworkPostbox::RegisterObject(rift->object(), targetID, CRPCType::SemiStatic);
  }
  return rift;
}

void TeleporterRift::RecvPlace(Vector3 position, int entranceID, int riftID) {
  const Ref<PayableTeleporter> entrance =
      NetworkPostbox::GetComponentFromID<PayableTeleporter>(entranceID, CRPCType::SemiStatic);
  // Both ids are checked before anything is made, so a bad message leaves no rift behind.
  if (!entrance) throw BadMessage("no teleporter has that id");
  if (NetworkPostbox::GetObjectFromID(riftID, CRPCType::SemiStatic)) throw BadMessage("that id is taken");
  Place(position, entrance, riftID);
}

void TeleporterRift::CreatedByTeleporter(Ref<PayableTeleporter> teleporter, float timeToLive) {
  entrance = teleporter;
  if (const Ref<PayableUpgrade> upgrade = GetComponent<PayableUpgrade>()) {
    // Removing the old subscription first keeps a repeated call from running OnUpgrade twice for
    // one upgrade.
    upgrade->OnPayableUpgraded.UnsubscribeAll(this);
    upgrade->OnPayableUpgraded.Subscribe(this, &TeleporterRift::OnUpgrade);
  }
  // With the default delay, 0 gives 30 seconds from now, while a saved 12.5 gives 12.5.
  const float lifetime = timeToLive == 0.f ? destroyDelay : timeToLive;
  _expiryTime = Time::time() + lifetime;
  // Without world authority the rift does not time itself out; it waits for the despawn call.
  if (NetworkBigBoss::HasWorldAuth()) StartTask(Expire());
  createdByTeleportation = true;
  if (entrance) entrance->gotRift = true;
}

Task TeleporterRift::Expire() {
  while (Time::time() < _expiryTime) co_yield Task::NextFrame();
  // The call belongs to this component, so it is sent before the object is destroyed.
  _despawnCall.Send();
  Destroy(object());
}

// A null object, or one without a PayableTeleporter, is ignored.
void TeleporterRift::OnUpgrade(Ref<SceneObject> teleporter) {
  if (const Ref<PayableTeleporter> grown = teleporter ? teleporter->GetComponent<PayableTeleporter>() : nullptr)
    grown->OnUpgradeFrom(this);
}

bool TeleporterRift::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'TeleporterRift'");
}

void TeleporterRift::OnEnable() {
  Managers::Inst()->world->AddTeleporterRift(this);
  // The check keeps a second loop from starting over one that still plays; OnDisable empties the
  // member so that enabling again starts a new one.
  if (ambientLoop && !_ambientLoopEmitter) _ambientLoopEmitter = ambientLoop->PlayLooped(object());
}

void TeleporterRift::OnDisable() {
  if (_ambientLoopEmitter) std::exchange(_ambientLoopEmitter, nullptr)->FadeOut(LoopFade);
  if (const Ref<Managers> managers = Managers::Inst()) managers->world->RemoveTeleporterRift(this);
  // Done here and not in Expire, so that the entrance is freed whatever switches the rift off.
  if (entrance) entrance->gotRift = false;
}

// The time that is left, not the whole delay, so that a rift does not live longer for every load.
SavedRecord TeleporterRift::RetrieveData() {
  // The floor of 0.01 matters because 0 means the whole delay: a rift saved at its last moment
  // would otherwise load with a full 30 seconds.
  return TeleporterRiftData{std::max(0.01f, _expiryTime - Time::time()), PersistentLink(entrance)};
}

void TeleporterRift::ApplyData(const SavedRecord& record) {
  const auto data = record.As<TeleporterRiftData>();
  if (const Ref<PayableTeleporter> linked = data.createdBy.GetComponent<PayableTeleporter>())
    CreatedByTeleporter(linked, data.timeToLive);
}

void TeleporterRift::GetSerializationData() {
  // -1 stands for no entrance, and the reader stops when it gets it.
  ByteBuffer::Write(entrance ? NetworkPostbox::GetNetID(entrance->object(), CRPCType::SemiStatic) : -1);
}

void TeleporterRift::DeserializeFromData() {
  int entranceID = -1;
  ByteBuffer::ReadInto(entranceID);
  if (entranceID == -1) return;
  const Ref<PayableTeleporter> linked =
      NetworkPostbox::GetComponentFromID<PayableTeleporter>(entranceID, CRPCType::SemiStatic);
  if (!linked) {
    Log::Error(this, "Unable to find teleporter linked to rift {0} on connect", name());
    return;
  }
  // The time left is not sent. It need not be for a peer without world authority, which does not
  // run Expire.
  CreatedByTeleporter(linked, 0.f);
}
