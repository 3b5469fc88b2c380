#pragma once

#include "economy/hermits/hermit_type.h"
#include "net/rpcable.h"
#include "net/sync/position_sync.h"
#include "presentation/camera/splitscreen_listener.h"

class AudioEmitter;
class ParticleSystem;
class Player;
class PoolSpawner;
class SpriteRenderer;
class SpriteRendererFX;
enum class Stat;

/// Anything that the monarch pays into. This class owns the price, the glow and row of coin slots that a monarch sees
/// on riding up, and the protocol by which the host decides each payment. A subclass supplies the effect in Pay, which
/// runs on both peers, and may narrow CanPay and CanSelect. See docs/payments.md.
class Payable : public Component, public IRPCable, public IPosSyncListener, public ISPlitscreenListener {
  REFLECTED

 public:
  static constexpr int MIN_COIN_PRICE = 1;
  static constexpr int MAX_COIN_PRICE = 16;
  static constexpr float MIN_GEM_SEPERATION = 0.8f;

  enum class PayRpcState : uint8_t { Pending, Approved, Denied };

  /// Without a player it asks only whether anybody could pay.
  virtual bool CanPay(Ref<Player> player);
  /// Whether the coin slots show for that player, if only with locks on them.
  virtual bool CanSelect(Ref<Player> player) { return CanPay(player); }
  bool NeedsGems() const { return needsGems; }

  // Where it is.
  /// The x at which a monarch stands to pay.
  float PlayerPayPoint() const { return x() + playerPayPointOffset.x * facing(); }
  /// The middle of the stretch of ground that it keeps other payables out of.
  float PayableExclusionPoint() const { return x() + payablePlacementExclusionOffset.x * facing(); }
  /// The middle of the row of coin slots, in the object's own space.
  Vector2 GetCoinPosition() const;
  /// One slot in the world, and as an offset from the payable.
  virtual Vector3 FloatingCoinPosition(int index) const;
  virtual Vector3 GetCoinOffset(int index) const;

  // Selection, for each player separately.
  void Select(Ref<Player> player);
  void Deselect(Ref<Player> player);
  void DeselectForBothPlayers();
  bool selectedByP1() const { return _views[0].selected; }
  bool selectedByP2() const { return _views[1].selected; }
  bool IsSelected() const { return selectedByP1() || selectedByP2(); }
  /// Puts the glow and the particles out, unless somebody still has it selected.
  void ClearSelection();
  /// The flash when the last coin lands.
  void Highlight();
  /// Shows a changed price or currency to a monarch who is still standing there.
  void ForceReselectPlayers();
  void RepositionCoinIndicators(Ref<Player> player);
  /// Collects and hides the children that show only while selected; for both players when given none.
  void FindHighlightObjects(Ref<Player> player);

  // Payment.
  /// The monarch who is paying into it now. Setting it tells the peer.
  Ref<Player> interactingPlayer() const { return _interactingPlayer; }
  void setInteractingPlayer(Ref<Player> player);
  /// The monarch's coins have reached the price. On a client this only asks the host.
  void TransactionComplete();
  /// The payment takes effect on this peer.
  void PerformPay();
  /// A free payment without a monarch. Only the host can make one.
  void FakePay();
  /// The effect. The interacting player (if any), the passenger's type and `nextObjectNetId` have been set for it.
  virtual void Pay() = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPositionUpdated(float) override {}
  void OnSplitscreenChange(bool isSplitscreen) override;
  /// Enters the pay call and then the pay-state call; a second registration is refused.
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  static inline bool DebugDisableHighlights = false;

  int price = 1;
  int priceIncrease = 0;  ///< Added to the price after each payment.
  bool needsGems = false;
  bool forceBlockPayment = false;  ///< Nobody can pay; a client sets it while it waits for the host's answer.
  Ref<AudioEmitter> soundOnPay;

  Vector2 playerPayPointOffset{0.f};
  float playerPayDistance = 1.f;
  Vector2 payablePlacementExclusionOffset{0.f};
  float payablePlacementExclusionDistance = 1.f;
  bool IsMoveable = false;  ///< It walks about, so it is in nobody's way for long.

  Vector2 singlePlayerCoinPos{0.f, 2.8f};
  Vector2 indicatorOffset{0.f};
  bool repositionInSplitScreen = false;  ///< A half-height view needs the slots lower: `coopIndicatorOffset`.
  Vector2 coopIndicatorOffset{0.f};
  float floatingCoinSpacing = 0.4f;

  bool glowOnSelect = true;
  Color glowColor{1.f, 0.80784315f, 0.30588236f, 0.f};
  bool overrideHighlightRenderers = false;  ///< Only `_highlightSpriteFXOverride` glows, not every sprite.
  Ref<PoolSpawner> particleSpawner;

 protected:
  virtual void OnSelect() {}
  virtual void OnDeselect(Ref<Player>) {}

  float facing() const { return Mathf::Sign(localScale().x); }
  bool IsSelectedBy(Ref<Player> player) const;
  const std::vector<Ref<SpriteRenderer>>& CoinIndicatorsOf(Ref<Player> player) const;
  /// The layer that only that player's camera draws.
  static int IndicatorLayerOf(Ref<Player> player);
  /// Counts the paying monarch's variant of a statistic. A free payment counts for nobody.
  void CountForPayer(Stat forPlayerOne, Stat forPlayerTwo) const;

  std::optional<HermitType> interactingPlayerHermitType;
  bool needsNewNetId = false;  ///< Each payment makes a networked object, which both peers register under
  int nextObjectNetId = -1;    ///< this id.
  std::vector<Ref<SpriteRendererFX>> _spriteFXs;  ///< Those that glow.

 private:
  /// What one player is shown.
  struct View {
    bool selected = false;
    std::vector<Ref<SceneObject>> highlightObjects;
    std::vector<Ref<SpriteRenderer>> coinIndicators;
    std::vector<Ref<SpriteRenderer>> lockIcons;

    void Show(bool shown) const;
  };

  static size_t ViewIndex(Ref<Player> player);
  View& ViewOf(Ref<Player> player) { return _views[ViewIndex(player)]; }
  Vector3 SlotOffset(int index) const;
  void AddCoinIndicators(Ref<Player> player);
  void BeginGlow(Ref<Player> player);
  Task FadeSelection(Ref<Player> player, float fadeTime);
  Task FlashAfterLastCoin();

  // The protocol, in payable_payment.cpp.
  void NotePassenger();
  void ReserveNetIdIfNeeded();
  void SendPay(PayRpcState state) const;
  void RaisePrice();
  void RecvPay(int playerId, int hermitType, int netId, PayRpcState state);
  void JudgeRequest(int playerId, int hermitType);
  void ApplyVerdict(int playerId, int hermitType, int netId, PayRpcState verdict);
  void RecvPayState(int playerId);

  PeerCall<int, int, int, uint8_t> _payCall{this, &Payable::RecvPay};
  PeerCall<int16_t> _payStateCall{this, &Payable::RecvPayState};

  std::vector<Ref<SpriteRendererFX>> _highlightSpriteFXOverride;
  Vector2 coinOffset{0.f};
  std::array<View, 2> _views;
  Ref<Player> _interactingPlayer;
  Ref<ParticleSystem> _particles;
  TaskHandle _fadeRoutine;
};
