/*
 * Keeps a unit's coins and gems, takes coins in, and gives them out as taxes, drops or flights to
 * a target. The host judges pickups and taxes from trigger contacts; when a coin is for a monarch
 * played on the other peer, it sends a call, and that peer runs SuckCoin and counts the coin
 * itself. setCoins and setGems clamp the count and, for the local monarch, pass it on to the
 * statistics, the bag and the network. FastSetGems and OverrideCounts skip parts of that, so the
 * choice of setter matters.
 */
#include "units/wallet/wallet.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "ui/ingame/interface_camera.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "units/wallet/coin_bag.h"

REFLECT(WalletData) {
  FIELD(coins);
  FIELD(gems);
}

REFLECT(Wallet, Component) {
  // Reflected data finds the mouth under the key "position", not under the member's name.
  table.AddField("position", TypeOf<Vector3>(), offsetof(Wallet, mouthPosition));
  FIELD(payTaxesAbove);
  FIELD(maxCoins);
  FIELD(canGrabCoins);
  FIELD(canGrabGems);
  FIELD(onlyGrabPlayerCoins);
  FIELD(showCoinBag);
  FIELD(pickupSound);
  FIELD(pickupSoundGem);
  FIELD(payTaxesSound);
}

namespace {

constexpr float TossLift = 2.5f;
constexpr float BagLingerAfterDrop = 3.f;
/// The host keeps a coin that flies into the client's purse this long, in case the client never despawns it.
constexpr float RemoteSuckTimeout = 10.f;

constexpr float TaxPause = 1.f;
constexpr float TaxDelay = 0.4f;
constexpr float TaxInterval = 0.1f;
constexpr float TaxCoinCooldown = 0.6f;

Ref<Coin> SpawnCoin(bool isGem, Vector3 position) {
  const Ref<Holder> holder = Managers::Inst()->holder;
  return Pool::Spawn(isGem ? holder->gemPrefab : holder->coinPrefab, position);
}

}  // namespace

void Wallet::OnCreate() {
  _mover = GetComponent<Mover>();
  _playerRef = GetComponent<Player>();
}

void Wallet::OnEnable() {
  // Units without a player start empty on each enabling; a monarch's counts survive, and
  // ShowCoinBag refills the bag that OnDisable cleared.
  if (!_playerRef) _coins = _gems = 0;
  if (IsLocalMonarchs()) ShowCoinBag();
}

void Wallet::OnStart() {
  if (IsLocalMonarchs()) ShowCoinBag();
}

void Wallet::OnDisable() {
  // A payment cut short would otherwise leave the flag up and bar later ones.
  _payingTaxes = false;
  if (!_playerRef) _coins = _gems = 0;
  if (_coinBag) _coinBag->Clear();
}

bool Wallet::IsLocalMonarchs() const { return _playerRef && _playerRef->hasLocalAuthority; }

// The counts

void Wallet::setCoins(int coins) {
  if (!NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::HasClientCaughtUp()) return;
  _coins = Mathf::Clamp(coins, 0, maxCoins);
  if (!IsLocalMonarchs()) return;
  Managers::Inst()->stats->SetStat(Stat::CoinsHeld, _coins);
  ShowCoinBag();
  _playerRef->SendWalletCoinCount();
}

void Wallet::setGems(int gems) {
  if (!NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::HasClientCaughtUp()) return;
  _gems = Mathf::Clamp(gems, 0, maxCoins);
  if (!IsLocalMonarchs()) return;
  UpdateGemStats();
  ShowCoinBag();
  _playerRef->SendWalletGemCount();
}

// Stores the count as given, without the authority test, clamp, bag or message of setGems.
// DeserializeFromData uses it after its own check for negatives.
void Wallet::FastSetGems(int gems) {
  _gems = gems;
  if (_playerRef) UpdateGemStats();
}

// The host's direct write: nothing is clamped and the bag is not updated, but a monarch's counts
// are both sent, even if it is played elsewhere.
void Wallet::OverrideCounts(int coins, int gems) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _coins = coins;
  _gems = gems;
  if (!_playerRef) return;
  _playerRef->SendWalletCoinCount();
  _playerRef->SendWalletGemCount();
}

void Wallet::UpdateGemStats() {
  const Ref<Stats> stats = Managers::Inst()->stats;
  stats->SetStat(_playerRef->playerId == 0 ? Stat::P1Gems : Stat::P2Gems, _gems);
  // The second player's figure counts only while they play, so with 3 and 4 gems the total is 7,
  // or 3 once they are gone.
  const int partnersGems = Managers::IsP2Playing() ? stats->GetInt(Stat::P2Gems) : 0;
  stats->SetStat(Stat::GemsHeld, stats->GetInt(Stat::P1Gems) + partnersGems);
}

