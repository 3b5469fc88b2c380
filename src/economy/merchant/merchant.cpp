/*
 * Keeps the one merchant of the realm, his mule and its load of coins in step between host and
 * peers. The host alone steps the state machine and works out whether he can be paid; peers hold
 * the last answer sent to them, along with the skin colour and the mule's pack. The dominion's
 * spawn state is shared with him: once it reads Despawned, OnUpdate destroys him unless he is
 * already leaving. A second merchant marks itself as a duplicate in OnCreate, and the other
 * lifecycle methods then skip it.
 */
#include "economy/merchant/merchant.h"

#include "common/color/color_functions.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "economy/merchant/merchant_spawner.h"
#include "economy/merchant/mule.h"
#include "economy/payable_manager.h"
#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "world/biome/biome_holder.h"
#include "world/world.h"

REFLECT(MerchantData) {
  FIELD(state);
  FIELD(cargo);
  FIELD(side);
}

REFLECT(Merchant, Payable) {
  FIELD(numCoins);
  FIELD(supplyTimeInHours);
  FIELD(walkSpeed);
  FIELD(playerSpotRange);
  FIELD(maxFreeSpotSearchDistance);
  FIELD(mulePrefab);
  FIELD(dropRange);
  FIELD(dropSound);
  FIELD(payoutSound);
}

namespace {

constexpr int MerchantNetId = 902;
constexpr float ScanRate = 1.f;
constexpr float ScanHeight = 1.f;
constexpr int SpotBufferSize = 5;
constexpr float CoinLift = 0.25f;
constexpr float CoinUpwardForce = 2.f;
constexpr Vector3 MuleOffset{1.f, 0.f, 0.01f};

Dominion& Realm() { return *Managers::Inst()->dominion; }

bool IsBamboo() { return CampaignSaveData::current()->BiomeIndex() == BiomeHolder::BambooBiomeIndex; }

}  // namespace

// Lifecycle

void Merchant::OnCreate() {
  Payable::OnCreate();
  // The fixed id allows one merchant at a time. The flag must be set before leaving, since later
  // callbacks would otherwise use components that were never fetched.
  if (NetworkPostbox::GetObjectFromID(MerchantNetId, CRPCType::Dynamic)) {
    _isDuplicate = true;
    Destroy(object());
    return;
  }
  NetworkPostbox::RegisterObject(object(), MerchantNetId, CRPCType::Dynamic);
  _mover = GetComponent<Mover>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _playerScanner = Scanner(object(), LayerMask::Of(Layers::Player), playerSpotRange, ScanRate, ScanHeight);
  // Only the host draws the random colour; peers receive it in DeserializeFromData.
  if (NetworkBigBoss::HasWorldAuth()) _spriteFX->setRecolorB(ColorFunctions::RandomSkinColor());
  BuildStateMachine();
  _side = x() > Realm().campfirePosition ? Side::Right : Side::Left;
  if (!NetworkBigBoss::HasWorldAuth()) {
    if (const Ref<PositionSync> sync = GetComponent<PositionSync>())
      sync->OnRecvInitialPosition.Subscribe(this, &Merchant::OnFirstPosition);
  }
}

void Merchant::OnStart() {
  if (_isDuplicate) return;
  Payable::OnStart();
  SetupMule();
}

void Merchant::OnEnable() {
  if (_isDuplicate) return;
  Payable::OnEnable();
  Dominion& realm = Realm();
  // Despawned is left as it is, because OnUpdate reads it as the sign to remove him.
  if (realm.merchantSpawnState != SpawnState::Despawned)
    realm.merchantSpawnState = _spawner ? SpawnState::Spawned : SpawnState::NoHouse;
  realm.OnBecameSafe.Subscribe(this, &Merchant::OnBecameSafe);
  realm.OnBecameUnsafe.Subscribe(this, &Merchant::SendCanPay);
  Managers::Inst()->stats->Increment(Stat::Merchants);
}

void Merchant::OnDisable() {
  if (_isDuplicate) return;
  Payable::OnDisable();
  // The managers may already be gone when the scene is torn down.
  if (const Ref<Managers> managers = Managers::Inst()) {
    managers->dominion->merchantSpawnState = SpawnState::Despawned;
    managers->dominion->OnBecameSafe.Unsubscribe(this, &Merchant::OnBecameSafe);
    managers->dominion->OnBecameUnsafe.Unsubscribe(this, &Merchant::SendCanPay);
    managers->stats->Decrement(Stat::Merchants);
  }
}

