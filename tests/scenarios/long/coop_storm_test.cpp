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

/// The flashes of the sky as this peer showed them, in bursts: one burst to a strike, one number to a burst.
std::vector<int> bursts;
bool bright = false;
float lastFlashAt = -100.f;
int onlineFrames = 0;

void NoteFlashes() {
  const std::vector<Ref<ThunderstormFlash>> flashers = Scenes::FindComponents<ThunderstormFlash>();
  if (flashers.empty()) return;
  const Ref<MeshRenderer> quad = flashers.front()->GetComponent<MeshRenderer>();
  const bool now = quad->enabled() && quad->material()->GetColor(PropertyId("_Overlay")).a < 0.7f;
  if (now && !bright) {
    if (Time::time() - lastFlashAt > 0.6f) bursts.push_back(0);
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

// The host throws a bolt between the clouds every two seconds once the client has caught up.
void HostThrowsLightning() {
  NoteFlashes();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  ++onlineFrames;
  if (onlineFrames % 120 != 0 || onlineFrames > 120 * Strikes) return;
  Scenes::FindComponent<ThunderstormController>()->SpawnLightningStrike(LightningType::CloudToCloud);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<SaveLoadResult> clientSave;
ISkeinReturn<SaveLoadResult> clientSaving;
std::string globalBefore, globalAfter;

// Once it has caught up, the client tries to save the global record, which is not its to save.
void ClientWatchesTheSky() {
  NoteFlashes();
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
  CoopSession coop(SessionPort, {.options = CoopPeer("host", "steady", 5, 0.15f),
                                 .onFrame = &HostThrowsLightning,
                                 .verdict = [](const Report& report) {
                                   std::ofstream(HostNotes()) << Bursts() << std::flush;
                                   return report.faults == 0 ? 0 : 1;
                                 }});
  coop.Join(CoopPeer("client", "steady", 5, 0.15f), &ClientWatchesTheSky);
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
