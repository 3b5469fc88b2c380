// The figures that only the whole game gives: the launch, building and loading islands, drawing a night battle, saving
// a large realm, and the memory that twenty island changes leave behind.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "buildings/construction/workable_building.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_loop.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "playtest/game_driver.h"
#include "realm/director.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int islandChanges = 20;
constexpr int realmSize = 500;
constexpr int framesOfTheBattle = 120;
constexpr int framesToWarmUp = 30;  // the shaders are compiled, and the reflection has a frame to show
constexpr std::array citizens = {"Prefabs/Characters/Peasant", "Prefabs/Characters/Archer", "Prefabs/Characters/Worker",
                                 "Prefabs/Characters/Farmer", "Prefabs/Characters/Pikeman"};

// Processor time of every thread of the process, the software driver's included.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](timeval time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// What the process holds now, in megabytes.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// When the program director began each of its states.
class Milestones {
 public:
  Milestones() {
    Log::OnEntry().Subscribe(this, [this](const Log::Entry& entry) {
      if (entry.message.starts_with(prefix)) _begun.emplace_back(entry.message.substr(prefix.size()), Clock::now());
    });
  }
  ~Milestones() { Log::OnEntry().UnsubscribeAll(this); }

  bool Has(std::string_view state) const {
    return std::ranges::any_of(_begun, [&](const auto& begun) { return begun.first == state; });
  }
  void Clear() { _begun.clear(); }
  /// From the first time that `from` began to the first time that `to` began after it.
  double Milliseconds(std::string_view from, std::string_view to) const {
    const auto start = std::ranges::find(_begun, from, &Begun::first);
    const auto end = std::find_if(start, _begun.end(), [&](const Begun& begun) { return begun.first == to; });
    if (end == _begun.end()) throw std::runtime_error(Format("The director never went from {0} to {1}", from, to));
    return std::chrono::duration<double, std::milli>(end->second - start->second).count();
  }

 private:
  using Begun = std::pair<std::string, Clock::time_point>;
  static constexpr std::string_view prefix = "ProgramDirector begun ";
  std::vector<Begun> _begun;
};

void Await(GameDriver& game, const ISkeinReturn<SaveLoadResult>& save) {
  (void)save->Start();
  if (!game.RunUntil([&] { return save->completed(); }, 30.f)) throw std::runtime_error("The global save never ended");
}

/// Leaves the island for another, as sailing does: this one is saved, and the next is built or loaded from its save.
/// The milliseconds from reading the island's save to its play.
double ChangeIsland(GameDriver& game, Milestones& milestones, int land) {
  if (!game.SaveAndWait()) throw std::runtime_error("The island was never saved");
  CampaignSaveData::current()->DebugUnlockAllLands();
  CampaignSaveData::current()->SetCurrentLand(land);
  Await(game, GlobalSaveData::TrySave());
  milestones.Clear();
  game.managers()->game->Reload();
  if (!game.RunUntilPlaying()) throw std::runtime_error(Format("Land {0} was never played", land));
  return milestones.Milliseconds("LoadingIslandSaveData", "RunningGame");
}

/// Archers behind a wall at night, and trolls at it.
void SetUpANightBattle(GameDriver& game) {
  game.managers()->director->AdvanceTimeTo(1.f, true);
  game.Run(20.f);
  const float wallX = game.monarch()->x() + 3.f;
  game.Spawn("Prefabs/Buildings and Interactive/Campfire", wallX - 4.f);
  WorkableBuilding::AllAutoBuild = true;
  game.Spawn("Prefabs/Buildings and Interactive/Wall3", wallX);
  game.Run(1.f);
  WorkableBuilding::AllAutoBuild = false;
  for (int archer = 0; archer < 12; ++archer) game.Spawn("Prefabs/Characters/Archer", wallX - 0.8f - 0.3f * archer);
  for (int troll = 0; troll < 24; ++troll) game.Spawn("Prefabs/Enemies/Troll", wallX + 2.5f + 0.4f * troll);
  game.Run(2.f);
}

