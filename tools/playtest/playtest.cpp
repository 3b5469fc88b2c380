#include "playtest/playtest.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/physics/physics.h"
#include "flow/game.h"
#include "flow/progress_helper.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "ui/menu/credits.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Far longer than any loading screen, ending or credits.
constexpr float stuckAfterSeconds = 900.f;
// Two peers must keep the same pace, so they go by the wall clock, this much faster.
constexpr float onlineSpeedUp = 4.f;
// Each takes the 20 s of the game's own attempt, and then the way back to play.
constexpr int joinAttempts = 12;
// Far longer than the way of a message through a slow network.
constexpr auto settleSeconds = std::chrono::seconds(2);

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RequestStop(int signal) { stopSignal = signal; }

}  // namespace

Playtest::Playtest(Options options)
    : _options(std::move(options)),
      _bot(Bot::Create(_options.player, _options.game.seed)),
      _game(_options.game),
      _crowd(_options.crowd) {
  if (!_bot) throw std::invalid_argument(Format("there is no player '{0}'", _options.player));
  if (!_options.shots.empty()) std::filesystem::create_directories(_options.shots);
  // The first change that a caught-up client hears is its host leaving. The router tells it so while it is still a
  // client and before its run unloads the island, so the island that they shared is counted here.
  NetworkBigBoss::OnNetworkPresenceChange.Subscribe(this, [this] {
    if (!_hasJoined || _hasSurveyed) return;
    _report.Survey();
    _hasSurveyed = true;
  });
}

Playtest::~Playtest() { NetworkBigBoss::OnNetworkPresenceChange.UnsubscribeAll(this); }

Report Playtest::Run() {
  const Clock::time_point start = Clock::now();
  while (!IsOver()) {
    const Clock::time_point frameStart = Clock::now();
    PlayFrame();
    if (_hasConnected) std::this_thread::sleep_until(frameStart + Seconds(GameDriver::frameSeconds / onlineSpeedUp));
  }
  if (_secondsOutOfPlay > stuckAfterSeconds)
    Log::Fault("The game has not come back to play: it is in {0}", _game.state());
  // A host stills its world and gives the client a moment to take in what is on its way, so that both report alike.
  if (_options.hostPort && NetworkBigBoss::IsClientPresent() && _game.managers()) {
    _game.ReleaseKeys();
    _game.managers()->world->SetTimeScale(0.f, false);
    for (const Clock::time_point until = Clock::now() + settleSeconds; Clock::now() < until;) {
      _game.Frame();
      std::this_thread::sleep_for(Seconds(GameDriver::frameSeconds / onlineSpeedUp));
    }
  }

  _report.wallSeconds = Seconds(Clock::now() - start).count();
  _report.frameMs = Report::Percentiles::Of(_frameMs);
  _report.physicsMs = Report::Percentiles::Of(_physicsMs);
  if (!_hasSurveyed) _report.Survey();
  return _report;
}

