#pragma once

#include "common/units/ranges.h"
#include "engine/engine.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class Animator;
class AudioEmitter;
class SpriteRendererFX;

struct ChestData {
  int coins = 0;
};

/// A treasure chest that spills its coins or gems for the monarch who touches it, and then fades away.
class Chest : public Component, public Persistent::IBehaviour, public IRPCable, public IAuthorityReq {
 public:
  int coins = 0;  ///< Before the island's income multiplier.
  bool isGems = false;
  FloatRange spillRange;  ///< The sideways force of a spilled coin.
  Vector2 spillPoint{};
  float activateSpawnWaitTime = 0.4f;
  float timeBetweenCoins = 0.1f;
  Ref<AudioEmitter> dropCoinSound;

  void Fill(int numCoins);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  Task SpillCoins();
  void SpillOne();
  void ShowOpening();
  Routine::Steps DelayDestruction();
  void Vanish();

  void ReceiveOpenCall() { ShowOpening(); }
  void ReceiveCompleteCall();

  Ref<Animator> _animator;
  Ref<SpriteRendererFX> _spriteFX;
  Ref<Collider> _collider;
  bool _wasTriggered = false;

  HostCall<> _openCall{this, &Chest::ReceiveOpenCall};
  HostCall<> _completeCall{this, &Chest::ReceiveCompleteCall};
};
