/*
 * Carries the dominion's state into the save and across to the other peer. RetrieveData packs the
 * state into a DominionData and ApplyData unpacks it, while RegisterStaticCalls ties the network
 * messages to the methods that receive them. The peer with authority works out the unlocked
 * technology from the campaign and the challenge; the other answers from two flags that arriving
 * messages set. The catch-up methods send the current state whole, and the receiving methods
 * recreate steeds, hermits, dogs and the merchant.
 */
#include "buildings/ship/lighthouse.h"
#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "economy/hermits/hermit.h"
#include "economy/merchant/merchant_spawner.h"
#include "economy/shops/shop_planner.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_rift.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "net/sync/position_sync.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "soldiers/formation.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/challenge/challenge_data.h"
#include "world/world.h"

struct DominionData {
  bool stoneBuildingUnlocked = false;
  bool isSafe = false;
  int numStolenGems = 0;
  MerchantSpawnState merchantSpawnState = MerchantSpawnState::NotSpawned;
  PersistentLink droppedCrown;
  PersistentLink droppedSecondCrown;
  int16_t queuedShopCount = 0;  ///< Only written.
  std::vector<SerializableShopPlaceQueueData> queuedShops;
  float shieldWallLeftPosition = 0.f;  ///< 0 for none.
  float shieldWallRightPosition = 0.f;
  std::vector<CatSaveStatusData> cats;  ///< Always empty.
};

REFLECT(DominionData) {
  FIELD(stoneBuildingUnlocked);
  FIELD(isSafe);
  FIELD(numStolenGems);
  FIELD(merchantSpawnState);
  FIELD(droppedCrown);
  FIELD(droppedSecondCrown);
  FIELD(queuedShopCount);
  FIELD(queuedShops);
  FIELD(shieldWallLeftPosition);
  FIELD(shieldWallRightPosition);
  FIELD(cats);
}

namespace {

// The higher of two sources, either of which may be missing: a campaign at Wood with a challenge
// at Iron gives Iron.
TechnologyAge UnlockedAge() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  return std::max(campaign ? campaign->furthestUnlockedTech : TechnologyAge::None,
                  challenge ? challenge->unlockedTechAge : TechnologyAge::None);
}

// Only a passive shield wall is saved. Another formation, or none, gives the 0 that ApplyData
// reads as no wall.
float SavedPositionOf(Ref<Formation> shieldWall) {
  return shieldWall && shieldWall->GetFormationType() == FormationType::PassiveShieldWall ? shieldWall->x() : 0.f;
}

Ref<SceneObject> GameLayer() { return Managers::Inst()->world->gameLayer; }

}  // namespace

// ---- Technology

bool Dominion::StoneBuildingUnlocked() const {
  // The ages are ordered, so Iron unlocks stone building as well.
  return HasAuth() ? UnlockedAge() >= TechnologyAge::Stone : clientsideStoneTechCapture;
}

bool Dominion::IronBuildingUnlocked() const {
  return HasAuth() ? UnlockedAge() >= TechnologyAge::Iron : clientsideIronTechCapture;
}

// With authority nothing is stored here, as the getter works from UnlockedAge; the call only tells
// the client. Without authority the value is kept and nothing is sent. A client that has not
// caught up is passed over, and CatchupTech can send it both flags.
void Dominion::SetStoneBuildingUnlocked(bool unlocked) {
  if (!HasAuth()) {
    clientsideStoneTechCapture = unlocked;
  } else if (NetworkBigBoss::HasClientCaughtUp()) {
    SendTechState(true, unlocked);
  }
}

void Dominion::SetIronBuildingUnlocked(bool unlocked) {
  if (!HasAuth()) {
    clientsideIronTechCapture = unlocked;
  } else if (NetworkBigBoss::HasClientCaughtUp()) {
    SendTechState(false, unlocked);
  }
}

void Dominion::SendTechState(bool isStone, bool status) {
  if (HasAuth()) StaticCalls::TechState.Send(isStone, status);
}

// On a client the setters end in their storing branch, so a received state is not sent back.
void Dominion::RecvTechState(bool isStone, bool status) {
  isStone ? SetStoneBuildingUnlocked(status) : SetIronBuildingUnlocked(status);
}

