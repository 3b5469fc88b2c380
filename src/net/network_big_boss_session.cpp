#include "common/scene/managers.h"
#include "common/scene/pool_manager.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "net/static_calls.h"
#include "net/sync/position_sync.h"
#include "presentation/camera/camera_marshaller.h"
#include "realm/clock/dominion_date_time.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"
#include "units/droppables/coin.h"
#include "units/wallet/coin_bag.h"
#include "world/biome/biome_holder.h"
#include "world/world.h"

namespace {

void PlayIfSet(Ref<AudioEmitter> sound) {
  if (sound) sound->Play();
}

void HideCoinBag(Ref<Player> player) {
  if (player && player->coinBag()) player->coinBag()->HideImmediate();
}

// Null while there are no managers, so that callers can drop a message instead of reaching into a
// missing scene.
Ref<PoolManager> PoolsIfAny() { return Managers::InstExists() ? Managers::Inst()->pools : nullptr; }

}  // namespace

// ---- On the host

void NetworkBigBoss::Server_OnStart() {
  joinAvailable = true;
  NetworkPostbox::AlterAuthState(true);
}

void NetworkBigBoss::Server_OnClientConnected() {
  const Ref<Game> game = Managers::Inst()->game;
  // Player two now belongs to the client, so this peer gives up both its sync state and its local
  // authority before the presence event tells others of the change.
  if (const Ref<Player> two = Managers::Inst()->dominion->playerTwo) {
    HideCoinBag(two);
    two->GetComponent<PositionSync>()->SetLocalSyncState(false, true);
    two->hasLocalAuthority = false;
  }
  OnNetworkPresenceChange();
  CameraMarshaller::Inst()->RefreshCamTargets();
  Menu::Inst()->Hide();
  game->SetClientConnecting();
  game->interfaceOverlay->Hide(0.f);
  // Stays up until Server_OnClientCaughtUp hides it.
  CurtainHandler::Inst()->SetCurtainModal("modalClientInbound");
}

void NetworkBigBoss::Server_OnClientCaughtUp() {
  const Ref<Managers> managers = Managers::Inst();
  managers->game->SetClientConnectingFinished();
  CurtainHandler::Inst()->HideCurtainModal();
  managers->game->P2StateChanged(true);
  managers->dominion->CatchupTech();
  managers->dominion->CatchupMerchant();
  PlayIfSet(playerJoinedSound);
  // Raised last, so that listeners find the game out of its connecting state and the tech and
  // merchant catch-up already requested.
  _postCatchupEvent();
}

void NetworkBigBoss::Server_OnClientDisconnected() {
  PlayIfSet(playerLeaveSound);
  // The client may leave when no managers exist; then only the sound and the presence event remain
  // to be done.
  if (Managers::InstExists()) {
    RemovePlayerTwo();
    TakeBackCoins();
    Managers::Inst()->dominion->CheckCrownsAfterCoop();
  }
  OnNetworkPresenceChange();
  if (Managers::InstExists()) Managers::Inst()->game->P2StateChanged(false);
}

void NetworkBigBoss::RemovePlayerTwo() {
  const Ref<Player> two = Managers::Inst()->dominion->playerTwo;
  if (!two) return;
  // Whatever player two has under way is settled while the object is still active: the payment is
  // cancelled, floating coins fall and the passenger is let go. Only then is it switched off.
  two->CancelTransaction();
  two->DropFloatingCoins();
  two->DumpPassenger(false);
  two->object()->SetActive(false);
}

// Those that the client was moving would otherwise hang where they are.
void NetworkBigBoss::TakeBackCoins() {
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
    const Ref<PositionSync> sync = coin->GetComponent<PositionSync>();
    // A coin that this peer already sends is its own and keeps its state. Only the others are
    // taken over.
    if (!sync || sync->shouldSendSync) continue;
    sync->SetLocalSyncState(true, true);
    // Clears the claim and the finished move left from the client's handling, so that the coin can
    // be picked up again, by either player.
    coin->doneMove = false;
    coin->friendlyClaimer = nullptr;
    coin->SetFake(false);
    coin->setPickUpPolicy(PickUpPolicy::AnyPlayer);
  }
}

// ---- On the client

void NetworkBigBoss::Client_OnStart() { NetworkPostbox::AlterAuthState(false); }