// Set before the window opens, they stay ours: the window's own handlers turn these signals into events, which an
// off-screen window never reads.
void Playtest::StopOnSignals() {
  struct sigaction action{};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool Playtest::IsOver() const {
  if (stopSignal || Application::isQuitting() || _secondsOutOfPlay > stuckAfterSeconds) return true;
  if (_options.days && _report.gameSeconds > static_cast<double>(*_options.days * GameDriver::daySeconds)) return true;
  // A client's co-op ends with its host's, and is reported on the island that they shared.
  if (_hasJoined && !NetworkBigBoss::engineNetRouter()->IsClient()) return true;
  // An ending is followed into the next island or reign, where it has been saved and can be resumed.
  return _report.outcome == _options.until && _game.isPlaying();
}

void Playtest::PlayFrame() {
  const bool isPlaying = _game.isPlaying();
  _hasLeftPlay = _hasLeftPlay || !isPlaying;
  if (isPlaying) {
    Connect();
    _crowd.Replenish(_game);
  }
  _bot->Act(_game);

  const double solverSeconds = Physics::SolverSeconds();
  const Clock::time_point start = Clock::now();
  _game.Frame();
  _secondsOutOfPlay = isPlaying ? 0.f : _secondsOutOfPlay + GameDriver::frameSeconds;
  if (isPlaying) {
    _frameMs.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
    _physicsMs.push_back(static_cast<float>(1000.0 * (Physics::SolverSeconds() - solverSeconds)));
    _report.gameSeconds += static_cast<double>(GameDriver::frameSeconds);
  }
  FollowCampaign();

  TakePictures();
}

// A picture of the watched object is taken in the frame after the camera has turned to it, once the scenery and the
// parallax have followed; then the camera goes back to what it followed.
void Playtest::TakePictures() {
  if (_options.shots.empty()) return;
  const Ref<MainCamera> camera = CameraMarshaller::InstExists() ? CameraMarshaller::Inst()->GetCamera(0) : nullptr;
  if (_turnedFrom) {
    _game.TakePicture(Format("{0}/{1:D4}.png", _options.shots, _shotsTaken++));
    if (camera) {
      const std::vector<Ref<SceneObject>> targets = *std::exchange(_turnedFrom, std::nullopt);
      for (size_t index = 0; index < targets.size(); ++index) camera->SetTarget(targets[index], true, true, index == 0);
    }
    return;
  }
  if (_report.gameSeconds <= _shotsTaken * _options.secondsBetweenShots) return;
  if (const Ref<SceneObject> watched = camera ? Watched() : nullptr) {
    _turnedFrom = camera->cameraTargets;
    camera->SetTarget(watched->x(), true);
    return;
  }
  _game.TakePicture(Format("{0}/{1:D4}.png", _options.shots, _shotsTaken++));
}

Ref<SceneObject> Playtest::Watched() const {
  if (_options.watch.empty() || !_game.isPlaying()) return nullptr;
  for (const Ref<Component>& component : Scenes::FindComponents<Component>()) {
    if (component->typeInfo().name == _options.watch) return component->object();
  }
  return nullptr;
}

void Playtest::FollowCampaign() {
  const GameState state = _game.state();
  if (std::exchange(_lastState, state) != state && _report.outcome != "won" && _report.outcome != _options.until) {
    if (state == GameState::Loss) _report.outcome = "lost";
    if (state == GameState::SailingAway) _report.outcome = "sailed";
  }
  _report.creditsRolled = _report.creditsRolled || (Credits::InstExists() && Credits::Inst()->playing());
  if (state == GameState::Loading) return;
  if (_game.managers()->progressHelper->AreAllLandsComplete()) _report.outcome = "won";
  _report.day = _game.managers()->director->TotalDaysInReign();
  _report.land = _game.managers()->progressHelper->CurrentLand();
  _report.reign = CampaignSaveData::current()->reign;
}

void Playtest::Connect() {
  if (!_options.joinAddress.empty()) return Join();
  if (!_options.hostPort || std::exchange(_hasConnected, true)) return;
  EngineNetRouter::port = *_options.hostPort;
  NetworkBigBoss::engineNetRouter()->StartHosting()->Start();
}

// The host may not listen yet. An attempt that fails brings the game back to play alone, and then it tries again.
void Playtest::Join() {
  const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter();
  if (router->IsClient()) _hasJoined = _hasJoined || router->HasClientCaughtUp();
  if (router->IsClient() || _hasJoined || _joinAttempts > joinAttempts || (_joinAttempts && !_hasLeftPlay)) return;
  if (_joinAttempts++ == joinAttempts) return Log::Fault("No host answered at {0}", _options.joinAddress);
  _hasConnected = true;
  _hasLeftPlay = false;
  const size_t colon = _options.joinAddress.rfind(':');
  EngineNetRouter::port = static_cast<uint16_t>(std::stoi(_options.joinAddress.substr(colon + 1)));
  NetworkBigBoss::Instance()->RegisterPendingConnection(_options.joinAddress.substr(0, colon));
  _game.managers()->game->JoinRemoteGame();
}