void Dominion::SetMinimumTechAge(TechnologyAge newAge) {
  CampaignSaveData* campaign = CampaignSaveData::current();
  // The campaign's age only rises here: asking for Stone when it has reached Iron leaves it at
  // Iron.
  if (campaign && campaign->furthestUnlockedTech < newAge) campaign->SetFurthestUnlockedTech(newAge);
  if (newAge == TechnologyAge::Stone) SetStoneBuildingUnlocked(true);
  if (newAge == TechnologyAge::Iron) SetIronBuildingUnlocked(true);
}

// ---- The save

SavedRecord Dominion::RetrieveData() {
  DominionData data{
      .stoneBuildingUnlocked = StoneBuildingUnlocked(),
      .isSafe = isSafe(),
      .numStolenGems = NumStolenGems,
      .merchantSpawnState = merchantSpawnState,
      .droppedCrown = droppedP1Crown,
      .droppedSecondCrown = droppedP2Crown,
      .shieldWallLeftPosition = SavedPositionOf(shieldWalls.left),
      .shieldWallRightPosition = SavedPositionOf(shieldWalls.right),
  };
  Managers::Inst()->shopPlanner->PopulateShopQueueData(data.queuedShops);
  // Counted after the planner has filled the list; before that it would be 0.
  data.queuedShopCount = static_cast<int16_t>(data.queuedShops.size());
  return data;
}

void Dominion::ApplyData(const SavedRecord& record) {
  const auto data = record.As<DominionData>();
  // With authority this does not change what is unlocked, which follows from the campaign and the
  // challenge; it can only inform the client.
  SetStoneBuildingUnlocked(data.stoneBuildingUnlocked);
  _isSafe.setValue(data.isSafe);
  NumStolenGems = data.numStolenGems;
  merchantSpawnState = data.merchantSpawnState;
  droppedP1Crown = data.droppedCrown.GetComponent<Crown>();
  droppedP2Crown = data.droppedSecondCrown.GetComponent<Crown>();
  Managers::Inst()->shopPlanner->ApplyShopQueueData(data.queuedShops);

  const Sided<float> shieldWallX{data.shieldWallLeftPosition, data.shieldWallRightPosition};
  // The 0 for no wall is written as such and never calculated, so an exact comparison will do.
  // Saved positions of -42 on the left and 0 on the right bring back the left wall alone, at -42.
  for (const Side side : BothSides) {
    if (shieldWallX[side] != 0.f)
      TrySpawnShieldWall({shieldWallX[side], 0.f, 1.f}, side, FormationType::PassiveShieldWall);
  }
}

// ---- Co-op

void Dominion::HandleAuthorityChange(bool newAuthorityState) {
  // Losing authority changes nothing here; gaining it makes this peer look up player two's monarch
  // again.
  if (newAuthorityState) UpdatePlayerIDs();
}

// Pairs each message with its handler, so a Send on one peer ends in the method named here on the
// other.
void Dominion::RegisterStaticCalls() {
  StaticCalls::SpawnP2.Register(this, &Dominion::RecvSpawnP2);
  StaticCalls::TechState.Register(this, &Dominion::RecvTechState);
  StaticCalls::MerchantState.Register(this, &Dominion::RecvMerchantState);
  StaticCalls::FreeSteed.Register(this, &Dominion::RecvFreeSteed);
  StaticCalls::DespawnPseudodyn.Register(this, &Dominion::RecvDespawnPseudodyn);
  StaticCalls::SpawnShip.Register(this, &Dominion::RecvSpawnShip);
  // Teleporters have no manager of their own.
  StaticCalls::PlaceRift.Register(this, &TeleporterRift::RecvPlace);
  StaticCalls::PlaceTeleporter.Register(this, &PayableTeleporter::RecvPlace);
  StaticCalls::SpawnHermit.Register(this, &Dominion::RecvHermit);
  StaticCalls::SpawnDog.Register(this, &Dominion::RecvDog);
}

// Goes straight to SendTechState, because the setters would send nothing to a client that is still
// catching up.
void Dominion::CatchupTech() {
  SendTechState(true, StoneBuildingUnlocked());
  SendTechState(false, IronBuildingUnlocked());
}

void Dominion::CatchupMerchant() { StaticCalls::MerchantState.Send(merchantSpawnState); }

void Dominion::SendFreeSteedSpawn(Ref<Steed> steed) {
  // A steed without a dynamic header is not sent, as the receiver needs its net id to register the
  // copy.
  if (const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromDynamicObject(steed->object())) {
    StaticCalls::FreeSteed.Send(steed->steedType, header->netID, steed->x());
  }
}

