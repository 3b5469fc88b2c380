/*
 * Plays as a client in a host's game. Connect makes the handshake, then each pass of JoiningGame
 * receives an island, runs it and acts on its result, until a step clears the joined flag and
 * Leave takes over. The steps share that flag by reference to a local of JoiningGame, which
 * outlives them. HostIsReadyToSendLand and hostNewBiomeIndex each serve for one island:
 * ReceiveIsland uses them up, and Leave resets them.
 */
#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "flow/program/program_routine.h"
#include "net/network_big_boss.h"
#include "net/transport/net_router.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "ui/ingame/curtain_handler.h"
#include "world/biome/biome_holder.h"

namespace {

// In real seconds.
constexpr float handshakeTimeout = 10.f;
constexpr float nextIslandTimeout = 180.f;
constexpr float catchUpTimeout = 60.f;

constexpr int noBiome = -1;

Wait Signalled(ProgramDirector::RunSignal signal, bool allowPreMet = false) {
  return Wait::For().ArgValue(0, signal, {.allowPreMetLater = allowPreMet});
}

Ref<INetRouter> Router() { return NetworkBigBoss::Instance()->activeNetRouter(); }

// The island has hidden the loading screen, and its monarchs can only be dressed on it while it shows, as the host's
// own are after an island.
Wait ShowPlayersOnLoadingScreen() {
  Loader::Inst()->ShowProgress(ILoader::Step::LoadMainScene, 0.f, true);
  return Loader::Inst()->ShowPlayer()->Call();
}

}  // namespace

Routine::Steps ProgramDirector::Run_::JoiningGame() {
  bool joined = true;
  co_yield Connect(joined);
  // An exhibition host may take any time over starting again.
  for (bool waitForever = false; joined; waitForever = Loader::Inst()->isExpo()) {
    // On the first pass waitForever is false, so the first catch-up has a time limit even at an
    // exhibition; later passes take the value from isExpo.
    co_yield ReceiveIsland(waitForever, joined);
    if (!joined) break;

    Log::Info("Program Director: JoiningGame called Loader.Inst.Hide.Call()");
    co_yield RunIsland();
    if (UserChanged()) {
      co_yield Disconnect();
      co_yield ShowPlayersOnLoadingScreen();
      co_yield UnloadMain();
      Log::Error("Joining Game 07");
      co_yield Routine::Goto(State::Engagement);
    }
    co_yield ActOnClientResult(Managers::Inst()->game->result(), joined);
  }
  co_yield Leave();
}

Routine::Steps ProgramDirector::Run_::AwaitHost(Wait awaited, float timeout, bool& joined, std::string_view warning) {
  const Wait onForceDisconnect = Signalled(RunSignal::ForceDisconnect);
  const Wait timeUp = Wait::For().RealSeconds(timeout);
  co_yield awaited | onForceDisconnect | timeUp;
  // A forced disconnect beats the awaited event when both are met, while the event beats the
  // timeout: if it arrives just as time runs out, the client stays joined.
  joined = awaited.met() && !onForceDisconnect.met();
  if (joined) co_return;
  if (!warning.empty()) Log::Warning(warning);
  co_yield Disconnect();
}

Routine::Steps ProgramDirector::Run_::Connect(bool& joined) {
  Log::Info("Joining Game 01 - Connecting");
  Time::setTimeScale(0.f);
  const auto connection = NetworkBigBoss::Instance()->Connect();
  co_yield connection->Call();
  Log::Info("Joining Game 02 - Checkin Connection Results");
  joined = connection->popReturnValue().result == NetworkBigBoss::ConnResult::Success;
  if (!joined) co_return;

  Log::Info("NetworkBigBoss reported that connection has completed.");
  Log::Info("Joining Game 03 - Client Handshake");
  Router()->SendClientHandshake();
  co_yield AwaitHost(Signalled(RunSignal::HandshakeComplete), handshakeTimeout, joined);
  // A completed handshake counts as the host's readiness for the first island; ReceiveIsland uses
  // it up, so a later island needs the flag raised again.
  HostIsReadyToSendLand = joined;
}

