#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/side.h"
#include "common/units/state_machine.h"
#include "economy/merchant/merchant_spawn_state.h"
#include "economy/payable.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class MerchantSpawner;
class Mover;
class Mule;

struct MerchantData {
  int state = 0;
  int cargo = 0;
  Side side = Side::Right;
};

/// The trader who brings a mule's load of coins to the campfire, waits to be paid, and goes home for the next load.
/// When his house is gone he leaves for good. The host runs him.
class Merchant : public Payable, public Persistent::IBehaviour, public IAnimReceiver {
 public:
  using SpawnState = MerchantSpawnState;

  enum class State { GoToCastle, WaitForPayment, GoToSpawner, Halt, ReadyToDrop, Leave };

  State currentState() const { return _fsm.current<State>(); }
  void SetSpawner(Ref<MerchantSpawner> spawner);
  /// Each blow knocks a coin out of the load.
  void OnMuleDamage();
  /// Whether he could stand there without hiding another payable from the monarch.
  bool IsSpotFree(float center) const;

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  void SetAnimation(int animCode) override;

  int numCoins = 0;  ///< One load, before the island's income multiplier.
  float supplyTimeInHours = 3.f;
  float walkSpeed = 0.f;
  float playerSpotRange = 0.f;
  float maxFreeSpotSearchDistance = 0.f;
  Ref<Mule> mulePrefab;
  FloatRange dropRange;  ///< The sideways force of a dropped coin.
  Ref<AudioEmitter> dropSound;
  Ref<AudioEmitter> payoutSound;  ///< Heard only in the bamboo lands.

 private:
  // His visits, in merchant_behaviour.cpp.
  void BuildStateMachine();
  StateMachine::Steps GoToCastle();
  StateMachine::Steps ReadyToDrop();
  StateMachine::Steps WaitForPayment();
  StateMachine::Steps Halt();
  StateMachine::Steps GoToSpawner();
  StateMachine::Steps Leave();
  bool ShouldHalt() { return _foundPayableSpot && _playerScanner.IsAny(); }
  bool ShouldLeave();
  bool IsMonarchReadyForPayout();
  bool IsMuleLagging() const;
  std::optional<float> FindFreeSpotOffset() const;
  void SetBurden(bool packed);

  void DropCoin();
  void PlayPayoutSound() const;
  void SetupMule();
  Task PlaceMuleAfterFirstPosition();
  void OnFirstPosition() { StartTask(PlaceMuleAfterFirstPosition()); }
  void OnBecameSafe();
  void SendCanPay();

  void ReceiveBurdenSync();
  void RecvCanPay(bool canPay) { clientsideCanPay = canPay; }
  void DestroyAfterFading();

  HostCall<RawArguments> _burdenCall{this, &Merchant::ReceiveBurdenSync};
  HostCall<bool> _canPayCall{this, &Merchant::RecvCanPay};
  HostCall<> _destroyNowCall{this, &Merchant::DestroyAfterFading};

  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Mover> _mover;
  Ref<SpriteRendererFX> _spriteFX;

  StateMachine _fsm;
  Scanner _playerScanner;
  Ref<Mule> _mule;
  Ref<MerchantSpawner> _spawner;
  Side _side = Side::Right;
  int _cargo = 0;
  bool _foundPayableSpot = false;
  bool _isDuplicate = false;  ///< There was a merchant already; this one only waits to be destroyed.
  bool _isLeaving = false;    ///< He has left the realm himself, and fades out before he is destroyed.
  bool hasDelayedSetup = false;
  bool clientsideCanPay = false;
};