std::string BenchHome() {
  return (std::filesystem::temp_directory_path() / Format("hearthward-bench-{0}", getpid())).string();
}

/// The game is launched once to a process, so each of these needs a run of its own (`--benchmark_filter`).
bool IsFirstLaunch(benchmark::State& state) {
  static bool launched = false;
  if (std::exchange(launched, true)) state.SkipWithError("the game has been launched already: filter for one");
  return !state.error_occurred();
}

void WholeGame(benchmark::State& state) {
  if (!IsFirstLaunch(state)) return;
  const std::string home = BenchHome();
  for (auto _ : state) {
    const Clock::time_point launch = Clock::now();
    Milestones milestones;
    GameDriver game({.seed = 1, .home = home});
    while (!milestones.Has("Engagement")) game.Frame();
    (void)RenderLoop::TakePicture();
    state.counters["launchToFirstPictureMs"] = MillisecondsSince(launch);
    if (!game.RunUntilPlaying()) throw std::runtime_error("The first island was never played");
    state.counters["firstIslandBuiltMs"] = milestones.Milliseconds("LoadingIslandSaveData", "RunningGame");

    for (int unit = 0; unit < realmSize; ++unit) {
      game.Spawn(citizens[unit % citizens.size()], game.monarch()->x() + Random::Range(-40.f, 40.f));
    }
    game.Run(1.f);
    const Clock::time_point packing = Clock::now();
    if (!IslandSaveData::TrySaveToStream()) throw std::runtime_error("The realm could not be packed");
    state.counters["realmOf500PackedMs"] = MillisecondsSince(packing);

    double built = 0.0, loaded = 0.0, firstMb = 0.0;
    for (int change = 1; change <= islandChanges; ++change) {
      const int land = change % CampaignSaveData::current()->MaxIslands();
      const double milliseconds = ChangeIsland(game, milestones, land);
      // The first round of the lands builds them, and the later ones load what was saved on leaving.
      double& slowest = change < CampaignSaveData::current()->MaxIslands() ? built : loaded;
      slowest = std::max(slowest, milliseconds);
      if (change == 1) firstMb = ResidentMb();
    }
    state.counters["slowestIslandBuiltMs"] = built;
    state.counters["slowestIslandLoadedMs"] = loaded;
    state.counters["residentMbAfterFirstChange"] = firstMb;
    state.counters["residentMbAfterLastChange"] = ResidentMb();
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(WholeGame)->Iterations(1)->Unit(benchmark::kMillisecond);

/// In a window as the game opens it, where every frame is drawn at 1280 by 720.
void DrawnNightBattle(benchmark::State& state) {
  if (!IsFirstLaunch(state)) return;
  const std::string home = BenchHome();
  for (auto _ : state) {
    // Setting up draws nothing, so that the run's time goes to the frames that are measured.
    Window::Open({.title = "Hearthward", .offScreen = true});
    GameDriver game({.seed = 1, .home = home});
    if (!game.RunUntilPlaying()) throw std::runtime_error("The first island was never played");
    SetUpANightBattle(game);
    Window::Open({"Hearthward"});
    for (int frame = 0; frame < framesToWarmUp; ++frame) game.Frame();
    const Clock::time_point battle = Clock::now();
    const double processor = ProcessorSeconds();
    for (int frame = 0; frame < framesOfTheBattle; ++frame) game.Frame();
    state.counters["framesPerSecond"] = framesOfTheBattle * 1000.0 / MillisecondsSince(battle);
    // The work of a frame, which follows the machine's load far less than the frame rate does.
    state.counters["processorMsPerFrame"] = (ProcessorSeconds() - processor) * 1000.0 / framesOfTheBattle;
    state.counters["drawCalls"] = Graphics::drawCalls();
    if (const char* pic = std::getenv("HW_PIC")) RenderLoop::TakePicture().SavePng(pic);
    state.counters["cameras"] = static_cast<double>(Camera::all().size());
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(DrawnNightBattle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
