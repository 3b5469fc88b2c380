#pragma once

#include "economy/payable.h"
#include "engine/animation/tween.h"
#include "saves/persistent.h"

class TeleporterExit;
class TeleporterRift;

struct PayableTeleporterData {
  float cooldownRemaining = 0.f;
  PersistentLink linkedTo;
  bool createdByTeleportation = false;
};

/// A gateway. Linked to another, it sends the paying monarch there; unlinked, it opens an exit that the monarch steers
/// along the island. It rests after every use.
class PayableTeleporter : public Payable, public Persistent::IBehaviour {
 public:
  /// Makes a teleporter that is linked with `connected`. A `targetID` of -1 takes a fresh net id.
  static Ref<PayableTeleporter> Place(Vector3 pos, Ref<PayableTeleporter> connected, int targetID);
  /// Receives the static call that does the same; it reads ByteBuffer.
  static void RecvPlace();

  /// Links the two both ways, and lets the entrance rest.
  void Link(Ref<PayableTeleporter> entrance);
  void OnUpgradeFrom(Ref<TeleporterRift> rift);
  void ResetCooldown(float cooldownRemaining);
  /// The monarch arrives here.
  void TeleportPlayer(Ref<Player> player);

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float cooldown = 0.f;
  Ref<TeleporterExit> teleporterExitPrefab;
  Ref<AudioEmitter> loopSound;
  Ref<ParticleSystem> particles;
  Ref<SpriteRendererFX> surface;
  Ref<SpriteRenderer> ring;
  Ref<PoolSpawner> sparksSpawner;

  Ref<PayableTeleporter> linkedTo;
  bool createdByTeleportation = false;
  bool gotRift = false;  ///< A rift that was opened from here still exists, so no other can be.

 private:
  bool IsPartnerAway() const { return linkedTo && !linkedTo->activeInHierarchy(); }
  void SetHumming(bool humming);
  void FlashRing();
  Task Cooldown();

  float _cooldownRemaining = 0.f;
  TaskHandle _cooldownCoroutine;
  Ref<AudioEmitter> _loopEmitter;
  Tween _tweener;
};
