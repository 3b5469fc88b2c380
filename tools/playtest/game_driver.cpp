/*
 * Drives the game frame by frame through a made-up keyboard. The constructor settles home, date
 * and random seed before the program starts, and after that the methods here move time on only
 * through Frame. RunUntil asks its condition before each frame, and the riding and menu methods
 * hand it conditions that also set the keys for the frame to come. Key changes go through Hold,
 * which keeps the set of keys that are down in step with what the input was fed.
 */
#include "playtest/game_driver.h"

#include <filesystem>

#include "common/scene/pool.h"
#include "economy/payable.h"
#include "engine/os/calendar.h"
#include "engine/os/files.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_loop.h"
#include "flow/game.h"
#include "flow/loading/biome_select.h"
#include "flow/loading/loader.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "units/wallet/wallet.h"
#include "world/cave/cave_helper.h"
#include "world/level/cloner.h"
#include "world/world.h"

namespace {

constexpr int framesBetweenTaps = 20;
constexpr float gallopBeyond = 4.f;

// A fixed date, which moves on with the virtual clock: no holiday and one daily challenge in every run.
DateTime VirtualNow() {
  // The cast drops fractions: after 61.9 virtual seconds it is 09:01:01.
  return Calendar::FromUtc({.year = 2026, .month = 5, .day = 12, .hour = 9}) +
         std::chrono::seconds(static_cast<int64_t>(Time::realTimeAsDouble()));
}

}  // namespace

// The order matters: the log file is opened under the home set just before it, and clock and seed
// must be in place before the program runs, or its first reads would differ from run to run.
GameDriver::GameDriver(Options options) : _options(std::move(options)) {
  std::filesystem::create_directories(_options.home);
  Files::SetHome(_options.home);
  Log::OpenFile(Files::Home() / "log.txt");
  Calendar::SetClock(VirtualNow);
  Random::Seed(_options.seed);
  ProgramDirector::Run();
}

void GameDriver::Frame() {
  Application::Frame(frameSeconds);
  // The exchange empties the set before the loop, and tapped keys are let go only after the frame
  // that saw them. OnFrame comes last, so keys set by its listeners count for the next frame.
  for (const KeyCode key : std::exchange(_tapped, {})) Hold(key, false);
  OnFrame();
}

void GameDriver::Run(float seconds) {
  for (int frames = Mathf::RoundToInt(seconds / frameSeconds); frames > 0; --frames) Frame();
}

// The condition is asked once more than there are frames: 2 seconds make 120 frames and up to 121
// checks, the last of them after the final frame. With 0 seconds it is asked once and no frame
// runs.
bool GameDriver::RunUntil(FunctionRef<bool()> condition, float seconds) {
  for (int frames = Mathf::RoundToInt(seconds / frameSeconds); !condition(); --frames) {
    if (frames == 0) return false;
    Frame();
  }
  return true;
}

// The input is fed only when the set reports a change, so callers may repeat the same hold in
// every frame.
void GameDriver::Hold(KeyCode key, bool held) {
  if (held ? _held.insert(key) : _held.erase(key)) Input::Feed::Key(key, held);
}

void GameDriver::Tap(KeyCode key) {
  const auto [last, isFirst] = _lastTapFrame.try_emplace(key);
  // Each key has its own pause: tapped at frame 100, it ignores calls until frame 120. The first
  // tap is let through by isFirst, since its fresh entry of 0 would block it during the first 20
  // frames.
  if (!isFirst && Time::frameCount() - last->second < framesBetweenTaps) return;
  last->second = Time::frameCount();
  _tapped.insert(key);
  Hold(key);
}

void GameDriver::Steer(int direction, bool gallop) {
  Hold(KeyCode::A, direction < 0);
  Hold(KeyCode::D, direction > 0);
  Hold(KeyCode::LeftShift, gallop && direction != 0);
}

void GameDriver::ReleaseKeys() {
  // Goes over a copy, because Hold erases from _held.
  for (const KeyCode key : OrderedSet(_held)) Hold(key, false);
}

