#include "scenarios/long/coop_session.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "economy/payable_upgrade.h"
#include "net/network_big_boss.h"
#include "support/scenario.h"

namespace {

/// Long enough for a host to build its first island and listen.
constexpr unsigned HostStartSeconds = 3;

Playtest* peer = nullptr;

/// The peers run their frames as fast as the machine lets each of them, and a loaded machine lets one run ahead of the
/// other. So that a frame counted from the catch-up means the same moment on both, neither plays more than `Slack`
/// such frames ahead of the other while both play caught up. The counts live in memory that both processes share.
struct Pace {
  static constexpr int Slack = 4;
  static constexpr auto LongestWait = std::chrono::seconds(10);

  std::atomic<int> caughtUpFrames[2];
  std::atomic<bool> caughtUp[2];
  std::atomic<bool> playing[2];
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Pace* pace = nullptr;
int self = 0;  ///< 0 in the host's process, 1 in the client's.

Pace* SharedPace() {
  void* memory = mmap(nullptr, sizeof(Pace), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("Could not share the peers' pace");
  return new (memory) Pace{};
}

/// After each frame of a peer that plays with a caught-up client: waits while it is ahead of the other.
void KeepPace() {
  pace->caughtUp[self] = NetworkBigBoss::HasClientCaughtUp();
  if (!pace->caughtUp[self]) return;
  const int mine = ++pace->caughtUpFrames[self];
  const int other = 1 - self;
  const auto until = std::chrono::steady_clock::now() + Pace::LongestWait;
  while (pace->playing[other] && pace->caughtUp[other] && mine - pace->caughtUpFrames[other] > Pace::Slack &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

/// Plays one peer to its end, as the peer of this process, and lets `look` at its game before it goes.
Report Play(const Playtest::Options& options, void (*onFrame)(), const std::function<void()>& look = {}) {
  Playtest session(options);
  peer = &session;
  if (onFrame) session.game().OnFrame.Subscribe(onFrame);
  session.game().OnFrame.Subscribe(&KeepPace);
  pace->playing[self] = true;
  const Report report = session.Run();
  pace->playing[self] = false;
  pace->caughtUp[self] = false;
  if (look) look();
  peer = nullptr;
  return report;
}

pid_t ForkHost(uint16_t port, CoopSession::Host host) {
  if (!pace) pace = SharedPace();
  self = 1;
  const pid_t child = fork();
  if (child == -1) throw std::runtime_error("Could not start the host's process");
  if (child != 0) {
    sleep(HostStartSeconds);
    return child;
  }
  self = 0;
  int status = 1;
  try {
    host.options.hostPort = port;
    const Report report = Play(host.options, host.onFrame);
    status = host.verdict ? host.verdict(report) : report.faults == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "The host stopped: " << error.what() << "\n";
  }
  _exit(status);
}

}  // namespace

CoopSession::CoopSession(uint16_t port, Host host) : _port(port), _host(ForkHost(port, std::move(host))) {}

CoopSession::~CoopSession() { HostStatus(); }

Report CoopSession::Join(Playtest::Options client, void (*onFrame)(), const std::function<void()>& look) {
  client.joinAddress = Format("127.0.0.1:{0}", _port);
  return Play(client, onFrame, look);
}

Playtest& CoopSession::Peer() {
  if (!peer) throw std::logic_error("No peer plays in this process");
  return *peer;
}

void CoopSession::Leave() {
  NetworkBigBoss::Instance()->Disconnect();
  Application::Quit();
}

void CoopSession::Show(std::string_view name) {
  if (const char* folder = std::getenv("HEARTHWARD_SHOTS"))
    Peer().game().TakePicture(Format("{0}/{1}.png", folder, name));
}

int CoopSession::HostStatus() {
  if (_host == -1) return _hostStatus;
  int status = 0;
  const pid_t waited = waitpid(_host, &status, 0);
  _host = -1;
  _hostStatus = waited != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return _hostStatus;
}

void CoopSession::LightTheFire() {
  if (const Ref<PayableUpgrade> fire = Peer().game().Nearest<PayableUpgrade>(0.f)) fire->FakePay();
}

std::function<int(const Report&)> LeaveNotes(std::string file, std::function<std::string()> notes) {
  return [file = std::move(file), notes = std::move(notes)](const Report& report) {
    std::ofstream(file) << notes();
    return report.faults == 0 ? 0 : 1;
  };
}

std::string ReadNotes(const std::string& file) {
  std::stringstream whole;
  whole << std::ifstream(file).rdbuf();
  return whole.str();
}

Playtest::Options CoopPeer(const std::string& folder, const std::string& player, uint64_t seed, float days) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = seed, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.player = player;
  options.days = days;
  return options;
}
