#pragma once

#include "engine/animation/tween.h"
#include "engine/engine.h"
#include "monarch/controllable.h"
#include "monarch/player_input.h"
#include "monarch/player_types.h"
#include "net/player_model.h"
#include "net/rpcable.h"
#include "saves/persistent.h"
#include "units/damage_source.h"

class AnimatorController;
class AudioEmitter;
class Coin;
class CoinBag;
class Crown;
class Damageable;
class Droppable;
class Hermit;
class MainCamera;
class Mover;
class Payable;
class Rider;
class Rigidbody;
class SpriteRenderer;
class SpriteRendererFX;
class Steed;
class Wallet;
enum class ItemType;

struct PlayerIslandData {
  PersistentLink passenger;
  bool lostCrown = false;
  int playerId = 0;
};

/// The monarch: rides a steed, pays, and wears the crown whose loss ends the reign.
///
/// The steed is a child object and carries the rider's figure. The class is split by topic: player.cpp (set-up, input,
/// upkeep, being hit), player_actions.cpp, player_payment.cpp, player_crown.cpp, player_riding.cpp and
/// player_network.cpp.
class Player : public Component, public Persistent::IBehaviour, public IControllable, public IRPCable {
 public:
  using ActionState = PlayerActionState;
  using PayState = PlayerPayState;
  using GroundType = ::GroundType;
  using InputTunnelMask = ::InputTunnelMask;
  using Model = RulerModel;
  using Hat = RulerHat;
  using LockState = ::LockState;

  static inline bool DebugInfiniteStamina = false;
  static inline bool DebugReplaceSteed = false;

  // Settings.
  float torchBrightnessThreshold = 0.f;  ///< The torch burns while the ambient light is below this.
  Ref<Droppable> crownPrefab;
  float keyDownThreshold = 0.f;  ///< How long the key is held before paying starts; a shorter press drops a coin.
  float touchPressedThreshold = 0.015f;
  float timeBetweenCoins = 0.f;
  float timeBetweenCoinsForTouchSupport = 0.15f;  ///< Replaces `timeBetweenCoins` on every device.
  float timeBeforeTransaction = 0.f;
  float timeBeforeCancel = 0.5f;
  float overflowCoinsWaterProbability = 0.5f;
  Ref<AudioEmitter> coinDropSound;
  Ref<AudioEmitter> coinLaunchSound;
  Ref<AudioEmitter> gemLaunchSound;
  Ref<AudioEmitter> lostCrownSound;
  Ref<AudioEmitter> pickupCrownSound;
  Ref<AudioEmitter> changeSteedSound;
  Ref<AudioEmitter> pickupPassengerSound;
  Ref<AudioEmitter> dumpPassengerSound;

  int playerId = -1;
  bool hasLocalAuthority = true;  ///< This peer reads the monarch's input; the other one mirrors it.
  bool hasCrown = true;
  bool isOnBoat = false;
  bool isInteractingWithTeleporter = false;
  bool coinDroppingEnabled = true;  ///< Off while the guide keeps the coins for a lesson.
  bool autoDropCoins = false;       ///< For debugging: one a second.
  ActionState actionState = ActionState::Walk;
  GroundType groundType = GroundType::Normal;
  Ref<Payable> selectedPayable;
  Ref<Hermit> passenger;
  Ref<IUnitController> CurrentUnitController;
  Ref<Mover> mover;
  Ref<Damageable> damageable;

  Event<> OnSetupPlayerId;
  Event<> OnSteedChange;
  /// The old state and the new.
  Event<ActionState, ActionState> OnActionStateChanged;

  /// Binds the monarch to player 0 or 1: its camera, its input and its coin bag.
  void SetupAsPlayer(int id);

  Ref<Wallet> wallet() const { return _wallet; }
  Ref<CoinBag> coinBag() const { return _coinBag; }
  Ref<Steed> steed() const { return _steed; }
  Ref<Mover> GetMover() const { return mover; }
  /// The other player's, if there is one.
  Ref<Player> OtherMonarch() const;
  int coins() const;
  int gems() const;

  // Input.
  void ReceiveInput(InputPlayer& input) override;
  void ReleaseInput() override;
  /// While set, the input drives another unit instead.
  bool TunnelInput() const { return _tunnel; }
  void SetTunnelInput(bool tunnel);
  void SetInputRouting(bool value, Ref<IUnitController> unitController, Ref<IUnitControllable> controllable);

