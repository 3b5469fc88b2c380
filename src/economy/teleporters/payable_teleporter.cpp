/*
 * Carries a paying player to the linked teleporter or, without a link, creates a TeleporterExit on
 * the spot. A payment starts a cooldown here, and an arrival starts one at the destination. The
 * Cooldown task both counts the time and switches the particles, hum and surface off and on again.
 * Links point both ways and travel through saves as persistent links and over the network as
 * object ids, with -1 for none.
 */
#include "economy/teleporters/payable_teleporter.h"

#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "economy/teleporters/teleporter_exit.h"
#include "economy/teleporters/teleporter_rift.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/world.h"

REFLECT(PayableTeleporterData) {
  FIELD(cooldownRemaining);
  FIELD(linkedTo);
  FIELD(createdByTeleportation);
}

REFLECT(PayableTeleporter, Payable) {
  FIELD(cooldown);
  FIELD(teleporterExitPrefab);
  FIELD(loopSound);
  FIELD(particles);
  FIELD(surface);
  FIELD(ring);
  FIELD(sparksSpawner);
  FIELD(createdByTeleportation);
}

namespace {

constexpr float SurfaceTurn = 20.f;  // degrees a second
constexpr float SurfaceRestingAlpha = 0.21f;
constexpr float RingFlashSeconds = 0.4f;
constexpr float RingFlashAlpha = 0.6f;

}  // namespace

Ref<PayableTeleporter> PayableTeleporter::Place(Vector3 pos, Ref<PayableTeleporter> connected, int targetID) {
  const Managers& managers = *Managers::Inst();
  const Ref<PayableTeleporter> teleporter =
      Instantiate(managers.holder->teleporterPrefab, pos, 0.f, managers.world->gameLayer);
  if (connected) teleporter->Link(connected);
  // With -1 the object is registered without a given id; any other value is used as the id, so
  // that it matches the sender's.
  if (targetID == -1) {
    NetworkPostbox::RegisterObject(teleporter->object(), CRPCType::SemiStatic);
  } else {
    NetworkPostbox::RegisterObject(teleporter->object(), targetID, CRPCType::SemiStatic);
  }
  return teleporter;
}

// Nothing in the game sends this: teleporters grow from rifts. It is kept so that peers agree on the call table.
void PayableTeleporter::RecvPlace() {
  Vector3 pos;
  int16_t connectedID = -1, targetID = -1;
  ByteBuffer::ReadInto(pos, connectedID, targetID);
  // Checked before anything is created, so a refused call leaves no teleporter behind.
  if (NetworkPostbox::GetObjectFromID(targetID, CRPCType::SemiStatic)) throw BadMessage("that id is taken");
  const Ref<PayableTeleporter> connected =
      NetworkPostbox::GetComponentFromID<PayableTeleporter>(connectedID, CRPCType::SemiStatic);
  const Ref<PayableTeleporter> placed = Place(pos, connected, targetID);
  // The rest of the call is the catch-up record of its construction site.
  if (const Ref<WorkableBuilding> site = placed->GetComponent<WorkableBuilding>()) site->DeserializeFromData();
}

void PayableTeleporter::Link(Ref<PayableTeleporter> entrance) {
  if (!entrance) return;
  // The entrance takes on this teleporter's cooldown length. This side's own cooldown is not
  // started here.
  entrance->ResetCooldown(cooldown);
  linkedTo = entrance;
  entrance->linkedTo = this;
}

void PayableTeleporter::OnUpgradeFrom(Ref<TeleporterRift> rift) {
  // A rift without an entrance leaves the teleporter unlinked, since Link ignores null.
  Link(rift->entrance);
  createdByTeleportation = rift->createdByTeleportation;
}

void PayableTeleporter::OnEnable() {
  Payable::OnEnable();
  Managers::Inst()->world->AddTeleporter(this);
  SetHumming(true);
}

void PayableTeleporter::OnDisable() {
  Payable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) managers->world->RemoveTeleporter(this);
  StopAndForget(_loopEmitter);
}

// The running flash holds a callback that writes to the ring, so it is ended with its owner.
void PayableTeleporter::OnDestroy() { _tweener.Kill(); }

void PayableTeleporter::OnUpdate() {
  // Scaling by the frame time keeps the speed the same at any frame rate: a full turn takes 18
  // seconds.
  if (surface) surface->object()->setLocalRotation(surface->localRotation() + SurfaceTurn * Time::deltaTime());
}

void PayableTeleporter::SetHumming(bool humming) {
  // Stopping the old loop first means that repeated calls with true do not layer the sound.
  StopAndForget(_loopEmitter);
  if (humming && loopSound) _loopEmitter = loopSound->PlayLooped(object());
}

bool PayableTeleporter::CanPay(Ref<Player> player) {
  if (!activeInHierarchy() || IsPartnerAway() || _cooldownRemaining > 0.f) return false;
  return Payable::CanPay(player);
}

