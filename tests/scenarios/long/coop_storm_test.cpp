#include <filesystem>
#include <fstream>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "net/network_big_boss.h"
#include "presentation/weather/thunderstorm_controller.h"
#include "presentation/weather/thunderstorm_flash.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37411;
constexpr int Strikes = 4;

std::string HostNotes() { return TestFolder() + "/host_flashes.txt"; }
std::string ClientNotes() { return TestFolder() + "/client_flashes.txt"; }

/// The flashes of the sky as this peer showed them, in bursts: one burst to a strike, one number to a burst.
std::vector<int> bursts;
bool bright = false;
float lastFlashAt = -100.f;
constexpr float BurstGap = 0.6f;  // a flash later than this after the last one begins a burst of its own
int onlineFrames = 0;

void NoteFlashes() {
  const std::vector<Ref<ThunderstormFlash>> flashers = Scenes::FindComponents<ThunderstormFlash>();
  if (flashers.empty()) return;
  const Ref<MeshRenderer> quad = flashers.front()->GetComponent<MeshRenderer>();
  const bool now = quad->enabled() && quad->material()->GetColor(PropertyId("_Overlay")).a < 0.7f;
  if (now && !bright) {
    if (Time::time() - lastFlashAt > BurstGap) bursts.push_back(0);
    ++bursts.back();
    lastFlashAt = Time::time();
  }
  bright = now;
}

std::string Bursts() {
  std::string text;
  for (const int flashes : bursts) text += Format("{0} ", flashes);
  return text;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int thrown = 0;

// The host throws a bolt between the clouds two seconds after the client has caught up, and each next one two seconds
// after the last, once the client's sky has shown that one whole. A client that a busy machine holds back hears the
// strikes later than they were thrown; were the next thrown regardless, it could hear two at once and show them as
// one burst.
void HostThrowsLightning() {
  NoteFlashes();
  if (!NetworkBigBoss::HasClientCaughtUp() || thrown == Strikes) return;
  if (++onlineFrames < 120 * (thrown + 1)) return;
  if (thrown > 0 && std::ranges::count(ReadFile(ClientNotes()), ' ') < thrown) return;
  Scenes::FindComponent<ThunderstormController>()->SpawnLightningStrike(LightningType::CloudToCloud);
  ++thrown;
  onlineFrames = 120 * thrown;
}

// The client writes down each burst once it is over, for the host to throw the next strike.
void NoteEndedBursts() {
  static size_t written = 0;
  if (bright || bursts.size() == written || Time::time() - lastFlashAt <= BurstGap) return;
  std::ofstream(ClientNotes()) << Bursts() << std::flush;
  written = bursts.size();
}

std::optional<SaveLoadResult> clientSave;
ISkeinReturn<SaveLoadResult> clientSaving;
std::string globalBefore, globalAfter;

// Once it has caught up, the client tries to save the global record, which is not its to save.
void ClientWatchesTheSky() {
  NoteFlashes();
  NoteEndedBursts();
  if (!NetworkBigBoss::IsOnline() || !NetworkBigBoss::HasClientCaughtUp()) return;
  const std::filesystem::path file = Filer::folder() / GlobalSaveData::filename();
  if (++onlineFrames == 60) {
    globalBefore = ReadFile(file);
    clientSaving = GlobalSaveData::TrySave();
    (void)clientSaving->Start();
  }
  if (clientSaving && clientSaving->completed() && !clientSave) {
    clientSave = clientSaving->peekReturnValue();
    globalAfter = ReadFile(file);
  }
}

// The host's lightning flashes the client's sky alike, and the client's global record is not its to save.
TEST(CoopStorm, BothPeersSeeTheSameFlashesAndTheClientSavesNoGlobalRecord) {
  HostNotes();  // one folder for both peers, made before they part
  std::filesystem::remove(ClientNotes());
  CoopSession coop(SessionPort, {.options = CoopPeer("host", "steady", 5, 0.25f),
                                 .onFrame = &HostThrowsLightning,
                                 .verdict = [](const Report& report) {
                                   std::ofstream(HostNotes()) << Bursts() << std::flush;
                                   return report.faults == 0 ? 0 : 1;
                                 }});
  coop.Join(CoopPeer("client", "steady", 5, 0.25f), &ClientWatchesTheSky);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  const std::string hostBursts = ReadFile(HostNotes());
  EXPECT_EQ(std::ranges::count(hostBursts, ' '), Strikes) << "one burst of flashes to a strike: " << hostBursts;
  EXPECT_EQ(Bursts(), hostBursts) << "the client's sky flashed as the host's";
  ASSERT_TRUE(clientSave.has_value()) << "the client's save ended";
  EXPECT_EQ(static_cast<int>(*clientSave), 8192);
  EXPECT_EQ(globalAfter, globalBefore) << "its own global record is untouched";
  ROAD_ENDS(coop.road);
}

}  // namespace
