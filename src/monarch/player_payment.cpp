// The monarch's one verb. Coins fly to a payable's slots and float there until its price is covered.

#include "common/scene/managers.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"

namespace {

constexpr float SelectRange = 0.5f;
constexpr float DroppedCoinCooldown = 2.f;
constexpr float SpentCoinAlpha = 0.5f;
constexpr float SpentCoinFadeTime = 0.2f;
// How long the bag stays open.
constexpr float BagAfterPurchase = 2.f;
constexpr float BagAfterLeaving = 3.f;

}  // namespace

// Advances the payment by one step. The selection is settled before the switch, so a press, a hold
// or a coin acts on the payable the monarch stands at now.
void Player::UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) {
  ChoosePayable();
  switch (_payState) {
    case PayState::None:
      if (!payKeyDown) break;
      _pressedByTouch = usingTouch;
      PressPayKey();
      break;
    case PayState::Holding: UpdateHolding(payKey); break;
    case PayState::Transaction: UpdateTransaction(payKey); break;
    case PayState::Completed: UpdateHandOver(); break;
    // Cancelling ends here, one call after CancelTransaction set it: the floating coins fall and
    // the machine is ready for a new press.
    default: DropFloatingCoins(); SetPayState(PayState::None);
  }
}

// The timer restarts even when the state stays the same. AddCoinToSelectedPayable relies on that:
// setting Transaction again for each coin starts the wait for the next one.
void Player::SetPayState(PayState newState) {
  _payState = newState;
  _payTimer = 0.f;
}

void Player::ChoosePayable() {
  // Coins already floating are laid out over the slots of this payable, so the selection is frozen
  // until they are spent or cancelled.
  if (_payState == PayState::Transaction || _payState == PayState::Completed) return;

  Ref<Payable> candidate;
  if (!isRunning()) {
    // The current choice is kept while it is in range, even if another payable is nearer. Selected
    // at 10.0 with the monarch at 10.4, it stays, as 0.4 is below 0.5, although a neighbour stands
    // at 10.5. This keeps the selection from flickering between close payables.
    const bool staysSelected =
        selectedPayable && selectedPayable->CanSelect(this) && std::abs(selectedPayable->x() - x()) < SelectRange;
    candidate = staysSelected ? selectedPayable : Managers::Inst()->payables->GetClosestPayable(x(), SelectRange, this);
  }
  // A running monarch has no candidate, so he goes on to lose his selection.
  if (candidate && candidate == selectedPayable) return;
  // Cancelling comes before the new selection, because it releases the claim on whatever
  // selectedPayable points to, which must still be the old one.
  CancelTransaction();
  SelectPayable(candidate);
}

void Player::SelectPayable(Ref<Payable> payable) {
  if (selectedPayable.wasSet()) DeselectPayable();  // Also one that has been destroyed, or the bag would stay open.
  if (!payable) return;
  payable->Select(this);
  if (_coinBag && hasLocalAuthority) _coinBag->StartShow();
  selectedPayable = payable;
}

void Player::DeselectPayable() {
  if (selectedPayable) selectedPayable->Deselect(this);
  selectedPayable = nullptr;
  if (_coinBag) _coinBag->StartHideLater(BagAfterLeaving);
}

bool Player::HoldsCurrencyFor(Ref<Payable> payable) const { return (payable->needsGems ? gems() : coins()) > 0; }

// A press either claims the payable or tosses a coin on the ground. It falls through to the toss
// when nothing is selected, the payable refuses payment, the right currency is lacking or another
// active player holds the claim.
void Player::PressPayKey() {
  if (selectedPayable && selectedPayable->CanPay(this) && HoldsCurrencyFor(selectedPayable)) {
    const Ref<Player> payer = selectedPayable->interactingPlayer();
    // The claim of a player who is no longer active does not count and is taken over.
    if (!payer || payer == this || !payer->activeInHierarchy()) {
      selectedPayable->setInteractingPlayer(this);
      SetPayState(PayState::Holding);
      return;
    }
  }

  if (IsTransformed() || !coinDroppingEnabled || _wallet->IsEmpty()) return;
  // A gem is tossed only once no coins are left.
  const bool isGem = coins() == 0;
  if (!isGem) PlayAt(coinDropSound, position());
  _wallet->DropCoin(Wallet::TossForce(), PickUpPolicy::Nobody, isGem, nullptr, DroppedCoinCooldown, false, true);
}

void Player::UpdateHolding(bool payKey) {
  if (!payKey) {
    // A tap: the payable stays held by this monarch while he stands at it.
    TryDropCoin();
    SetPayState(PayState::None);
    return;
  }
  _payTimer += Time::deltaTime();
  // A touch has a threshold of its own. Up to it the press still counts as a tap, which drops a
  // coin.
  if (_payTimer <= (_pressedByTouch ? touchPressedThreshold : keyDownThreshold)) return;
  SetPayState(PayState::Transaction);
  selectedPayable->Select(this);
  // Run in the same step, so the first coin leaves at once: the list of floating coins is empty,
  // which lets it skip the wait between coins.
  UpdateTransaction(payKey);
}

void Player::UpdateTransaction(bool payKey) {
  _payTimer += Time::deltaTime();
  // A released key has timeBeforeCancel to be pressed again, counted from the last coin. A payable
  // that is gone or refuses payment cancels without that grace.
  if ((!payKey && _payTimer > timeBeforeCancel) || !selectedPayable || !selectedPayable->CanPay(this)) {
    CancelTransaction();
  } else if (payKey && (_payTimer > timeBetweenCoins || _floatingCoins.empty())) {
    if (HoldsCurrencyFor(selectedPayable)) {
      AddCoinToSelectedPayable();
    } else {
      // The purse ran out before the price was met, so the coins paid so far are dropped.
      CancelTransaction();
    }
  }
}

