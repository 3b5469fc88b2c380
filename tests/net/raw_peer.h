#pragma once

#include "engine/transport/transport.h"
#include "net/transport/messages.h"
#include "playtest/game_driver.h"
#include "support/scenario.h"

class EngineNetRouter;

/// The other end of a co-op session, written by hand over the real transport: it sends exactly the bytes that a test
/// gives it. The game in the same process runs a frame of its virtual clock for each look at what has arrived.
class RawPeer {
 public:
  using Notice = Transport::Notice;

  explicit RawPeer(GameDriver& game) : _game(game) {}
  ~RawPeer() { transport.Stop(); }

  /// As a client of the game, which hosts on `port`. False when no connection came.
  [[nodiscard]] bool Connect(uint16_t port);
  /// As the host that the game joins, on a port of the system's choosing.
  [[nodiscard]] bool Listen();
  /// Listens and has the game's router join at once. False when no connection came.
  [[nodiscard]] bool AcceptTheGame();

  void Send(NetworkMessageCodes code, ByteView body = {});
  void SendStatic(int rpcCode, ByteView arguments = {});
  void Handshake(int revision);
  /// Takes the island and the catch-up, as an honest client does once it knows the island's biome. False where the host
  /// did not answer.
  [[nodiscard]] bool TakeIsland();
  /// Handshake, island and catch-up with the game hosting on `port`.
  [[nodiscard]] bool Join(uint16_t port);

  /// Runs frames until a notice of that kind (and code) arrives, at most `seconds` of the game's real time. What came
  /// before it is kept in `received`.
  std::optional<Notice> Await(Notice::Kind kind, std::optional<NetworkMessageCodes> code = {}, float seconds = 30.f);
  std::optional<Notice> AwaitMessage(NetworkMessageCodes code, float seconds = 30.f) {
    return Await(Notice::Kind::Message, code, seconds);
  }
  /// The first static call with that code that has come, waiting for it if none has.
  std::optional<Notice> AwaitStatic(int rpcCode, float seconds = 30.f);
  /// Runs frames for that long, taking in what arrives.
  void Idle(float seconds);
  bool HasReceived(NetworkMessageCodes code) const;

  Transport transport;
  Transport::Connection connection = Transport::Connection::None;
  /// What the game's player does in each frame that the peer waits, if anything.
  std::function<void()> eachFrame;
  std::vector<Notice> received;

 private:
  void Take();

  GameDriver& _game;
};

/// The code in the body of a LEAVE_NOW.
int ReasonOf(const Transport::Notice& leave);

/// The game on its first island, hosting on a port of its own.
struct HostedGame : Scenario {
  HostedGame();
  uint16_t port() const;
  bool hasClient() const;
};

/// The connection of the host that `JoinFakeHost` speaks for.
constexpr Transport::Connection FakeHost{77};

/// Makes the game a client of a host for which the test speaks: what the host says is handed to the router's
/// `Receive` under `FakeHost`, and nothing the game sends goes anywhere.
Ref<EngineNetRouter> JoinFakeHost();