bool GameDriver::isPlaying() const {
  const bool isInPlay = state() == GameState::Playing || state() == GameState::NetworkClientPlaying;
  // Without an island state() is Loading, so the managers used below are known to exist.
  if (!isInPlay || Loader::Inst()->isActive() || Menu::IsMenuShown()) return false;
  // Inside a cave the clock stands, and the monarch rides on.
  return managers()->director->playing || managers()->caveHelper->InCave();
}

void GameDriver::PressOnTowardsPlay() {
  const bool isRidingIn =
      state() == GameState::Intro || (state() == GameState::Playing && !managers()->director->playing);
  if (isRidingIn && managers()->game->playerStartX) {
    // Steer sets only A, D and LeftShift, so a Pay key still down has to be let go here.
    Hold(KeyCode::S, false);
    return Steer(*managers()->game->playerStartX < monarchX() ? -1 : 1, true);
  }
  ReleaseKeys();
  const Ref<Menu> menu = Menu::InstExists() ? Menu::Inst() : nullptr;
  if (menu && menu->mapTimelineMenu && menu->mapTimelineMenu->mustChooseLand()) {
    // Sailing away: step along the map to the island that is wanted, and choose it once it is in the middle.
    const int way = WantedLand() - menu->mapTimelineMenu->targetLand();
    return Tap(way < 0 ? KeyCode::A : way > 0 ? KeyCode::D : KeyCode::Return);
  }
  if (menu && menu->showGenericDialog->running()) {
    // A notice, such as that of a damaged save, or a question whose Ok goes on: step over to Ok, and take it.
    const Ref<SceneObject> selected = menu->CurrentSelectedSceneObject();
    const bool isOnCancel = selected && selected->name() == "Cancel";
    Tap(isOnCancel ? KeyCode::D : KeyCode::Return);
  } else if (state() == GameState::Menu) {
    Tap(KeyCode::Escape);
  } else if (state() == GameState::ChallengeEnd) {
    // The challenge's last panel: the button that it selects plays the challenge again.
    Tap(KeyCode::Return);
  } else if (Menu::InstExists() && Menu::IsMenuShown()) {
    Tap(KeyCode::Return);
  } else if (state() == GameState::Loss || state() == GameState::SailingAway) {
    Tap(KeyCode::S);
  } else if (state() == GameState::GreedDefeat) {
    Tap(KeyCode::Escape);
  } else {
    PressOnThroughLoading();
  }
}

// The next island east that the greed still hold, else the first of those behind, since a campaign is won only once
// every cave is bombed.
int GameDriver::WantedLand() const {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return 0;
  const int here = campaign->currentLand;
  const int furthest = campaign->furthestUnlockedLand;
  for (int land = here + 1; land <= furthest; ++land) {
    if (!campaign->IsIslandSecured(land)) return land;
  }
  for (int land = 0; land < here; ++land) {
    if (!campaign->IsIslandSecured(land)) return land;
  }
  // With every other island secured it still names a neighbour, so that the monarch can sail: from
  // 2 with 4 unlocked it is 3, from 4 it is 3 too, and 0 if there is only that one.
  return here < furthest ? here + 1 : std::max(here - 1, 0);
}

void GameDriver::PressOnThroughLoading() {
  using State = ProgramDirector::State;
  const State program = ProgramDirector::state();
  if (program == State::Engagement) Tap(KeyCode::S);
  // The challenge must be set while the program is in this state and once the data is there to
  // hold it. Until both are true the call does nothing, and the next frame asks again.
  if (program == State::LoadingGlobalSaveData && _options.challenge != 0 && GlobalSaveData::loaded()) {
    GlobalSaveData::loaded()->setCurrentCampaign(GlobalSaveData::InvalidCampaignIndex);
    GlobalSaveData::loaded()->setCurrentChallenge(_options.challenge);
  }
  if (program != State::ShowingSplash) return;

  const Ref<BiomeSelect> choice = Scenes::FindComponent<BiomeSelect>();
  if (!choice || !choice->isShown()) return;
  // A challenge takes whatever biome is selected, so way is 0 and S confirms at once. Otherwise
  // biome 3 with 1 selected gives 2, a tap on D.
  const int way = _options.challenge != 0 ? 0 : _options.biome - choice->selectedBiome();
  Tap(way < 0 ? KeyCode::A : way > 0 ? KeyCode::D : KeyCode::S);
}

