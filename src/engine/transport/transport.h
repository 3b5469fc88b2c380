#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/os/bytes.h"

/// One end of a network session over UDP: a host that accepts connections, or a client with one connection to a host.
/// It carries numbered messages and does nothing behind its owner's back: all traffic moves inside Poll and Flush.
class Transport {
 public:
  /// Names a connection. Numbers are never reused, so one that has closed simply stops working.
  enum class Connection : uint32_t { None = 0 };

  enum class Channel : uint8_t { ReliableSequenced = 0, Unreliable = 1 };

  struct Notice {
    enum class Kind { Connected, Disconnected, Message };
    Kind kind = Kind::Message;
    Connection connection = Connection::None;
    uint16_t messageId = 0;
    Bytes body;
  };

  Transport();
  ~Transport();

  /// Listens on the port (0 lets the system choose). False when it is taken.
  bool StartHost(uint16_t port, int maxConnections);

  /// Begins to connect; Poll reports how it went. False when the address names no machine.
  bool StartClient(const std::string& address, uint16_t port);

  /// Sends what is queued, says goodbye to every peer and closes. No notices follow.
  void Stop();

  bool IsRunning() const;
  uint16_t port() const;

  /// The next thing that happened, or nothing for now. Never blocks.
  std::optional<Notice> Poll();

  /// Queues a message. False when the connection is not open.
  bool Send(Connection connection, uint16_t messageId, ByteView body, Channel channel = Channel::ReliableSequenced);
  void Flush();

  /// Closes a connection at once, after sending what is queued for it. Poll reports it like any other loss.
  void Disconnect(Connection connection);

  bool IsConnected(Connection connection) const;
  int RoundTripMilliseconds(Connection connection) const;
  int LostPackets(Connection connection) const;

 private:
  struct Session;
  std::unique_ptr<Session> _session;
  uint32_t _lastConnection = 0;
};
