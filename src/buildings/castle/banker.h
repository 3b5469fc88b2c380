#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class AudioEmitter;
class Coin;
class Mover;
class Player;
class SpriteRendererFX;
class Wallet;

struct BankerData {
  int stashedCoins = 0;
};

/// Gathers the coins that monarchs drop near the castle into a stash that earns interest, and pays a share of it out to
/// a monarch who stands still beside him. At night he hides indoors. The host runs him.
class Banker : public Component, public Persistent::IBehaviour, public IAuthorityReq, public IRPCable {
 public:
  /// Where the castle's door is, from the campfire.
  static constexpr float OpenDoorCenter = 0.3f;

  enum class State { GrabCoin, Idle, Hide, Emerge, DropOff, Payout };

  State currentState() const { return _fsm.current<State>(); }
  int stashedCoins() const { return _stashedCoins; }

  void OnCastleBuilt() { ShowStash(); }
  void OpenCastleDoor();
  void CloseCastleDoor();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerStay(Ref<Collider> other) override;
  void OnDisable() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float walkSpeed = 0.f, runSpeed = 0.f;
  float wanderRange = 0.f;
  float coinScanRange = 0.f;
  float coinGatherTargetPercentage = 0.5f;  ///< How full his purse is when he carries it in.
  std::vector<FloatRange> operatingHoursPerBiome;

  float dailyInterest = 0.07f;
  int maxInterest = 8;
  float payoutPortion = 0.333f;
  float payoutInterval = 15.f;
  int playerMaxCoins = 30;  ///< He never fills a monarch's purse beyond this.

  Ref<AudioEmitter> doorCloseSound, payoutSound, dropoffSound;

 private:
  // His day, in banker_behaviour.cpp.
  void BuildStateMachine();
  StateMachine::Steps Idle();
  StateMachine::Steps GrabCoin();
  StateMachine::Steps Hide();
  StateMachine::Steps Emerge();
  StateMachine::Steps DropOff();
  StateMachine::Steps Payout();
  bool ShouldHide() const;
  bool ShouldEmerge() const;
  bool ShouldDropOff() const;
  bool ShouldGrabCoin();
  bool ShouldPayout() const { return _triggerPayout; }
  void ClaimCoins();
  void ThrowCoinTo(Ref<Player> monarch);
  bool IsReadyToPay(Ref<Player> monarch) const;
  Task WaitToPayout(Ref<Player> monarch, int coinsInWallet);

  bool IsWalletFull() const;
  void ShowStash() const;
  void RecordStash() const;
  void AddInterest();
  void OnPickupCoin();
  void WearCoatOfArms();
  Task FadeOut();
  Task FadeIn();
  Task SendColoursSoon();

  void SendHideState(bool hiding) const;
  void ReceiveHideState();
  void RecvColours();
  void SetColours(Color skin, Color outfit);

  HostCall<RawArguments> _hideStateCall{this, &Banker::ReceiveHideState};
  HostCall<RawArguments> _coloursCall{this, &Banker::RecvColours};

  Ref<Mover> _mover;
  Ref<Wallet> _wallet;
  Ref<SpriteRendererFX> _spriteFX;
  StateMachine _fsm;
  Scanner _coinScanner;
  Ref<Coin> _targetCoin;

  int _stashedCoins = 0;
  float _lastPayout = 0.f;
  bool _canPayout = false;
  bool _triggerPayout = false;
  bool _isCounted = false;  ///< In the head count, which a client's disabled banker never joins.
  TaskHandle _waitToPayout;
};