void Merchant::OnDestroy() {
  // A duplicate must not go on, or it would deregister the id that belongs to the first merchant.
  if (_isDuplicate) return;
  // The mule is his sibling in the scene, not his child, so it does not go with him.
  if (_mule) Destroy(_mule->object());
  NetworkPostbox::DeregisterObject(object(), MerchantNetId, CRPCType::Dynamic);
  if (const Ref<PositionSync> sync = GetComponent<PositionSync>()) sync->OnRecvInitialPosition.UnsubscribeAll(this);
}

void Merchant::OnUpdate() {
  if (_isDuplicate) return;
  // Checked before the authority test, so that peers remove their merchant too.
  if (Realm().merchantSpawnState == SpawnState::Despawned) {
    // One who is leaving sees to his own end once he has faded out.
    if (!_isLeaving) Destroy(object());
    return;
  }
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _fsm.Update();
  _fsm.StepCoroutine();
}

void Merchant::SetSpawner(Ref<MerchantSpawner> spawner) {
  if (spawner) _side = spawner->x() > Realm().campfirePosition ? Side::Right : Side::Left;
  _spawner = spawner;
}

void Merchant::OnBecameSafe() {
  const Dominion& realm = Realm();
  // Safety alone is not enough: on his way in he must also be strictly between the borders before
  // he may drop his load.
  if (currentState() == State::GoToCastle && x() > realm.border.left && x() < realm.border.right)
    _fsm.GoToState(State::ReadyToDrop);
  SendCanPay();
}

// Payment

bool Merchant::CanPay(Ref<Player> player) {
  // The host decides from state and safety, while a peer relies on the last value sent. Whatever
  // alters the host's answer should therefore be followed by SendCanPay.
  const bool mayPay =
      NetworkBigBoss::HasWorldAuth() ? currentState() == State::Halt && Realm().isSafe() : clientsideCanPay;
  return mayPay && Payable::CanPay(player);
}

void Merchant::Pay() {
  _fsm.GoToState(State::GoToSpawner);
  if (NetworkBigBoss::IsClientPresent()) _canPayCall.Send(false);
}

void Merchant::SendCanPay() {
  if (NetworkBigBoss::IsClientPresent()) _canPayCall.Send(CanPay(nullptr));
}

bool Merchant::IsSpotFree(float center) const {
  std::array<Ref<Payable>, SpotBufferSize> buffer;
  const std::span<Ref<Payable>> found =
      Managers::Inst()->payables->RetrievePayables(center, 0.5f * playerPayDistance, buffer, false);
  // Two payables fill the spot even if he is one of them. A single one leaves it free if it is
  // himself or something that player one cannot pay for now.
  if (found.size() >= 2) return false;
  if (found.size() == 1) {
    const Ref<Payable> other = found.front();
    return other.get() == static_cast<const Payable*>(this) || !other->CanPay(Realm().playerOne);
  }
  return true;
}

bool Merchant::ShouldLeave() {
  if (_spawner) return false;
  // A lost house is not the end: he adopts any other spawner in the scene and leaves only if there
  // is none.
  _spawner = Scenes::FindComponent<MerchantSpawner>();
  return !_spawner;
}

// The load

void Merchant::OnMuleDamage() {
  // With a load of 2, the first blow drops a coin and leaves 1; the second drops the last and
  // sends him to wait for payment. A blow to an empty mule drops nothing but has the same result.
  if (_cargo > 0) {
    DropCoin();
    --_cargo;
    if (_cargo > 0) return;
  }
  _fsm.GoToState(State::WaitForPayment);
}

void Merchant::DropCoin() {
  const Managers& managers = *Managers::Inst();
  // Needs a mule. The coin starts slightly in front of it in depth, but never below z 0: from 0.01
  // or less it starts at 0.
  const Vector3 from{_mule->x(), _mule->y() + CoinLift, std::max(0.f, _mule->z() - 0.01f)};
  const Ref<Coin> coin = Pool::Spawn(managers.holder->coinPrefab, from, 0.f, managers.world->gameLayer);
  coin->Drop(_mule->object(), {dropRange.Random(), CoinUpwardForce}, {0.f, CoinLift}, PickUpPolicy::Nobody, true, false,
             false);
}

