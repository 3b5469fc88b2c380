#pragma once

#include <span>

#include "net/transport/messages.h"

using FuzzInput = std::span<const uint8_t>;

/// Reads a fuzz input from the front, and runs dry without failing: what is missing reads as zeros.
class FuzzReader {
 public:
  explicit FuzzReader(FuzzInput input) : _rest(input) {}

  bool empty() const { return _rest.empty(); }
  uint8_t Byte() { return Take(1).empty() ? 0 : _rest.data()[-1]; }
  uint16_t Short() {
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  /// At most `count` bytes, fewer at the end.
  FuzzInput Take(size_t count) {
    const FuzzInput taken = _rest.first(std::min(count, _rest.size()));
    _rest = _rest.subspan(taken.size());
    return taken;
  }

 private:
  FuzzInput _rest;
};

/// The real game, launched once and playing an island, with its router taking messages from a peer made up of fuzz
/// input. Each input is one visit of that peer:
///
///   [how it begins] then, until the input runs out: [kind of message] [its length, 16 bits] [its bytes]
///
/// A kind names one of the codes that the peer may send, or is followed by a raw 16-bit code. Calls are given a
/// registered code and object id, so that their arguments reach the handlers.
class WirePeer {
 public:
  enum class Role { Host, Client };

  /// The one game of the process, as host or client.
  static WirePeer& Get(Role role);

  void Visit(FuzzInput input);

 private:
  explicit WirePeer(Role role);
  void Become();
  Bytes BodyOf(NetworkMessageCodes code, FuzzReader& input) const;
  void Deliver(NetworkMessageCodes code, ByteView body);

  Role _role;
  std::vector<NetworkMessageCodes> _codes;  ///< What this peer's other side may be sent.
  std::vector<int> _staticCodes;
  uint32_t _connection = 1000;
};
