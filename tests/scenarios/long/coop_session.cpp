/*
 * Splits a test into a host process and a client process and runs both through the same play
 * routine, which publishes the running game for the static helpers that frame callbacks use. The
 * fork happens during construction, so whatever both sides must agree on has to be set before it.
 * Afterwards memory is separate, and results come back through the exit status or a file.
 */
#include "scenarios/long/coop_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "economy/payable_upgrade.h"
#include "net/network_big_boss.h"
#include "support/scenario.h"

namespace {

/// Long enough for a host to build its first island and listen.
constexpr unsigned HostStartSeconds = 3;

Playtest* peer = nullptr;

/// Plays one peer to its end, as the peer of this process, and lets `look` at its game before it goes.
Report Play(const Playtest::Options& options, void (*onFrame)(), const std::function<void()>& look = {}) {
  Playtest session(options);
  peer = &session;
  if (onFrame) session.game().OnFrame.Subscribe(onFrame);
  const Report report = session.Run();
  // Runs before `peer` is cleared, so `look` can still call `Peer()`.
  if (look) look();
  peer = nullptr;
  return report;
}

pid_t ForkHost(uint16_t port, CoopSession::Host host) {
  const pid_t child = fork();
  if (child == -1) throw std::runtime_error("Could not start the host's process");
  if (child != 0) {
    sleep(HostStartSeconds);
    return child;
  }
  // Starts as a failure, so an exception from the run or the verdict still ends the child with 1.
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

// Reaps the child even when a fatal assertion leaves the test early; after an earlier `HostStatus`
// it returns at once.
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
  // A child can be reaped just once, so later calls repeat the stored answer: 2 after an exit with
  // 2, -1 after death by a signal.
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
    // The temporary stream closes with this statement, so the notes are written out before
    // `_exit`, which flushes no streams.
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