void Merchant::PlayPayoutSound() const {
  if (IsBamboo()) PlayAt(payoutSound, position());
}

// The mule

void Merchant::SetupMule() {
  // On a peer the first call only starts a half-second delay, and the flag lets the next call
  // through. The test for an existing mule below prevents a second one if a burden message created
  // it meanwhile.
  if (!NetworkBigBoss::HasWorldAuth() && !hasDelayedSetup) {
    hasDelayedSetup = true;
    // The merchant is passed as a parameter, not captured: a coroutine keeps its parameters, but
    // captures would die with the temporary lambda at the end of this statement.
    StartTask([](Ref<Merchant> self) -> Task {
      co_yield Task::Seconds(0.5f);
      self->SetupMule();
    }(this));
    return;
  }
  if (_mule || !mulePrefab) return;
  _mule = Instantiate(mulePrefab, position() + MuleOffset, 0.f, parent());
  _mule->Follow(Ref(this));
}

Task Merchant::PlaceMuleAfterFirstPosition() {
  for (int frame = 0; frame < 3; ++frame) co_yield Task::NextFrame();
  // If the mule does not exist yet, SetupMule will place it beside him when it is made.
  if (_mule) _mule->setPosition(position() + MuleOffset);
}

bool Merchant::IsMuleLagging() const { return _mule && std::abs(_mule->x() - x()) > 1.f; }

void Merchant::SetBurden(bool packed) {
  if (!_mule) return;
  // Only a packed mule can be hurt, as there are no coins to knock out of an empty one.
  _mule->setInvulnerable(!packed);
  _mule->SetPack(packed);
  if (!NetworkBigBoss::IsOnline() || !NetworkBigBoss::IsClientPresent() || !_burdenCall.CanSend()) return;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(packed);
  _burdenCall.SendWritten();
}

void Merchant::ReceiveBurdenSync() {
  // The length must match exactly what SetBurden wrote; otherwise nothing is read and the pack
  // stays as it was.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != ByteBuffer::GetSize<bool>()) {
    return Log::Error(this, "Incorrect data signature! Expected 1 bytes, but received {0}!", received);
  }
  const bool packed = ByteBuffer::ReadBool();
  if (!_mule) SetupMule();
  // SetupMule may only have started its delay, so there can still be no mule here.
  if (_mule) _mule->SetPack(packed);
}

void Merchant::DestroyAfterFading() {
  StartTask([](Ref<Merchant> self) -> Task {
    co_yield Task::Seconds(1.1f);
    Destroy(self->object());
  }(this));
}

// Peer

void Merchant::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  _animator->SetTrigger(animCode);
  // The payout sound rides on the animation trigger, so peers need no separate message for it.
  if (animCode == Animator::StringToHash("OnPayout")) PlayPayoutSound();
}

// Colour first, then the flag: DeserializeFromData reads them in this order.
void Merchant::GetSerializationData() { ByteBuffer::Write(_spriteFX->recolorB(), CanPay(nullptr)); }

void Merchant::DeserializeFromData() {
  // Covers data that arrives before OnCreate has fetched the component.
  if (!_spriteFX) _spriteFX = GetComponent<SpriteRendererFX>();
  Color skin;
  bool payable = false;
  ByteBuffer::ReadInto(skin, payable);
  _spriteFX->setRecolorB(skin);
  clientsideCanPay = payable;
}

// Save

SavedRecord Merchant::RetrieveData() { return MerchantData{static_cast<int>(currentState()), _cargo, _side}; }

void Merchant::ApplyData(const SavedRecord& record) {
  const auto data = record.As<MerchantData>();
  // Saved values are checked before use: a cargo of -3 becomes 0, and an unknown side keeps the
  // present one. Cargo and side are set before the state change, so the new state starts with
  // them.
  _cargo = std::max(0, data.cargo);
  if (data.side == Side::Left || data.side == Side::Right) _side = data.side;
  // Leave must remain the last state, as it bounds the valid range 0 to 5; a saved 6 falls back to
  // GoToCastle. States are stored as numbers, so reordering them would change what existing saves
  // mean.
  const bool known = data.state >= 0 && data.state <= static_cast<int>(State::Leave);
  _fsm.GoToState(known ? static_cast<State>(data.state) : State::GoToCastle);
}