// Hands player two's monarch to this peer: it is placed on the ground at x and woken, then given
// the camera, the input and local authority.
void Dominion::RecvSpawnP2(float x) {
  if (!playerTwo) return Log::Error("Asked to move P2's position, but P2 isn't registered yet");
  const Ref<PositionSync> sync = playerTwo->GetComponent<PositionSync>();
  // Only the host mounts the monarchs on the island, so the client's own one still stands where the scene left it,
  // under the ground: it would fall for ever once its body is its own to move.
  if (const Ref<World> world = Managers::Inst()->world; world && world->gameLayer) {
    playerTwo->object()->SetParent(world->gameLayer);
  }
  // Has to follow the change of parent, since a local position is measured from the parent. The
  // depth is kept.
  playerTwo->setLocalPosition({x, Util::GroundY, playerTwo->z()});
  sync->SendFullPos();
  playerTwo->object()->SetActive(true);
  CameraMarshaller::Inst()->GetCamera(0)->SetTarget(playerTwo->object(), true, true, true);
  Managers::Inst()->game->SendInputTo(playerTwo);
  sync->SetLocalSyncState(true, true);
  playerTwo->hasLocalAuthority = true;
}

// NotSpawned and Despawned are simply taken over. A different state implies that a merchant
// exists, so one is spawned if none is registered under MerchantID, unless this peer already
// counts the merchant as despawned.
void Dominion::RecvMerchantState(MerchantSpawnState state) {
  Log::Info("Merchant spawn state: {0}", state);
  if (state == MerchantSpawnState::NotSpawned || state == MerchantSpawnState::Despawned) {
    merchantSpawnState = state;
  } else if (merchantSpawnState != MerchantSpawnState::Despawned &&
             !NetworkPostbox::GetObjectFromID(NetworkPostbox::MerchantID, CRPCType::Dynamic)) {
    Log::Error("Merchant not spawned on catchup, spawning..");
    MerchantSpawner::SpawnMerchant(nullptr, GameLayer());
  }
}

void Dominion::RecvFreeSteed(SteedType type, int netID, float x) {
  // Total is a member of the enum but no steed, so it is refused before an asset is looked up for
  // it.
  if (type == SteedType::Total) throw BadMessage("There is no such steed");
  const Ref<Steed> steed = Instantiate(BiomeHolder::Inst()->curBiomeAssets->GetSteedByType(type));
  steed->setX(x);
  if (NetLog::ShouldDisplay(NetworkingLogLevel::Info)) {
    Log::Error("Received request to catchup a free steed of type {0} at {1}", type, steed->position());
  }
  // The copy takes the sender's net id, so that both peers mean the same steed by it.
  NetworkPostbox::RegisterObject(steed->object(), netID, CRPCType::Dynamic);
}

void Dominion::RecvDespawnPseudodyn(int netID) {
  // Ids from FirstCountedID upwards are refused; only those below it may be despawned by this
  // message.
  if (netID >= NetworkPostbox::FirstCountedID)
    return Log::Error("Non-pseudodyn code {0} passed to pseudodyn despawn", netID);
  const Ref<SceneObject> taken = NetworkPostbox::GetObjectFromID(netID, CRPCType::Dynamic);
  if (!taken) return Log::Error("Failed to find pseudo dyn object '{0}'", NetworkPostbox::ReadifyPseudoDynCode(netID));
  Pool::DespawnOrDestroy(taken);
}

void Dominion::RecvSpawnShip() {
  if (lighthouse) lighthouse->SpawnBoat();
}

void Dominion::RecvHermit(HermitType type, bool spawn, std::optional<Vector3> position) {
  // Checked before the position, so a message that spawns nothing may leave the position out.
  if (!spawn) return;
  if (!position) throw BadMessage("The hermit has no position");
  Pool::SpawnOrInstantiate(CheckedElement(Managers::Inst()->holder->hermits, ToBits(type)), *position, 0.f,
                           GameLayer());
}

void Dominion::RecvDog(Color color, Vector3 position, int dogId) {
  // Refused before the spawn, so a bad id leaves no half-prepared dog on the island.
  if (dogId != 0 && dogId != 1) throw BadMessage(Format("There is no dog {0}", dogId));
  const Ref<Dog> dog = Pool::SpawnOrInstantiate(Managers::Inst()->holder->dogPrefab, position, 0.f, GameLayer());
  dog->SetupDog(dogId);
  dog->setColor(color);
}
