#pragma once

#include "net/crpc_data.h"
#include "net/static_postbox.h"
#include "net/wire_call.h"

/// A remote call between the managers of the two peers. Its owner registers a handler when it is initialised:
/// `StaticCalls::WindTarget.Register(this, &World::RecvWindTarget)`. Anybody sends: `StaticCalls::WindTarget.Send(x)`.
template <class... Wire>
struct StaticCall {
  using Layout = WireCall::Layout<Wire...>;

  template <class Owner, class Class, class Result, class... Parameters>
  void Register(Owner* owner, Result (Class::*handler)(Parameters...)) const {
    const auto call = [owner, handler](Parameters... arguments) { (owner->*handler)(arguments...); };
    StaticPostbox::RegisterStaticRPC(code, owner, Layout::template Receiver<Parameters...>(call));
  }
  template <class... Parameters>
  void Register(Ref<Object> owner, void (*handler)(Parameters...)) const {
    StaticPostbox::RegisterStaticRPC(code, owner, Layout::template Receiver<Parameters...>(handler));
  }

  /// Does nothing when there is nobody to send to. Unlike a per-object call it does reach a client that is still
  /// catching up.
  template <class... Args>
  void Send(const Args&... args) const {
    if (!StaticPostbox::CanSend(code)) return;
    Layout::Write(args...);
    SendWritten();
  }
  void SendWritten() const { StaticPostbox::CallStaticRPCRemotely(code); }

  int code;
};

/// The codes and layouts are part of the wire protocol. Only the host sends a call unless its comment says otherwise.
namespace StaticCalls {

// Dominion
inline constexpr StaticCall<float> SpawnP2{1003};                          ///< x
inline constexpr StaticCall<bool, bool> TechState{1004};                   ///< is stone, status
inline constexpr StaticCall<int> MerchantState{1006};                      ///< spawn state
inline constexpr StaticCall<uint8_t, int, Fraction<800>> FreeSteed{1007};  ///< type, net id, x
inline constexpr StaticCall<int> DespawnPseudodyn{1008};                   ///< net id
inline constexpr StaticCall<> SpawnShip{1009};
inline constexpr StaticCall<Vector3, int, int> PlaceRift{1090};  ///< Either peer: position, entrance's id, rift's id
inline constexpr StaticCall<RawArguments> PlaceTeleporter{1091};
inline constexpr StaticCall<int, bool, std::optional<Vector3>> SpawnHermit{1100};  ///< type, spawn, position
inline constexpr StaticCall<Color, Vector3, int> SpawnDog{1101};                   ///< colour, position, dog id

// World
inline constexpr StaticCall<RawArguments> WindTarget{1010};  ///< target: float
inline constexpr StaticCall<Vector3> SpawnBoarBush{1014};
inline constexpr StaticCall<float> Timescale{1016};

// Director
inline constexpr StaticCall<int, uint8_t, uint8_t, int16_t, int16_t> DaySelection{1021};
inline constexpr StaticCall<RawArguments> BlenderFlush{1023};
inline constexpr StaticCall<int, std::optional<uint8_t>> CameraTargetOverride{1024};  ///< net id or -1, its kind
inline constexpr StaticCall<float> HostTime{1025};

// EnemyManager
inline constexpr StaticCall<> RedMoonStart{1030};
inline constexpr StaticCall<> RedMoonEnd{1031};
inline constexpr StaticCall<> DarknessStart{1032};
inline constexpr StaticCall<> DarknessEnd{1033};
inline constexpr StaticCall<> CrownstealerSpawn{1035};

// Game
inline constexpr StaticCall<> LandChange{1050};
inline constexpr StaticCall<> Lose{1051};
inline constexpr StaticCall<> TimeUp{1052};
inline constexpr StaticCall<> SailAway{1053};
inline constexpr StaticCall<RawArguments> GreedDefeat{1054};  ///< ten statistics, was the last island, died in the cave
inline constexpr StaticCall<int, int, std::vector<bool>> MapSync{1055};  ///< land, furthest land, secured islands
inline constexpr StaticCall<> ClientCatchupComplete{1056};               ///< Only the client.
inline constexpr StaticCall<> ClientEndPrompt{1057};                     ///< Only the client.
inline constexpr StaticCall<> StartTime{1058};

// AudioManager
inline constexpr StaticCall<int, Vector3, int> AudioPlay{1060};  ///< Either peer: sync id, position, clip index

// ShopPlanner
inline constexpr StaticCall<int, Vector3, int> PlaceShop{1070};  ///< type, position, net id
inline constexpr StaticCall<int> DespawnShop{1072};              ///< type

// Holder
inline constexpr StaticCall<Vector3> PromoteSparkles{1092};  ///< Either peer.

// DebugTools
inline constexpr StaticCall<std::string, Vector3, int> DebugSpawn{1093};  ///< Either peer: template, position, net id
inline constexpr StaticCall<int> DebugTech{1094};                         ///< technology age

}  // namespace StaticCalls