void PayableTeleporter::Pay() {
  const Ref<Player> player = interactingPlayer();
  if (player) {
    player->isInteractingWithTeleporter = true;
    Deselect(player);
  }
  // The cooldown starts before the check below, so it also runs where the payer is missing or
  // controlled by another peer. The move itself is left to the side that controls the player.
  ResetCooldown(cooldown);
  if (!player || !player->hasLocalAuthority) return;
  if (linkedTo) {
    linkedTo->TeleportPlayer(player);
  } else if (teleporterExitPrefab) {
    const Ref<TeleporterExit> exit = Instantiate(teleporterExitPrefab, position(), 0.f, parent());
    exit->Initialize(player, this, true);
  }
  FlashRing();
}

void PayableTeleporter::TeleportPlayer(Ref<Player> player) {
  // Runs on the destination, so x() is the arrival point. The player keeps his own height and
  // depth.
  player->setPosition({x(), player->y(), player->z()});
  FlashRing();
  player->TeleportFlash();
  if (sparksSpawner) sparksSpawner->Spawn();
  ResetCooldown(cooldown);
}

void PayableTeleporter::FlashRing() {
  if (!ring) return;
  _tweener.Kill();
  // The ring grows to twice its size while its alpha runs from 0.6 to the value read here, both
  // over 0.4 seconds. It is left at double size, which is why each flash first sets the scale back
  // to 1.
  const float restingAlpha = ring->color.a;
  ring->object()->setLocalScale(Vector3(1.f));
  _tweener = Tween::Sequence(this)
                 .Append(Tween::Scale(ring->object(), {2.f, 2.f, 1.f}, RingFlashSeconds))
                 .Join(Tween::To(this, RingFlashAlpha, restingAlpha, RingFlashSeconds,
                                 [ring = ring](float alpha) { ring->color.a = alpha; }));
}

void PayableTeleporter::ResetCooldown(float cooldownRemaining) {
  // Two running tasks would both subtract the frame time and halve the cooldown, so the old one
  // goes first. The new time is set before the task starts, because the task reads it.
  StopTask(_cooldownCoroutine);
  _cooldownRemaining = cooldownRemaining;
  _cooldownCoroutine = StartTask(Cooldown());
}

Task PayableTeleporter::Cooldown() {
  if (particles) particles->emitting = false;
  SetHumming(false);
  if (surface) surface->FadeTo(0.1f, 0.f);
  // A time of zero or less skips this loop, so the effects come back at once unless the partner is
  // away.
  while (_cooldownRemaining > 0.f) {
    co_yield Task::NextFrame();
    _cooldownRemaining -= Time::deltaTime();
  }
  // With the time used up, the teleporter stays dark until its partner is back. The count runs on
  // below zero here, which CanPay accepts, as it refuses only values above zero.
  while (IsPartnerAway()) {
    co_yield Task::NextFrame();
    _cooldownRemaining -= Time::deltaTime();
  }
  if (surface) surface->FadeTo(0.5f, SurfaceRestingAlpha);
  if (particles) particles->emitting = true;
  SetHumming(true);
}

SavedRecord PayableTeleporter::RetrieveData() {
  return PayableTeleporterData{_cooldownRemaining, PersistentLink(linkedTo), createdByTeleportation};
}

void PayableTeleporter::ApplyData(const SavedRecord& record) {
  const auto data = record.As<PayableTeleporterData>();
  // A record without time left starts no cooldown, so the effects are not switched off and on for
  // nothing.
  if (data.cooldownRemaining > 0.f) ResetCooldown(data.cooldownRemaining);
  linkedTo = data.linkedTo.GetComponent<PayableTeleporter>();
  createdByTeleportation = data.createdByTeleportation;
}

void PayableTeleporter::GetSerializationData() {
  const int linkedID = linkedTo ? NetworkPostbox::GetNetID(linkedTo->object(), CRPCType::SemiStatic) : -1;
  ByteBuffer::Write(_cooldownRemaining, linkedID, createdByTeleportation);
}

void PayableTeleporter::DeserializeFromData() {
  float remaining = 0.f;
  int linkedID = -1;
  bool grown = false;
  ByteBuffer::ReadInto(remaining, linkedID, grown);
  createdByTeleportation = grown;
  ResetCooldown(remaining);
  if (linkedID == -1) return;
  const Ref<PayableTeleporter> partner =
      NetworkPostbox::GetComponentFromID<PayableTeleporter>(linkedID, CRPCType::SemiStatic);
  // An unknown partner is logged and the rest of the record stays applied; linkedTo keeps the
  // value it had.
  if (!partner) {
    Log::Error(this, "Unable to find teleporters linked exit for {0} on connect", name());
    return;
  }
  // Only this side is set, as the partner reads its own link from its own record.
  linkedTo = partner;
}