void Wallet::Spend(bool isGem) {
  if (isGem) {
    setGems(_gems - 1);
  } else {
    setCoins(_coins - 1);
  }
}

// Taking coins in

void Wallet::OnTriggerStay(Ref<Collider> other) {
  if (NetworkBigBoss::HasWorldAuth() && !TryToPayTaxes(other)) TryToGrabCoin(other->object());
}

bool Wallet::TryToGrabCoin(Ref<SceneObject> coinObject) {
  if (!NetworkBigBoss::HasWorldAuth() || !AllowCollect || !canGrabCoins || IsFull()) return false;
  const Ref<Coin> coin = coinObject->GetComponent<Coin>();
  if (!coin || (coin->isGem && !canGrabGems) || !coin->CanBePickedUp(object()) || std::isnan(coin->z())) return false;
  if (onlyGrabPlayerCoins && coin->droppedBy != DropType::Player) return false;
  return SuckCoin(coin, true);
}

// The host marks the coin as taken before anything else. For a remote monarch it then just sends
// the call and still returns true, with its own count unchanged. The client arrives here through
// RecvSuckCoin, skips the host's part, and flies and counts the coin itself.
bool Wallet::SuckCoin(Ref<Coin> coin, bool playSound) {
  if (NetworkBigBoss::IsClientPresent() && !NetworkBigBoss::HasClientCaughtUp()) return false;
  if (NetworkBigBoss::HasWorldAuth()) {
    coin->SetFake(true);
    coin->setPickedUp(true);
    coin->SyncPickedUpAndFake();
    if (_playerRef && !_playerRef->hasLocalAuthority) {
      SendSuckCoin(coin);
      return true;
    }
  }
  if (NetworkBigBoss::IsOnline()) {
    if (const Ref<PositionSync> sync = coin->GetComponent<PositionSync>()) sync->SetSyncAndRemote(true, true);
  }
  coin->MoveTo(object(), mouthPosition, true);

  // A coin that reaches a full wallet, as it can by way of RecvSuckCoin, still flies in but is not
  // counted.
  if (!IsFull() && coin->isGem) {
    setGems(_gems + 1);
  } else if (!IsFull()) {
    setCoins(_coins + 1);
    if (IsLocalMonarchs()) Managers::Inst()->stats->Increment(Stat::MoneyCollected);
  }
  if (playSound) PlayAt(coin->isGem ? pickupSoundGem : pickupSound, position());
  OnPickupCoin(coin);
  return true;
}

void Wallet::SendSuckCoin(Ref<Coin> coin) {
  const int netId = NetworkPostbox::GetNetID(coin->object());
  if (netId == -1) return;
  if (const Ref<PositionSync> sync = coin->GetComponent<PositionSync>()) sync->offeredToClient = true;
  _suckCoinCall.Send(netId);
  Pool::DespawnOrDestroy(coin->object(), RemoteSuckTimeout);
}

void Wallet::RecvSuckCoin(int netId) {
  const Ref<SceneObject> named = NetworkPostbox::GetObjectFromID(netId, CRPCType::Dynamic);
  if (!named) {
    Log::Error("Client got rpc to suck coin with netID #{0} but coin is not present", netId);
  } else if (const Ref<Coin> coin = named->GetComponent<Coin>()) {
    SuckCoin(coin, true);
  } else {
    Log::Error("Client got rpc to suck coin with netID #{0} but object is a {1} and not a Coin", netId, named->name());
  }
}

// Giving coins away

bool Wallet::TryToPayTaxes(Ref<Collider> other) {
  if (DebugDisableTaxes || _payingTaxes || _coins <= payTaxesAbove) return false;
  const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
  if (!monarch || other->object() != monarch->object() || !monarch->CanInteractWithWorld()) return false;
  StartTask(PayTaxes());
  return true;
}

Task Wallet::PayTaxes() {
  _payingTaxes = true;
  if (_mover) _mover->Pause(TaxPause);
  co_yield Task::Seconds(TaxDelay);

  PlayAt(payTaxesSound, position());
  // The sum is fixed at the start, so coins gained meanwhile are not taxed: from 7 with a
  // threshold of 4, three go, and one picked up midway leaves 5. The second test ends it early if
  // coins go elsewhere.
  for (int due = _coins - payTaxesAbove; due > 0 && _coins > payTaxesAbove; --due) {
    const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
    if (!monarch) break;
    const Vector2 force(Random::Range(1.1f, 2.1f) * Mathf::Sign(monarch->x() - x()), TossLift);
    DropCoin(force, PickUpPolicy::Nobody, false, monarch->object(), TaxCoinCooldown, true);
    co_yield Task::Seconds(TaxInterval);
  }
  _payingTaxes = false;
}

