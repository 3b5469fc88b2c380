// How a payment is decided. The host, or the only peer, lets it take effect at once; a client asks the host and waits,
// and both peers then run the same payment with the object id that the host chose.
#include "common/scene/managers.h"
#include "economy/hermits/hermit.h"
#include "economy/payable.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/wallet/wallet.h"

namespace {

Ref<Dominion> TheDominion() {
  const Ref<Managers> managers = Managers::Inst();
  return managers ? managers->dominion : nullptr;
}

// A negative id stands for no player. 0 is the first player and any other id the second, so a
// number from the network cannot ask for a third.
Ref<Player> PlayerOfId(int playerId) {
  const Ref<Dominion> dominion = TheDominion();
  if (!dominion || playerId < 0) return nullptr;
  return dominion->GetPlayer(playerId == 0 ? 0 : 1);
}

std::optional<HermitType> PassengerOf(Ref<Player> player) {
  if (!player || !player->passenger) return std::nullopt;
  return player->passenger->hermitType;
}

// -1 travels in place of no hermit; RecvPay accepts it and ApplyVerdict turns it back into none.
int WireHermit(const std::optional<HermitType>& type) { return type ? static_cast<int>(*type) : -1; }

}  // namespace

void Payable::setInteractingPlayer(Ref<Player> player) {
  if (_interactingPlayer == player) return;
  // The previous player is kept because a release has no player of its own: whether to send -1
  // depends on who held the payable before.
  const Ref<Player> previous = std::exchange(_interactingPlayer, player);
  if (!NetworkBigBoss::IsOnline()) return;
  if (!player) {
    // Only the peer with authority over the player sends. A state that RecvPayState applies for
    // the other peer's monarch comes through here too and is not echoed.
    if (previous && previous->hasLocalAuthority) _payStateCall.Send(int16_t(-1));
  } else if (player->hasLocalAuthority) {
    _payStateCall.Send(int16_t(player->playerId));
  }
}

void Payable::RecvPayState(int playerId) {
  if (playerId == -1) {
    setInteractingPlayer(nullptr);
  } else {
    setInteractingPlayer(PlayerOfId(playerId == 0 ? 0 : 1));
  }
}

void Payable::NotePassenger() { interactingPlayerHermitType = PassengerOf(_interactingPlayer); }

// Each caller is on a path of the host. The id has to be reserved before the approval is sent,
// since the message carries it, and before Pay, which may register a new object under it.
void Payable::ReserveNetIdIfNeeded() {
  if (needsNewNetId) nextObjectNetId = NetworkPostbox::ReserveNextNetId(CRPCType::SemiStatic);
}

bool Payable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (!IsRegistered()) return IRPCable::BeginRegisteringRPCs(headerRef);
  if (NetLog::ShouldDisplay(NetworkingLogLevel::Info))
    Log::Error(this, "Attempted to re-register already registered RPC component!");
  return false;
}

void Payable::SendPay(PayRpcState state) const {
  const int playerId = _interactingPlayer ? _interactingPlayer->playerId : -1;
  _payCall.Send(playerId, WireHermit(interactingPlayerHermitType), nextObjectNetId, static_cast<uint8_t>(state));
}

// The host reserves an id, sends the approval and pays at once. A client sends a request and
// returns without paying; its own Pay runs later, from ApplyVerdict. Offline nothing is sent and
// the payment simply takes effect.
void Payable::TransactionComplete() {
  NotePassenger();
  const bool host = NetworkBigBoss::HasWorldAuth();
  if (host) ReserveNetIdIfNeeded();
  if (NetworkBigBoss::IsOnline()) {
    if (!_interactingPlayer) {
      if (const Ref<Dominion> dominion = TheDominion()) setInteractingPlayer(dominion->GetNearestPlayer(x(), true));
    }
    SendPay(host ? PayRpcState::Approved : PayRpcState::Pending);
    if (!host) {
      // Holds back a second payment while the request is under way. ApplyVerdict lifts it whatever
      // the verdict is.
      forceBlockPayment = true;
      return;
    }
  }
  PerformPay();
}

// The price is counted before RaisePrice changes it. With a price of 3 and an increase of 2, 3
// coins are booked and the raised price applies to the next payment.
void Payable::PerformPay() {
  Log::Info("Paid for {0}", name());
  if (soundOnPay) soundOnPay->Play(position());
  if (!needsGems) {
    if (const Ref<Managers> managers = Managers::Inst(); managers && managers->stats) {
      managers->stats->Increment(Stat::CoinsSpent, float(price));
    }
  }
  Pay();
  RaisePrice();
}