// The stand-ins come first: the trigger runs the program on, which must not find the player's own records any more.
void NetworkBigBoss::Client_OnConnected() {
  const PrefsSaveData ownSettings = *PrefsSaveData::loaded();
  _clientCampaignStub = std::make_shared<CampaignSaveData>();
  _clientGlobalStub = std::make_shared<GlobalSaveData>();
  _clientGlobalStub->prefs = ownSettings;

  if (Managers::InstExists()) Managers::Inst()->game->SetClientConnecting();
  Log::Info("Triggering connection complete");
  // Nobody may be waiting, as when the connection came after the timeout; ConnectionProcess is
  // only triggered while it awaits one.
  if (_awaitingConnectionTrigger) _connectionProcess->Trigger(1);
  OnNetworkPresenceChange();
}

void NetworkBigBoss::Client_OnCaughtUp() {
  const Ref<Managers> managers = Managers::Inst();
  StaticCalls::ClientCatchupComplete.Send();
  ProgramDirector::Signal(ProgramDirector::RunSignal::ClientCaughtUp);
  managers->director->OnClientHasCaughtUp();
  managers->world->ForceUpdateAllFoliage();
  if (ShouldDisplayLog(NetworkingLogLevel::Info)) managers->pools->PrintQuickSyncStatus();
  PlayIfSet(playerJoinedSound);
  Log::Info("Successfully caught up to host!");
}

void NetworkBigBoss::Client_OnDisconnected() {
  PlayIfSet(playerLeaveSound);
  NetworkPostbox::RefreshStorage();
  if (const Ref<Dominion> dominion = Managers::InstExists() ? Managers::Inst()->dominion : nullptr) {
    HideCoinBag(dominion->playerOne);
    HideCoinBag(dominion->playerTwo);
  }
  OnNetworkPresenceChange();
  _clientCampaignStub = nullptr;
  _clientGlobalStub = nullptr;
  // Ends the override of the biome, so that the host's choice does not carry over into the
  // player's own game.
  if (BiomeHolder::Inst()) BiomeHolder::Inst()->biomeIndexOverride = -1;
}

// ---- What arrives

void NetworkBigBoss::HandleRecvPoolCatchup(const PoolStatus& status) { Managers::Inst()->pools->UpdatePool(status); }

void NetworkBigBoss::HandleRecvPoolSpawn(const PoolSpawn& spawn) {
  // The limit depends on who receives. A client accepts 0 and above, so -1 is refused; the host
  // also refuses every id below FirstCountedID. The check comes before the pools are looked up, so
  // a bad id throws even when there are none.
  const int leastID = HasWorldAuth() ? NetworkPostbox::FirstCountedID : 0;  // a client must not take a fixed id over
  if (spawn.dynSyncID < leastID) throw BadMessage(Format("Nothing may be spawned under the id {0}", spawn.dynSyncID));
  if (PoolsIfAny()) return PoolsIfAny()->SpawnObjectFromNetwork(spawn);
  NetLog::Warning(
      "Attempted HandleRecvPoolSpawn but Managers.Inst or Managers.Inst.pools was null [SpawnInfo - PoolID:{0} - "
      "DynSyncID: {1} - PoolIndex: {2}",
      spawn.poolID, spawn.dynSyncID, spawn.poolIndex);
}

void NetworkBigBoss::HandleRecvPoolDespawn(const PoolDespawn& despawn) {
  if (PoolsIfAny()) return PoolsIfAny()->DespawnObjectFromNetwork(despawn);
  NetLog::Warning(
      "Attempted HandleRecvPoolDespawn but Managers.Inst or Managers.Inst.pools was null [DespawnInfo - DynSyncID: {0}",
      despawn.dynSyncID);
}

void NetworkBigBoss::HandleRecvTimeData(float time, int day) {
  // The message has the time before the day, while the record takes the day first. Events are
  // cleared after the clock has been set to the host's.
  Managers::Inst()->director->UpdateDateTimeFromNetwork({day, time, 0});
  Managers::Inst()->director->ClearAllEvents(true);
}

void NetworkBigBoss::HandleRecvIslandTimeData(const std::vector<DominionDateTime>& dateTimes, bool isPlaying) {
  Managers::Inst()->director->UpdateIslandDateFromNetwork(dateTimes);
  Managers::Inst()->director->playing = isPlaying;
}
