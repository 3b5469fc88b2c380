/*
 * Passes the run's events between a host and its client as static calls. The sends that go through
 * `IsClientListening` are dropped, not queued, while the client is absent or still catching up.
 * What a message changes is mostly left to `run`: the handlers for the greed defeat and the end
 * prompt set its arguments, flags or signals, while the map sync writes straight into the progress
 * helper.
 */
#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/progress_helper.h"
#include "flow/run/victory_stats.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "platform/stats/stat.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"

namespace {

bool IsClientListening() { return NetworkBigBoss::IsClientPresent() && NetworkBigBoss::HasClientCaughtUp(); }

void TellClient(const StaticCall<>& call) {
  if (IsClientListening()) call.Send();
}

}  // namespace

void Game::RegisterStaticCalls() {
  StaticCalls::LandChange.Register(this, &Game::Recv_ClientsideLandChange);
  StaticCalls::Lose.Register(this, &Game::Recv_ClientsideLose);
  StaticCalls::TimeUp.Register(this, &Game::Recv_ClientsideTimeUp);
  StaticCalls::GreedDefeat.Register(this, &Game::Recv_ClientsideGreedDefeat);
  StaticCalls::SailAway.Register(this, &Game::Recv_ClientsideSailAway);
  StaticCalls::ClientCatchupComplete.Register(this, &Game::Recv_ClientCatchupComplete);
  StaticCalls::MapSync.Register(this, &Game::Recv_MapSync);
  StaticCalls::ClientEndPrompt.Register(this, &Game::RecvClientEndPrompt);
  StaticCalls::StartTime.Register(this, &Game::RecvStartTime);
}

void Game::SendLandChangeToClient() { TellClient(StaticCalls::LandChange); }
void Game::SendLoseToClient() { TellClient(StaticCalls::Lose); }
void Game::SendTimeUpToClient() { TellClient(StaticCalls::TimeUp); }
void Game::SendSailAwayToClient() { TellClient(StaticCalls::SailAway); }
// Goes out without asking whether a client is listening, unlike the four above.
void Game::SendStartTime() { StaticCalls::StartTime.Send(); }

// The order of the writes is the message format: the two stat sets, then the credits and cave
// flags. `Recv_ClientsideGreedDefeat` must read them in the same order.
void Game::SendGreedDefeatToClient() {
  Log::Info("[CAVE] Sending greed defeat to client");
  if (!IsClientListening()) return;
  ByteBuffer::PrepWriteBuffer();
  for (const auto& set : {VictoryStats::reign, VictoryStats::Subjects(Stat::Pikemen)}) {
    for (const float value : VictoryStats::Read(set)) ByteBuffer::Write(value);
  }
  // This island is marked as secured only afterwards.
  const CampaignSaveData& campaign = *CampaignSaveData::current();
  // With 5 islands and 4 completed, 5 == 4 + 1 holds and the credits roll; with 3 completed they
  // do not.
  ByteBuffer::Write(campaign.MaxIslands() == campaign.NumIslandsCompleted() + 1, CaveDeath());
  StaticCalls::GreedDefeat.SendWritten();
}

void Game::Recv_ClientsideGreedDefeat() {
  RunFlagArgs payload;
  for (float& value : payload.statSet0) value = ByteBuffer::ReadFloat();
  for (float& value : payload.statSet1) value = ByteBuffer::ReadFloat();
  ByteBuffer::ReadInto(payload.rollCredits, payload.caveDeath);
  // Checked before anything is applied, so a message of the wrong length changes nothing in the
  // game.
  WireCall::RequireAllRead();

  SetCaveDeath(payload.caveDeath);
  HideMenu();
  // The payload goes in before the flag, so that it is there when the run acts on the defeat.
  run->SetArg3(payload);
  Raise(RunFlag::GreedDefeat);
}

void Game::SendMapSync() {
  if (!IsClientListening()) return;
  const CampaignSaveData& campaign = *CampaignSaveData::current();
  std::vector<bool> secured;
  // The position in the list is the land's number, so every land needs an entry, secured or not.
  for (int land = 0; land < campaign.MaxIslands(); ++land) {
    secured.push_back(Managers::Inst()->progressHelper->IsLandSecured(land));
  }
  StaticCalls::MapSync.Send(campaign.currentLand, campaign.furthestUnlockedLand, secured);
}

void Game::Recv_MapSync(int land, int furthestLand, std::vector<bool> securedIslands) {
  constexpr int mostLands = 20;
  // Both numbers must lie in 0 to 19, and are tested before any override is written. Land 3 with a
  // furthest land of 20 is refused, as the larger one reaches the limit.
  if (std::min(land, furthestLand) < 0 || std::max(land, furthestLand) >= mostLands) throw BadMessage("no such land");
  ProgressHelper& progress = *Managers::Inst()->progressHelper;
  progress.overrideCurrentLand = land;
  progress.overrideFurthestLand = furthestLand;
  progress.securedIslands = std::move(securedIslands);
}

void Game::SendClientEndPrompt() {
  // Only the side without authority asks; the other side answers by advancing its own ending.
  if (HasAuth()) return;
  Log::Error("Sending client end prompt");
  StaticCalls::ClientEndPrompt.Send();
}

void Game::RecvClientEndPrompt() {
  Log::Error("Received client end prompt");
  run->SetArg0(RunSignal::AdvanceEnding);
}