void Payable::RaisePrice() {
  if (priceIncrease == 0) return;
  price = Mathf::Clamp(price + priceIncrease, MIN_COIN_PRICE, MAX_COIN_PRICE);
  const Ref<Dominion> dominion = TheDominion();
  const Ref<Player> nearest = dominion ? dominion->GetNearestPlayer(x(), true) : nullptr;
  // Pay may have switched this object off, and then there are no coin slots to lay out anew.
  if (!nearest || !activeInHierarchy()) return;
  RepositionCoinIndicators(nearest);
  if (!CanPay(nearest)) return;
  // The slots that were just laid out start hidden, and a selection that is already there would not show them.
  if (IsSelectedBy(nearest)) Deselect(nearest);
  Select(nearest);
}

// Runs Pay on the host without a payer: no sound, no coins counted and no rise in price here. The
// two -1 values tell the client that there is neither a player nor a hermit.
void Payable::FakePay() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  ReserveNetIdIfNeeded();
  interactingPlayerHermitType.reset();
  if (NetworkBigBoss::IsOnline()) {
    _payCall.Send(-1, -1, nextObjectNetId, static_cast<uint8_t>(PayRpcState::Approved));
  }
  Pay();
}

void Payable::RecvPay(int playerId, int hermitType, int netId, PayRpcState state) {
  if (NetworkBigBoss::HasWorldAuth()) {
    // Only a request is the host's to judge. The host chooses the id of what a payment makes, so the client's own
    // guess is not used.
    if (state == PayRpcState::Pending) JudgeRequest(playerId, hermitType);
    return;
  }
  // Checked before the number is cast to the enum in ApplyVerdict. -1 means no hermit, and Total
  // itself is already out of range.
  if (hermitType < -1 || hermitType >= static_cast<int>(HermitType::Total)) throw BadMessage("unknown hermit type");
  nextObjectNetId = netId;
  ApplyVerdict(playerId, hermitType, netId, state);
}

void Payable::JudgeRequest(int playerId, int hermitType) {
  // Only the client's own monarch can ask, and only for what that monarch really carries.
  const Ref<Player> payer = PlayerOfId(1);
  if (playerId != 1 || !payer || !CanPay(payer)) {
    Log::Warning("Denying client (player {0}) payment for {1}", playerId + 1, name());
    // The refusal returns the player id as it came, so that the client can tell whether the refund
    // is its own. No object id was reserved, hence -1.
    _payCall.Send(playerId, hermitType, -1, static_cast<uint8_t>(PayRpcState::Denied));
    return;
  }
  // The player must be set before NotePassenger, which reads the hermit from that player. The
  // hermit type in the request is not used for an approval.
  setInteractingPlayer(payer);
  NotePassenger();
  if (interactingPlayerHermitType) Log::Info("Got recv hermit: {0}", static_cast<int>(*interactingPlayerHermitType));
  ReserveNetIdIfNeeded();
  SendPay(PayRpcState::Approved);
  PerformPay();
  setInteractingPlayer(nullptr);
}

void Payable::ApplyVerdict(int playerId, int hermitType, int netId, PayRpcState verdict) {
  forceBlockPayment = false;
  if (verdict == PayRpcState::Denied) {
    Log::Warning("Client (player {0}) got denied payment for {1}", playerId + 1, name());
    // Only the client's own monarch, id 1, gets a refund, in the currency that this payable takes.
    // With 2 coins left and a price of 4, the wallet is set to 6.
    if (playerId != 1) return;
    const Ref<Player> payer = PlayerOfId(1);
    const Ref<Wallet> wallet = payer ? payer->wallet() : nullptr;
    if (!wallet) return;
    if (needsGems) {
      wallet->setGems(wallet->gems() + price);
    } else {
      wallet->setCoins(wallet->coins() + price);
    }
    return;
  }
  if (verdict != PayRpcState::Approved) return;
  setInteractingPlayer(PlayerOfId(playerId));
  if (hermitType >= 0) {
    interactingPlayerHermitType = static_cast<HermitType>(hermitType);
    Log::Info("Got recv hermit: {0}", hermitType);
  } else {
    interactingPlayerHermitType.reset();
  }
  // Set before PerformPay, because Pay reads it to register the new object under the host's id.
  nextObjectNetId = netId;
  PerformPay();
  setInteractingPlayer(nullptr);
}