Routine::Steps ProgramDirector::Run_::ReceiveIsland(bool waitForever, bool& joined) {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  co_yield AwaitHost([biomes] { return biomes->hostNewBiomeIndex != noBiome; }, nextIslandTimeout, joined);
  if (!joined) co_return;
  Log::Info("Setting biome to {0}", biomes->hostNewBiomeIndex);
  // Taking the index also puts the sentinel back: a host index of 2 becomes the override and the
  // field returns to -1, so the next call waits for a new announcement instead of reusing this
  // one.
  biomes->biomeIndexOverride = std::exchange(biomes->hostNewBiomeIndex, noBiome);
  co_yield biomes->loadBiomeAsync->Call();

  Log::Info("Joining Game 04 - Loading Main Scene");
  co_yield LoadMainScene();
  Scenes::SetActive(Scenes::Find(MainScene));
  co_yield Wait::ForUpdate;
  if (CampaignSaveData::current()->challengeId >= 1) co_yield Loader::Inst()->ShowChallenge()->Call();

  Log::Info("Joining Game 05 - Requesting World Sync");
  co_yield AwaitHost([] { return HostIsReadyToSendLand; }, nextIslandTimeout, joined);
  if (!joined) co_return;
  HostIsReadyToSendLand = false;
  Loader::Inst()->ShowProgress(ILoader::Step::GenerateOrLoad, 0.5f, true);
  Router()->RequestWorldSync();

  if (waitForever) {
    // Here the catch-up signal alone ends the wait, and joined stays true from the wait before.
    co_yield Signalled(RunSignal::ClientCaughtUp);
    co_return;
  }
  co_yield AwaitHost(Signalled(RunSignal::ClientCaughtUp), catchUpTimeout, joined,
                     "Client timed out waiting for host's catchup");
  if (!joined) Log::Error("Joining Game 06 - Leaving Game");
}

Routine::Steps ProgramDirector::Run_::ActOnClientResult(GameResult result, bool& joined) {
  Log::Info("Game result: {0}", result);
  joined = result == GameResult::Join || result == GameResult::HostChangedLand;
  if (joined) {
    // The connection is kept for the next pass, and the loading screen is up before the main scene
    // goes.
    co_yield ShowPlayersOnLoadingScreen();
    co_yield UnloadMain();
  } else if (result == GameResult::Disconnected) {
    Log::Info("Joining Game 08");
  } else if (result >= GameResult::LoadCampaign0 && result <= GameResult::LoadCampaign2) {
    const int slot = ToBits(result) - ToBits(GameResult::LoadCampaign0);
    Log::Info(std::array{"Joining Game 10", "Joining Game 11", "Joining Game 12"}[slot]);
    co_yield Disconnect();
    // The slot is chosen and saved before returning, because Leave can go on to
    // LoadingGlobalSaveData, and the choice has to be on record by then.
    GlobalSaveData::loaded()->setCurrentCampaign(slot);
    co_yield GlobalSaveData::TrySave()->Call();
  } else {
    // Whatever else was chosen was about the host's game, and is not applied to this player's own saves.
    Log::Info("Joining Game 09");
    co_yield Disconnect();
    // Results other than Quit return with joined false, which sends JoiningGame on to Leave.
    if (result == GameResult::Quit) co_yield Quit();
  }
}

Routine::Steps ProgramDirector::Run_::Leave() {
  for (;;) {
    Log::Error("NetworkBigBoss reported that client activity has ceased.");
    HostIsReadyToSendLand = false;
    BiomeHolder::Inst()->hostNewBiomeIndex = noBiome;
    Log::Info("Joining Game 13");
    CurtainHandler::Inst()->FadeIn(CurtainSeconds);
    // After a failed connection there may be no main scene to unload, whereas a client that has
    // just played an island still has it.
    if (Scenes::Find(MainScene)) co_yield UnloadMain();

    Log::Info("IgnoreReturnToSP: {0}", IgnoreReturnToSP);
    // The exchange makes the flag good for one wait: if a forced disconnect ends that wait, the
    // loop comes round and, unless the flag has been raised again, goes to LoadingGlobalSaveData.
    if (!std::exchange(IgnoreReturnToSP, false)) {
      Log::Info("Joining Game 16");
      co_yield Routine::Goto(State::LoadingGlobalSaveData);
    }

    Log::Info("Joining Game 14");
    AwaitingChainSignal = true;
    const Wait onForceDisconnect = Signalled(RunSignal::ForceDisconnect, true);
    const Wait chained = Signalled(RunSignal::ClientChainConnecting);
    co_yield chained | onForceDisconnect;
    AwaitingChainSignal = false;
    if (!onForceDisconnect.met()) {
      Log::Info("Joining Game 15");
      Log::Error("Received client chain connect notification");
      co_yield Routine::Goto(State::JoiningGame);
    }
    Log::Error("Detected Force Disconnection while waiting for ClientChainConnecting - Returning to Single Player");
  }
}