// Only x follows the scale, so a unit mirrored by a scale of -1 turns a mouth at 0.5 to -0.5.
Vector3 Wallet::Mouth() const { return position() + Vector3(mouthPosition.x * localScale().x, mouthPosition.y, 0.f); }

Ref<Coin> Wallet::TakeOutForFlight(bool isGem) {
  const Ref<Coin> coin = SpawnCoin(isGem, Mouth());
  coin->object()->SetParent(parent());
  return coin;
}

// Unlike DropCoin, this makes a coin even from an empty wallet, where Spend leaves the count at 0,
// so the caller must check first.
Ref<Coin> Wallet::MoveCoin(Ref<SceneObject> target, Vector3 offset, bool destroyAfter, bool useGems) {
  const Ref<Coin> coin = TakeOutForFlight(useGems);
  coin->MoveTo(target, offset, destroyAfter);
  // Infinite money spares only wallets with a bag; others still pay.
  if (!InfiniteMoney || !_coinBag) Spend(useGems);
  return coin;
}

Ref<Coin> Wallet::MoveCoin(Vector3 target, bool destroyAfter, bool useGems) {
  const Ref<Coin> coin = TakeOutForFlight(useGems);
  coin->MoveTo(target, destroyAfter);
  if (!InfiniteMoney || !_coinBag) Spend(useGems);
  return coin;
}

// Returns null from an empty wallet. A negative nobodyCooldown leaves the coin's own value in
// place.
Ref<Coin> Wallet::DropCoin(Vector2 force, PickUpPolicy policy, bool isGem, Ref<SceneObject> receiver,
                           float nobodyCooldown, bool switchToAnyPlayer, bool switchToNotDropper) {
  if ((isGem ? _gems : _coins) < 1) return nullptr;
  const Ref<Coin> coin = SpawnCoin(isGem, Mouth());
  coin->Drop(object(), force, mouthPosition, policy, switchToAnyPlayer, false, switchToNotDropper);
  coin->friendlyClaimer = receiver;
  if (nobodyCooldown >= 0.f) coin->nobodyCooldown = nobodyCooldown;  // The wait that the drop began keeps the old one.

  Spend(isGem);
  HideCoinBagDelayIfNoPayable(BagLingerAfterDrop);
  return coin;
}

Ref<Coin> Wallet::DropCoin(bool isGem, PickUpPolicy policy) { return DropCoin(TossForce(), policy, isGem); }

Vector2 Wallet::TossForce() { return {Random::Range(-0.5f, 0.5f), TossLift}; }

// The bag on screen

Ref<CoinBag> Wallet::SetupAsPlayer(int playerId) {
  if (playerId != 0 && playerId != 1) return nullptr;
  const Ref<InterfaceCamera> camera = Scenes::FindComponent<InterfaceCamera>(true);
  _coinBag = playerId == 0 ? camera->p1CoinBag : camera->p2CoinBag;
  return _coinBag;
}

// Needs a bag, which each caller tests for. CoinBag::SetPlayer may have switched its object off,
// so it is switched on before use.
Ref<CoinBag> Wallet::ActivatedBag() {
  _coinBag->object()->SetActive(true);
  return _coinBag;
}

void Wallet::ShowCoinBag() {
  if (!_coinBag) return;
  const Ref<CoinBag> bag = ActivatedBag();
  if (showCoinBag) bag->ShowCoins(_coins, _gems);
}

void Wallet::HideCoinBag() {
  if (_coinBag) ActivatedBag()->HideImmediate();
}

void Wallet::SetCoinBagVisible(bool visible) {
  if (!_coinBag || !showCoinBag) return;
  if (visible) {
    ActivatedBag()->StartShow();
  } else {
    HideCoinBag();
  }
}

void Wallet::HideCoinBagDelayIfNoPayable(float delay) {
  // The bag is tested first: units without a player drop coins too, and for them _playerRef is
  // null.
  if (_coinBag && !_playerRef->selectedPayable) ActivatedBag()->StartHideLater(delay);
}

// Co-op and saves

bool Wallet::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Wallet::GetSerializationData() { ByteBuffer::Write(_coins, _gems); }

void Wallet::DeserializeFromData() {
  int coins = 0, gems = 0;
  ByteBuffer::ReadInto(coins, gems);
  // Both are checked before either is stored, so a bad message changes neither count. The reading
  // order must match GetSerializationData.
  if (coins < 0 || gems < 0) throw BadMessage("A wallet cannot hold less than nothing");
  FastSetCoins(coins);
  FastSetGems(gems);
}

SavedRecord Wallet::RetrieveData() { return WalletData{_coins, _gems}; }

void Wallet::ApplyData(const SavedRecord& record) {
  const auto data = record.As<WalletData>();
  // Going through the setters clamps the loaded counts and, for the local monarch, updates the bag
  // and sends them on.
  setCoins(data.coins);
  setGems(data.gems);
}
