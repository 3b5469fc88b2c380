// What the two peers tell each other about a monarch, and what the island's save keeps of one.

#include <utility>

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/hermits/hermit.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "powers/items/item_type.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "units/effects.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/world.h"

REFLECT(PlayerIslandData) {
  FIELD(passenger);
  // Holds the opposite of hasCrown, so RetrieveData and ApplyData both negate it.
  FIELD(lostCrown);
  FIELD(playerId);
}

namespace {

// A plain cast would wrap, turning 300 into 44; clamped, it is sent as 255, and a negative count
// as 0.
uint8_t AsCountByte(int count) { return uint8_t(Mathf::Clamp(count, 0, UINT8_MAX)); }

// Returns a reference so that UpdateLocalPlayerModel can write through it.
PlayerModel& StoredModelOf(int playerId) {
  const Ref<NetworkBigBoss> network = NetworkBigBoss::Instance();
  return playerId == 0 ? network->p1Model : network->p2Model;
}

}  // namespace

// Appearance

PlayerModel Player::DescribeAppearance(int steedNetID) const {
  // Needs a steed, whose type is read without a check. The crown type comes from the crown on the
  // active rider, or from _crownType when there is none.
  const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
  const Ref<RiderCrown> worn = _activeRider ? _activeRider->activeCrown : nullptr;
  return {.skinColour = _skinColor,
          .primaryColour = arms.primaryColor,
          .secondaryColour = arms.secondaryColor,
          .emblemColour = arms.emblemColor,
          .monarchType = int16_t(_model),
          .playerId = playerId,
          .steedNetID = steedNetID,
          .steedType = int16_t(_steed->steedType),
          .crownType = int16_t(worn ? worn->type : _crownType),
          .rulerItemType = int16_t(equippedItemOfPower())};
}

PlayerModel Player::GetAppearance() const {
  // Without world authority the answer is the stored look; the host describes the monarch as he is
  // now.
  if (!NetworkBigBoss::HasWorldAuth()) return StoredModelOf(playerId);
  return DescribeAppearance(NetworkPostbox::GetNetID(_steed->object()));
}

void Player::UpdateLocalPlayerModel() {
  // A client's stored look names its steed by type alone; OverrideAppearance takes the -1 as a
  // sign not to register a newly made steed under a net id.
  if (!NetworkBigBoss::HasWorldAuth() && _steed) StoredModelOf(playerId) = DescribeAppearance(-1);
}

void Player::OverrideAppearance(const PlayerModel& appearance) {
  const PlayerModel wanted = appearance;  // It may be the stored one, which mounting rewrites.
  // Every value is checked before the first field is assigned, so a BadMessage thrown up here
  // leaves the monarch's look unchanged.
  const auto model = CheckedEnum<Model>(wanted.monarchType);
  const auto crownType = CheckedEnum<::CrownType>(wanted.crownType);
  Ref<Steed> steed = NetworkPostbox::GetComponentFromID<Steed>(wanted.steedNetID);
  const Ref<Steed> steedPrefab =
      BiomeHolder::Inst()->curBiomeAssets->GetSteedByType(CheckedEnum<SteedType>(wanted.steedType));
  // The prefab matters only when the steed isn't in the scene yet; one found by its net id is
  // accepted even if this biome lists no such type.
  if (!steed && !steedPrefab) throw BadMessage("This land has no such steed");

  _skinColor = wanted.skinColour;
  _model = model;
  _crownType = crownType;
  if (NetworkBigBoss::HasWorldAuth()) {
    CampaignSaveData::current()->coatOfArms().Override(wanted.primaryColour, wanted.secondaryColour,
                                                       wanted.emblemColour);
  }

  const bool isNew = !steed;
  if (isNew) {
    steed = Instantiate(BiomeData::GetPrefabSwap(steedPrefab), position());
    // Registered under the sender's id, so that later messages naming that id find this steed.
    if (wanted.steedNetID != -1) NetworkPostbox::RegisterObject(steed->object(), wanted.steedNetID, CRPCType::Dynamic);
  }
  Ride(steed, isNew, true);
  NetLog::Info("Setting up player {0} with modeltype '{1}({2})'", playerId, wanted.monarchType, _model);
  SetupPlayerModel();
}

// Catching up, and saves

void Player::GetSerializationData() {
  const PlayerModel appearance = GetAppearance();
  // The order must match ReadInto in DeserializeFromData. A passenger id of -1 means that nobody
  // is riding along.
  ByteBuffer::Write(appearance, hasCrown, passenger ? NetworkPostbox::GetNetID(passenger->object()) : -1, _tunnel);
}

void Player::DeserializeFromData() {
  PlayerModel appearance;
  bool crowned = false, tunnel = false;
  int passengerID = -1;
  ByteBuffer::ReadInto(appearance, crowned, passengerID, tunnel);
  // Both ids are checked before anything changes, so a bad record is refused whole. Hermit type
  // Total marks an id that belongs to no known hermit.
  if (appearance.playerId != 0 && appearance.playerId != 1) throw BadMessage("There are only two monarchs");
  if (passengerID != -1 && Hermit::GetHermitTypeFromNetId(passengerID) == HermitType::Total) {
    throw BadMessage(Format("Unkown hermit passenger for player {0} with netId {1}", appearance.playerId, passengerID));
  }

  // The looks are checked before the monarch takes the record's player id, so that a record dropped for a look that
  // nothing names leaves him as he was.
  const int ownId = std::exchange(playerId, appearance.playerId);
  // The new player id has to be in place first, since the stored look that mounting rewrites is
  // picked by it.
  try {
    OverrideAppearance(appearance);
  } catch (const BadMessage&) {
    playerId = ownId;
    throw;
  }
  // Comes after the look, because ToggleCrownOverridePlayer does nothing for a monarch without a
  // steed.
  ShowCrowned(crowned);
  if (passengerID != -1) SpawnPassenger(passengerID);
  SetTunnelInput(tunnel);
}