void Player::AddCoinToSelectedPayable() {
  const Ref<Payable> payable = selectedPayable;
  if ((_payState != PayState::None && _payState != PayState::Transaction) || !HoldsCurrencyFor(payable)) return;
  SetPayState(PayState::Transaction);

  // The number of coins already floating is the next free slot: 0 for the first coin. The launch
  // sound receives the same number.
  const int index = int(_floatingCoins.size());
  const Ref<Coin> coin = _wallet->MoveCoin(payable->object(), payable->GetCoinOffset(index), false, payable->needsGems);
  if (!NetworkBigBoss::HasWorldAuth()) {
    if (const Ref<PositionSync> sync = coin->GetComponent<PositionSync>()) sync->SetSyncAndRemote(true, true);
    // DropFloatingCoins takes this mark off again if the coin is not spent.
    coin->SetFake(true);
  }
  _floatingCoins.push_back(coin);
  if (const Ref<AudioEmitter> sound = payable->needsGems ? gemLaunchSound : coinLaunchSound) {
    sound->Play(position(), index);
  }
  if (Payable::DebugDisableHighlights) coin->GetComponent<SpriteRendererFX>()->setAlpha(0.f);

  // At a price of 3, the first two coins return here and the third goes on to complete the
  // payment.
  if (std::ssize(_floatingCoins) < payable->price) return;
  _completingPayable = payable;
  payable->Highlight();
  SetPayState(PayState::Completed);
}

// Waits out timeBeforeTransaction with the last coin in its slot. The pay key is not consulted any
// more, so letting go now does not cancel.
void Player::UpdateHandOver() {
  _payTimer += Time::deltaTime();
  if (_payTimer <= timeBeforeTransaction) return;
  if (!_completingPayable || !_completingPayable->CanPay(this)) {
    CancelTransaction();
    return;
  }

  // The field is emptied before the purchase runs, so whatever the purchase sets off finds no
  // payment left to complete.
  std::exchange(_completingPayable, nullptr)->TransactionComplete();
  // Spent in the same step, so that a purchase that takes the monarch's input away finds none to drop.
  for (const Ref<Coin>& coin : std::exchange(_floatingCoins, {})) {
    if (!coin || !coin->activeInHierarchy()) continue;
    const Ref<SpriteRendererFX> look = coin->GetComponent<SpriteRendererFX>();
    if (!Payable::DebugDisableHighlights) look->setAlpha(SpentCoinAlpha);
    look->FadeOut(SpentCoinFadeTime, BaseSpriteFX::EndAction::Destroy);
    coin->persistent->DontPersistInstance();
  }

  const bool takesMore = selectedPayable && selectedPayable->activeInHierarchy() && selectedPayable->CanPay(this);
  if (!takesMore && _coinBag) _coinBag->StartHideLater(BagAfterPurchase);
  // From None the next payment waits for payKeyDown, so a key that is merely still held does not
  // start one.
  SetPayState(PayState::None);
}

// Releases this monarch's claim and unwinds the state. Holding has no coins in the air and returns
// straight to None; the later states pass through Cancelling, where the coins are dropped. In None
// it just gives up the claim.
void Player::CancelTransaction() {
  if (selectedPayable && selectedPayable->interactingPlayer() == this) selectedPayable->setInteractingPlayer(nullptr);
  if (_payState == PayState::Holding) SetPayState(PayState::None);
  if (_payState == PayState::Transaction || _payState == PayState::Completed) SetPayState(PayState::Cancelling);
}

// Turns the floating coins back into ordinary ones that any player can pick up. The list is
// emptied first, and the new policy is set before it is sent to the peers.
void Player::DropFloatingCoins() {
  if (!hasLocalAuthority) return;
  for (const Ref<Coin>& coin : std::exchange(_floatingCoins, {})) {
    if (!coin || !coin->activeInHierarchy()) continue;
    coin->doneMove = false;
    coin->friendlyClaimer = nullptr;
    coin->SetFake(false);
    coin->setPickUpPolicy(PickUpPolicy::AnyPlayer);
    coin->SendPolicyRPC();
  }
}

// Drops coins but no gems, unlike the toss in PressPayKey.
void Player::TryDropCoin() {
  if (!coinDroppingEnabled || coins() < 1 || IsTransformed()) return;
  PlayAt(coinDropSound, position());
  _wallet->DropCoin(false, PickUpPolicy::AnybodyExceptDropper);
}

bool Player::TryPickupCoin(Ref<SceneObject> coin) { return _wallet->TryToGrabCoin(coin); }

void Player::CoinFellFromBag(bool isGem) {
  // With a probability of 0.25, about one coin in four sinks and is blocked from pickup. Gems are
  // excluded before the draw.
  const bool sinks = !isGem && Random::Value() < overflowCoinsWaterProbability;
  const Ref<Coin> coin = _wallet->DropCoin(isGem, sinks ? PickUpPolicy::Blocked : PickUpPolicy::Nobody);
  if (coin && sinks) coin->DropInWater();
}

// Completes the purchase without taking any coins. The selection is passed on as it is now, so
// walking away during the delay does not change what is bought.
void Player::DebugPayForSelection(float delay) { StartTask(PayLater(selectedPayable, delay)); }

Task Player::PayLater(Ref<Payable> payable, float delay) {
  co_yield Task::Seconds(delay);
  // The payable may have been destroyed during the wait.
  if (payable) payable->TransactionComplete();
}