  // Moving.
  bool IsStationary() const { return actionState == ActionState::Stand; }
  bool IsRearing() const { return actionState == ActionState::Rear; }
  bool IsAttacking() const { return actionState == ActionState::Spit || actionState == ActionState::ManualAttack; }
  bool isRunning() const { return actionState == ActionState::Run; }
  bool isMoving() const { return actionState == ActionState::Walk || isRunning(); }
  bool IsTransformed() const { return actionState == ActionState::Transformed; }
  bool IsTired() const;
  bool CanInteractWithWorld() const { return !isRunning() && !isOnBoat && !IsTransformed(); }
  float currentSpeed() const;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap);
  /// `fromOverride` only stores the state; it is the one way into and out of `Transformed`.
  void SetActionState(ActionState newState, int direction = 0, bool fromOverride = false);
  /// Gives a mirrored monarch the state that its speed suggests.
  void OverrideActionState(float speed);
  void TryToGallop(int direction);
  void Rear(bool force);
  void Immobilize(float duration);
  void SetGroundType(GroundType newType, bool reset);
  bool CanEatGroundType() const;

  // Paying.
  PayState payState() const { return _payState; }
  void SetPayState(PayState newState);
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch);
  void SelectPayable(Ref<Payable> payable);
  void DeselectPayable();
  void AddCoinToSelectedPayable();
  void CancelTransaction();
  void DropFloatingCoins();
  void TryDropCoin();
  bool TryPickupCoin(Ref<SceneObject> coin);
  void CoinFellFromBag(bool isGem);
  void DebugPayForSelection(float delay);

  // The crown.
  /// With `destroyImmediately` no crown is left to win back.
  void LoseCrown(Vector2 force, bool destroyImmediately, bool knockedByPlayer);
  void ResetCrownStatus();
  void AttemptCrownCollect(Ref<Crown> crown);
  /// The crownless look that some challenges have.
  void ToggleCrownOverridePlayer(bool receivingCrown);
  bool CanEquipCursedCrown() const;
  Ref<SpriteRenderer> crownSprite() const { return _crownSprite; }
  ::CrownType CrownType() const { return _crownType; }

  // Riding and looks.
  /// With `replace` the old steed is destroyed; otherwise it goes free, or to the stable that the new one left.
  void Ride(Ref<Steed> steed, bool replace, bool applyToCampaign);
  void SetupPlayerModel();
  void ResetAnimRefs();
  Model model() const { return _model; }
  void setModel(Model model);
  Hat hat() const { return _hat; }
  void setHat(Hat hat);
  Color skinColor() const { return _skinColor; }
  void setSkinColor(Color color);
  ItemType equippedItemOfPower() const;
  void setEquippedItemOfPower(ItemType item);
  Ref<Rider> activeRider() const { return _activeRider; }
  Ref<SpriteRendererFX> riderFX() const { return _rider; }
  void TeleportFlash();
  void DebugDeactivatePlayerSprite();

  void PickUpPassenger(Ref<Hermit> hermit, bool playSound);
  void DumpPassenger(bool forceNetworkSync);
  /// An upgrade has called for the hermit, who gets off to build it.
  void OnPassengerUsed();

  // Co-op and saves.
  PlayerModel GetAppearance() const;
  void OverrideAppearance(const PlayerModel& appearance);
  void UpdateLocalPlayerModel();
  void SendWalletCoinCount();
  void SendWalletGemCount();
  void SendCrowned();
  void GetSerializationData() override;
  void DeserializeFromData() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  void UpdateSteedCondition();
  GroundType ProbeGround() const;
  void UpdateTorch();
  void HandleOnReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source);
  void ScatterPurse(int count, float direction);

  void CountDirectionFlip(int direction);
  void UpdateWalk(const PlayerInput& input);
  void UpdateRun(const PlayerInput& input);
  void UpdateStand(const PlayerInput& input);
  void UpdateEat(const PlayerInput& input);
  void UpdateSpit(const PlayerInput& input);
  void AttackOnTheMove(int direction);
  bool TryAttack(int direction);
  bool WantsToEat() const;
  void OnLeaveForState(ActionState newState);
  void EnterState(ActionState state, int direction);
  void SpendAttackStamina();

  void ChoosePayable();
  bool HoldsCurrencyFor(Ref<Payable> payable) const;
  void PressPayKey();
  void UpdateHolding(bool payKey);
  void UpdateTransaction(bool payKey);
  void UpdateHandOver();
  Task PayLater(Ref<Payable> payable, float delay);

  void ShowCrowned(bool crowned);
  void UpdateVulnerability();
  Ref<Crown> KnockOffCrown(Vector2 force);
  Task PickupCrown(Ref<Crown> crown, bool updateOwner);
  void HandOverOtherCrown(bool updateOwner);
  Task SwapRiderController(bool receivingCrown, Ref<AnimatorController> crownless);

  void Dismount(Ref<Steed> next, bool replace, bool applyToCampaign);
  void RegisterSteed();
  void LightTorchWithRider();
  void RecolorRider();

  PlayerModel DescribeAppearance(int steedNetID) const;
  /// Seats the hermit of the kind whose id the catch-up named, and checked.
  void SpawnPassenger(int netID);
  void SeatWaitingPassenger();
  bool AcceptsFromPeer() const;
  void ReceiveStaminaState(bool puffing);
  void RecvEat();
  void ReceiveSparkleState(bool sparkling);
  void RecvWalletCoinCount(uint8_t count);
  void RecvCrowned(bool crowned);
  void RecvDamageNotification(int16_t damage);
  void RecvWalletGemCount(uint8_t count);
  void RecvRear();
  void RecvInput(int16_t mask);
  void RecvTunneling(bool tunnel);

  Ref<Wallet> _wallet;
  Ref<CoinBag> _coinBag;
  Ref<Rigidbody> _rigidbody;
  LayerMask _grassLayer;
  LayerMask _forestLayer;
  std::optional<float> _templateDepth;

  bool _tunnel = false;
  Ref<IUnitControllable> _inputChannel;
  /// The frame of the last input received, and whether Pay was held then.
  int _lastInputFrame = -2;
  bool _payKeyWasHeld = false;

  int _previousKeyDirection = 0;
  float directionFlipTime = Mathf::Infinity;
  int directionFlipCount = 0;
  float _actionStateEntered = 0.f;
  float _immobilizedUntilTime = 0.f;
  float _eatTimer = 0.f;  ///< Time standing, or time eating.
  float _lastEatBeganTimer = 0.f;
  float _spitTimer = 0.f;
  float _attackTimer = 0.f;
  float _rearingTimer = 0.f;

  PayState _payState = PayState::None;
  float _payTimer = 0.f;
  bool _pressedByTouch = false;  ///< Whether a touch was pressed, which is known only in the frame of the press.
  Ref<Payable> _completingPayable;
  std::vector<Ref<Coin>> _floatingCoins;
  float lastAutoDropTime = 0.f;

  bool _isPickingUpCrown = false;
  Ref<AnimatorController> originalPlayerAnimator;

  Ref<Steed> _steed;
  Tween _steedTween;
  Ref<Hermit> _waitingPassenger;
  Ref<Rider> _activeRider;
  Ref<SpriteRendererFX> _rider;
  Ref<SpriteRenderer> _crownSprite;
  Model _model = Model::King;
  Hat _hat = Hat::Crown;
  Color _skinColor;
  ::CrownType _crownType = ::CrownType::Regular;

  PeerCall<bool> _staminaCall{this, &Player::ReceiveStaminaState};
  PeerCall<> _eatCall{this, &Player::RecvEat};
  PeerCall<bool> _sparkleCall{this, &Player::ReceiveSparkleState};
  PeerCall<uint8_t> _coinCountCall{this, &Player::RecvWalletCoinCount};
  HostCall<bool> _crownedCall{this, &Player::RecvCrowned};
  HostCall<int16_t> _damageNoticeCall{this, &Player::RecvDamageNotification};
  PeerCall<uint8_t> _gemCountCall{this, &Player::RecvWalletGemCount};
  PeerCall<> _rearCall{this, &Player::RecvRear};
  ClientCall<int16_t> _inputCall{this, &Player::RecvInput};
  PeerCall<bool> _tunnelingCall{this, &Player::RecvTunneling};
};