void Player::SpawnPassenger(int netID) {
  // The type serves as an index into the holder's prefabs, so Total must be ruled out beforehand,
  // as DeserializeFromData does.
  const HermitType type = Hermit::GetHermitTypeFromNetId(netID);
  const Ref<Managers> managers = Managers::Inst();
  Ref<Hermit> hermit = NetworkPostbox::GetComponentFromID<Hermit>(netID);
  // A hermit already in the scene is reused, which avoids a double; a new one appears within 2
  // units of the monarch before being picked up.
  if (!hermit) {
    hermit = Pool::SpawnOrInstantiate(managers->holder->hermits.at(size_t(type)),
                                      {x() + Random::Range(-2.f, 2.f), 1.f, 0.f}, 0.f, managers->world->gameLayer);
  }
  PickUpPassenger(hermit, false);
}

SavedRecord Player::RetrieveData() {
  // A riding hermit lives in the campaign's record, and the island keeps no link to him.
  const bool isSaved = passenger && passenger->persistent() && passenger->persistent()->persistObject;
  return PlayerIslandData{isSaved ? PersistentLink(passenger) : PersistentLink(), !hasCrown, playerId};
}

bool Player::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Player::ApplyData(const SavedRecord& record) {
  const auto data = record.As<PlayerIslandData>();
  // A saved id outside the range is pulled into it: 5 becomes 1 and -3 becomes 0.
  playerId = Mathf::Clamp(data.playerId, 0, 1);
  ShowCrowned(!data.lostCrown);
  if (const Ref<Hermit> hermit = data.passenger.GetComponent<Hermit>()) {
    // Parked first and seated through the shared method, so it works whether the steed is already
    // here or comes later.
    _waitingPassenger = hermit;
    SeatWaitingPassenger();
  }
}

/// A loaded monarch may get its steed from the campaign only after the island's records have been applied.
void Player::SeatWaitingPassenger() {
  // The exchange empties _waitingPassenger before the pickup, so calling this again does nothing.
  if (_steed && _waitingPassenger) PickUpPassenger(std::exchange(_waitingPassenger, nullptr), false);
}

// Remote calls

void Player::SendWalletCoinCount() { _coinCountCall.Send(AsCountByte(coins())); }
void Player::SendWalletGemCount() { _gemCountCall.Send(AsCountByte(gems())); }
void Player::SendCrowned() { _crownedCall.Send(hasCrown); }

/// A client speaks for its own monarch only.
bool Player::AcceptsFromPeer() const { return !NetworkBigBoss::HasWorldAuth() || !hasLocalAuthority; }

void Player::RecvWalletCoinCount(uint8_t count) {
  // A client takes the host's count for either monarch; the host takes one only for a monarch it
  // doesn't control.
  if (!AcceptsFromPeer()) return;
  // This branch runs on a client for its own monarch, as the host's own was turned away above.
  if (hasLocalAuthority) {
    _wallet->setCoins(count);
  } else {
    _wallet->FastSetCoins(count);
  }
}

void Player::RecvWalletGemCount(uint8_t count) {
  if (!AcceptsFromPeer()) return;
  if (hasLocalAuthority) {
    _wallet->setGems(count);
  } else {
    _wallet->FastSetGems(count);
  }
}

void Player::RecvDamageNotification(int16_t damage) {
  if (damage < 0) throw BadMessage("A hit cannot be negative");
  // Coins go before gems. A hit of 10 against 7 coins and 2 gems takes them all, and the 1 left
  // over is merely logged.
  const int lostCoins = std::min<int>(damage, coins());
  const int lostGems = std::min(damage - lostCoins, gems());
  if (lostCoins > 0) _wallet->setCoins(coins() - lostCoins);
  if (lostGems > 0) _wallet->setGems(gems() - lostGems);
  Log::Info("{0} Damage recieved. Dropped {1} coins and {2} gems.{3} damage remaining!", damage, lostCoins, lostGems,
            damage - lostCoins - lostGems);
}

void Player::RecvCrowned(bool crowned) {
  ShowCrowned(crowned);
  // The crown's fate is settled by this message, so a pickup begun earlier no longer blocks the
  // next one.
  _isPickingUpCrown = false;
}

void Player::RecvInput(int16_t mask) {
  // The input moves the unit in _inputChannel, not this monarch directly; with no such unit it is
  // dropped.
  if (AcceptsFromPeer() && _inputChannel) PlayerInput::FromMask(InputTunnelMask(mask)).Drive(*_inputChannel);
}

void Player::RecvTunneling(bool tunnel) {
  if (AcceptsFromPeer()) SetTunnelInput(tunnel);
}

void Player::ReceiveStaminaState(bool puffing) {
  // Messages may arrive before the monarch has a steed, and are then ignored, as in the handlers
  // below.
  if (_steed) _steed->setPuffActive(puffing);
}

void Player::ReceiveSparkleState(bool sparkling) {
  if (_steed) _steed->setFootSparklesActive(sparkling);
}

void Player::RecvEat() {
  // Calls the steed directly and leaves actionState alone; going through EnterState could send the
  // call out again.
  if (_steed) _steed->Eat();
}

void Player::RecvRear() {
  // Skips Player::Rear on purpose of order: the sender has already applied the cooldown, and
  // calling it could send the message back.
  if (_steed && AcceptsFromPeer()) SetActionState(ActionState::Rear);
}