bool GameDriver::RunUntilPlaying(float seconds) {
  const bool arrived = RunUntil(
      [this] {
        if (!isPlaying()) PressOnTowardsPlay();
        return isPlaying();
      },
      seconds);
  // Whether or not play was reached, the ride in may have left steering keys down.
  ReleaseKeys();
  return arrived;
}

bool GameDriver::PressOnUntil(FunctionRef<bool()> condition, float seconds) {
  // The keys are set before the condition is asked, and stay as they are when it holds.
  return RunUntil(
      [&] {
        PressOnTowardsPlay();
        return condition();
      },
      seconds);
}

// From 5 towards 10 the monarch gallops, unless tired; with 4 or less to go she walks. Being
// within tolerance is not enough: she must also have slowed below 0.2, so that she does not slide
// past.
bool GameDriver::SteerTowards(float x, float tolerance) {
  const float way = x - monarchX();
  const bool isThere = std::abs(way) <= tolerance;
  Steer(isThere ? 0 : way < 0.f ? -1 : 1, std::abs(way) > gallopBeyond && !monarch()->IsTired());
  return isThere && monarch()->currentSpeed() < 0.2f;
}

bool GameDriver::RideTo(float x, float seconds) {
  const bool arrived = RunUntil([&] { return SteerTowards(x); }, seconds);
  Steer(0);
  return arrived;
}

// Each step waits for the game to catch up: the ride, the selection of the payable, then the
// payment while S is held. S is let go even if the payment runs out of time, and the final wait
// for None lets the next payment start afresh.
bool GameDriver::PayFor(Ref<Payable> payable) {
  if (!RideTo(payable->PlayerPayPoint())) return false;
  if (!RunUntil([&] { return monarch()->selectedPayable == payable; }, 2.f)) return false;
  Hold(KeyCode::S);
  const bool paid = RunUntil([&] { return monarch()->payState() == PlayerPayState::Completed; }, 15.f);
  Hold(KeyCode::S, false);
  return paid && RunUntil([&] { return monarch()->payState() == PlayerPayState::None; }, 5.f);
}

Ref<Player> GameDriver::monarch() const {
  if (!managers()) return nullptr;
  return Manager::HasAuth() ? managers()->dominion->playerOne : managers()->dominion->playerTwo;
}

float GameDriver::monarchX() const { return monarch()->x(); }

GameState GameDriver::state() const {
  return ProgramDirector::IsMainSceneActive() && managers() ? managers()->game->state() : GameState::Loading;
}

// Success is read from the log. The listener is in place before the save is triggered, so even an
// immediate success is caught, and it must be removed before returning, since it writes to a local
// variable.
bool GameDriver::SaveAndWait(float seconds) {
  bool saved = false;
  Log::OnEntry().Subscribe(&saved, [&](const Log::Entry& entry) {
    if (entry.message.starts_with("GlobalSaveData Save, Success")) saved = true;
  });
  managers()->game->TriggerSave();
  const bool done = RunUntil([&] { return saved; }, seconds);
  Log::OnEntry().UnsubscribeAll(&saved);
  return done;
}

void GameDriver::TakePicture(const std::string& file) const {
  const std::filesystem::path path(file);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  RenderLoop::TakePicture().SavePng(path);
}

Ref<SceneObject> GameDriver::Spawn(std::string_view templatePath, float x) {
  const Ref<SceneObject> layer = managers()->world->gameLayer;
  const Ref<SceneObject> original = Content::Load<SceneObject>(templatePath);
  // The layer's own x is taken off: 5 on a layer at 2 is passed as 3.
  const Ref<SceneObject> spawned =
      Pool::SpawnOrInstantiateGO(original, {x - layer->x(), World::GroundLevelHeight, original->z()}, 0.f, layer);
  // A pool registers what it serves; a placed building gets its id as the island's building would give it one.
  if (spawned && !Pool::GetPoolFromPrefabInstance(spawned)) Cloner::RegisterNetworkedObjects(spawned);
  return spawned;
}

void GameDriver::Teleport(float x) { monarch()->setX(x); }

void GameDriver::SetCoins(int coins) { monarch()->wallet()->setCoins(coins); }
