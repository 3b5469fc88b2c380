#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "playtest/playtest.h"
#include "scenarios/road.h"

/// A co-op game between two processes on this machine: the host plays in a child process of its own, and the client
/// in the test's process, each in its own folder of the test's home.
///
///   CoopSession coop(Port, {.options = CoopPeer("host", "steady", 3, 0.2f), .onFrame = &WatchTheHost});
///   coop.Join(CoopPeer("client", "steady", 3, 0.2f), &WatchTheClient);
///   EXPECT_EQ(coop.HostStatus(), 0) << "the host logged a fault";
///   ROAD_ENDS(coop.road);
class CoopSession {
 public:
  /// What the host's process does: it plays, and then ends with an exit status of its own.
  struct Host {
    Playtest::Options options;
    void (*onFrame)() = nullptr;  ///< After each of its frames.
    /// Its exit status once it has played; by default 0 when it logged no fault and 1 otherwise.
    std::function<int(const Report&)> verdict = {};
  };

  /// Forks the host, which listens on `port` as soon as its island stands, and gives it the time to build it.
  CoopSession(uint16_t port, Host host);
  CoopSession(const CoopSession&) = delete;
  ~CoopSession();

  /// Plays the client in this process until it or its host leaves, with `onFrame` after each of its frames. `look` runs
  /// after its run, while its game is still there to be looked at.
  Report Join(Playtest::Options client, void (*onFrame)() = nullptr, const std::function<void()>& look = {});

  /// The peer that plays in this process: the host in the host's process, else the client; while it plays.
  static Playtest& Peer();

  /// Waits for the host's process to end: its exit status, or -1 when it did not exit by itself.
  int HostStatus();

  /// Disconnects the peer of this process and ends its run.
  static void Leave();
  /// Keeps a picture of this peer's screen as NAME.png in the folder that HEARTHWARD_SHOTS names.
  static void Show(std::string_view name);
  /// On the host: pays for the camp's fire at once, which ends the guide's hold on the island's payables.
  static void LightTheFire();

 private:
  uint16_t _port;
  pid_t _host;  ///< -1 once it has been waited for.
  int _hostStatus = -1;

 public:
  /// Only what this process logs, since it begins after the host has gone its own way.
  Road road;
};

/// A host's verdict that leaves what `notes` gives in `file`, for the client's process to read, and passes when the
/// host logged no fault.
std::function<int(const Report&)> LeaveNotes(std::string file, std::function<std::string()> notes);
/// The whole of a file that the host's process left.
std::string ReadNotes(const std::string& file);

/// The options of a peer that plays `days` of island `seed` of the first land with the given player, in its own folder
/// of the test's home.
Playtest::Options CoopPeer(const std::string& folder, const std::string& player, uint64_t seed, float days);
