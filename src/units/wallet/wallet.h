#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"
#include "saves/persistent.h"
#include "units/droppables/pick_up_policy.h"

class AudioEmitter;
class Coin;
class CoinBag;
class Mover;
class Player;

struct WalletData {
  int coins = 0;
  int gems = 0;
};

/// The purse of a monarch or a citizen. It takes in the coins that touch it, and a citizen's hands its surplus to a
/// passing monarch. The host decides who gets a coin, but each monarch's own peer does the counting.
class Wallet : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  static inline bool InfiniteMoney = false;
  static inline bool DebugDisableTaxes = false;

  int payTaxesAbove = 1;
  int maxCoins = 1000;      ///< Also the most gems.
  Vector3 mouthPosition{};  ///< Where coins come and go, mirrored by the owner's facing. In content: `position`.
  bool canGrabCoins = true;
  bool canGrabGems = false;
  bool onlyGrabPlayerCoins = false;
  bool showCoinBag = false;
  bool AllowCollect = true;  ///< Cleared for monarchs who are sailing away.
  Ref<AudioEmitter> pickupSound;
  Ref<AudioEmitter> pickupSoundGem;
  Ref<AudioEmitter> payTaxesSound;

  Event<Ref<Coin>> OnPickupCoin;

  int coins() const { return _coins; }
  int gems() const { return _gems; }
  /// These clamp, and keep the statistics, the bag and the peer up to date.
  void setCoins(int coins);
  void setGems(int gems);
  /// These only store.
  void FastSetCoins(int coins) { _coins = coins; }
  void FastSetGems(int gems);
  /// The host's word on both counts, also for the client's monarch.
  void OverrideCounts(int coins, int gems);
  void UpdateGemStats();

  bool hasAnything() const { return _coins > 0 || _gems > 0; }
  bool IsEmpty() const { return !hasAnything(); }
  bool IsFull() const { return _coins >= maxCoins; }

  bool TryToPayTaxes(Ref<Collider> other);
  bool TryToGrabCoin(Ref<SceneObject> coinObject);
  /// Flies a coin in and counts it, whatever its policy.
  bool SuckCoin(Ref<Coin> coin, bool playSound);

  /// Spends a coin by flying it to a target. The caller has checked that there is one.
  Ref<Coin> MoveCoin(Ref<SceneObject> target, Vector3 offset, bool destroyAfter, bool useGems);
  Ref<Coin> MoveCoin(Vector3 target, bool destroyAfter, bool useGems);
  /// Gives none from an empty wallet. A negative `nobodyCooldown` keeps the coin's own.
  Ref<Coin> DropCoin(Vector2 force, PickUpPolicy policy, bool isGem = false, Ref<SceneObject> receiver = nullptr,
                     float nobodyCooldown = -1.f, bool switchToAnyPlayer = false, bool switchToNotDropper = false);
  /// Tosses one straight up, more or less.
  Ref<Coin> DropCoin(bool isGem, PickUpPolicy policy);
  static Vector2 TossForce();

  /// Takes that player's bag on screen.
  Ref<CoinBag> SetupAsPlayer(int playerId);
  void ShowCoinBag();
  void HideCoinBag();
  void SetCoinBagVisible(bool visible);
  void HideCoinBagDelayIfNoPayable(float delay);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override { OnTriggerStay(other); }
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  bool IsLocalMonarchs() const;
  Ref<CoinBag> ActivatedBag();
  Vector3 Mouth() const;
  Ref<Coin> TakeOutForFlight(bool isGem);
  void Spend(bool isGem);
  Task PayTaxes();
  void SendSuckCoin(Ref<Coin> coin);
  void RecvSuckCoin(int netId);

  int _coins = 0;
  int _gems = 0;
  bool _payingTaxes = false;
  Ref<CoinBag> _coinBag;
  Ref<Player> _playerRef;
  Ref<Mover> _mover;

  HostCall<int> _suckCoinCall{this, &Wallet::RecvSuckCoin};
};
