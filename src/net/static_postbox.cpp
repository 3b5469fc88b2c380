/*
 * Keeps one handler for each static call code and decides which peer may send it. One rule serves
 * both directions: CanSend asks it about this peer, and CallStaticRPCLocally asks it about the
 * other one before it runs what has arrived. Handlers read their arguments from ByteBuffer, and a
 * BadMessage thrown on the way ends only that call.
 */
#include "net/static_postbox.h"

#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "net/transport/net_router.h"

namespace {

struct Handler {
  Ref<Object> owner;
  StaticPostbox::StaticRPC callback;
};

std::unordered_map<int, Handler> StaticRPCLookup;

bool OnlyClientSends(int code) {
  return code == StaticCalls::ClientCatchupComplete.code || code == StaticCalls::ClientEndPrompt.code;
}

// A debug spawn has a handler only on a host that has the debug overlay.
bool EitherSends(int code) {
  return code == StaticCalls::AudioPlay.code || code == StaticCalls::PlaceRift.code ||
         code == StaticCalls::PromoteSparkles.code || code == StaticCalls::DebugSpawn.code;
}

// For a one-sided code the two flags must differ: LandChange gives false != isHost, which passes
// for the host, and ClientEndPrompt gives true != isHost, which passes for a client.
bool MaySend(int code, bool isHost) { return EitherSends(code) || OnlyClientSends(code) != isHost; }

}  // namespace

void StaticPostbox::RegisterStaticRPC(int rpcCode, Ref<Object> owner, StaticRPC callback) {
  StaticRPCLookup[rpcCode] = {owner, std::move(callback)};
}

void StaticPostbox::DeregisterStaticRPC(int rpcCode) { StaticRPCLookup.erase(rpcCode); }

bool StaticPostbox::CheckRPCRegistered(int rpcCode) {
  const auto handler = StaticRPCLookup.find(rpcCode);
  // An entry whose owner has been destroyed stays in the map but counts as unregistered.
  return handler != StaticRPCLookup.end() && handler->second.owner;
}

bool StaticPostbox::CanSend(int rpcCode) {
  const bool isHost = NetworkBigBoss::HasWorldAuth();
  return (!isHost || NetworkBigBoss::IsClientPresent()) && MaySend(rpcCode, isHost);
}

void StaticPostbox::CallStaticRPCRemotely(int rpcCode) {
  if (CanSend(rpcCode)) NetworkBigBoss::Instance()->activeNetRouter()->StaticCRPC(rpcCode);
}

void StaticPostbox::CallStaticRPCLocally(int rpcCode) {
  if (!MaySend(rpcCode, !NetworkBigBoss::HasWorldAuth())) {
    // A client's camera request is harmless, and not worth a warning.
    if (rpcCode == StaticCalls::CameraTargetOverride.code) return;
    return NetLog::Warning("Dropped static call {0}: that peer may not send it", rpcCode);
  }
  if (!CheckRPCRegistered(rpcCode)) {
    return Log::Error("Received a static rpc call on code '{0}', but no static rpc was registered on that code!",
                      rpcCode);
  }
  // This is a copy, so a handler may replace or deregister its own code without destroying the
  // callback that is running.
  const Handler handler = StaticRPCLookup[rpcCode];
  Guarded(handler.owner.get(), [&] {
    try {
      handler.callback();
    } catch (const BadMessage& error) {
      Log::Error("Dropped static call {0}: {1}", rpcCode, error);
    }
  });
}
