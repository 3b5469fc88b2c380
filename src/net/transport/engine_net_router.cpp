/*
 * Carries the session's traffic for both roles. Outgoing calls are wrapped into coded messages for
 * the one remote peer. Incoming notices are drained in the frame loop and pass from Serve through
 * Receive to Dispatch, which picks the host's or the client's handler by role, while
 * DispatchCommon runs the calls that either role may take. Disconnect ends in GoOffline, which
 * clears the role and the client's half-received island, so code that needs the old role has to
 * read it first.
 */
#include "net/transport/engine_net_router.h"

#include "common/scene/build_info.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/transport/messages.h"
#include "ui/ingame/curtain_handler.h"

REFLECT(EngineNetRouter, Component) {}

using enum NetworkMessageCodes;

namespace {

// A peer that floods this one must not stop its frames.
constexpr int kMaxNoticesPerFrame = 10000;

// The router is looked up anew each time, so nothing is served while there is none.
const FrameSystem serveRouter(FramePhase::Transport, [] {
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) router->Serve();
});

}  // namespace

void EngineNetRouter::PrepRouter(const Callback& callback) {
  if (callback) callback();
}

// ---- Leaving

void EngineNetRouter::Disconnect(const Callback& callback) {
  Log::Info("Handling disconnect as {0}", IsClient() ? "Client" : IsHost() ? "Host" : "Unknown");
  if (IsHost()) {
    // Has to be asked before GoOffline, since IsClientPresent answers false once the role is no
    // longer Host.
    const bool hadClient = IsClientPresent();
    if (hadClient) OnServerDisconnect(targetConn);
    GoOffline();
    // Without a client there is no connection to hand to OnServerDisconnect, so the boss is told
    // directly.
    if (!hadClient) _boss->Server_OnClientDisconnected();
  } else {
    const bool wasClient = IsClient();
    OnClientDisconnect();
    if (wasClient) {
      Log::Info("Stopping Client");
      Log::Info("Closing Lobby");
    }
  }
  if (callback) callback();
  Log::Info("Setting Remote User Panel State");
}

void EngineNetRouter::ForceImmediateDisconnect() {
  // On a client both conditions are false, so the call does nothing there.
  if (IsClientPresent()) Send(LEAVE_NOW, Serialize(IntMessage{ToBits(NetworkMessageParams::LEAVE_NOW_HOST_BUSY)}));
  if (IsHost()) Disconnect();
}

void EngineNetRouter::PostCustomDisconnectHandler() {
  // Read before OnClientDisconnect, whose GoOffline resets the role. Read later, it would be false
  // for a client too, which would then also be forced into the loading state.
  const bool wasClient = IsClient();
  OnClientDisconnect();
  CurtainHandler::Inst()->HideCurtainText();
  if (!wasClient) ProgramDirector::HorribleStateInjection(ProgramDirector::State::LoadingGlobalSaveData);
}

void EngineNetRouter::GoOffline() {
  ForgetClient();
  _transport.Stop();
  _role = Role::Offline;
  recWorldSync.reset();
  client_hasCaughtUp = false;
}

// ---- Sending

void EngineNetRouter::Send(NetworkMessageCodes code, ByteView body) { _transport.Send(targetConn, ToBits(code), body); }

void EngineNetRouter::SendClientHandshake() {
  Send(INITIAL_CONNECT_CLIENT_HANDSHAKE, Serialize(ClientInfoMessage{BuildInfo::revision}));
}

void EngineNetRouter::StaticCRPC(int rpcCode) { Send(STATIC_ROOT_RPC, Serialize(StaticRPCMessage{rpcCode})); }

// Sends the same body as DynamicCRPC. The code alone tells the peer which of the postbox's two
// lookups to use.
void EngineNetRouter::SemiStaticCRPC(int objectID, int functionID) {
  Send(WORLD_SEMISTATIC_CRPC, Serialize(CRPCMessage{objectID, functionID}));
}

void EngineNetRouter::DynamicCRPC(int objectID, int functionID) {
  Send(WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{objectID, functionID}));
}

void EngineNetRouter::SendPoolSpawn(const PoolSpawn& info) { Send(WORLD_POOL_SPAWN, Serialize(info)); }

void EngineNetRouter::SendPoolDespawn(const PoolDespawn& info) { Send(WORLD_POOL_DESPAWN, Serialize(info)); }

void EngineNetRouter::SendPlayerData(const PlayerModel& model) {
  Send(INITIAL_CONNECT_PLAYER_MODEL, Serialize(PlayerModelMessage{model}));
}

// ---- Receiving

void EngineNetRouter::Serve() {
  for (int handled = 0; handled < kMaxNoticesPerFrame; ++handled) {
    const std::optional<Transport::Notice> notice = _transport.Poll();
    if (!notice) break;
    Guarded(this, [&] { Receive(*notice); });
  }
  // Comes after the loop, so that an answer handled in this frame counts before the client's
  // deadline is looked at.
  DropClientIfStalled();
}

void EngineNetRouter::Receive(const Transport::Notice& notice) {
  switch (notice.kind) {
    case Transport::Notice::Kind::Connected:
      return IsHost() ? OnServerConnect(notice.connection) : OnClientConnect(notice.connection);
    case Transport::Notice::Kind::Disconnected:
      // An attempt that never connected is left to the time-out of the routine that made it.
      if (notice.connection == Connection::None) return;
      return IsHost() ? OnServerDisconnect(notice.connection) : OnClientDisconnect();
    case Transport::Notice::Kind::Message:
      // A message from any connection but the one remote peer is ignored.
      if (notice.connection == targetConn) Dispatch(NetworkMessageCodes(notice.messageId), notice.body);
  }
}

void EngineNetRouter::Dispatch(NetworkMessageCodes code, ByteView body) {
  // Only BadMessage ends here: that one message is logged and dropped, and the connection stays
  // up. Other exceptions travel on to the Guarded call in Serve.
  try {
    if (IsHost()) {
      DispatchOnHost(code, body);
    } else {
      DispatchOnClient(code, body);
    }
  } catch (const BadMessage& error) {
    NetLog::Error("Dropped message {0}: {1}", ToBits(code), error);
  }
}

// True means that the call has been run. With false the body is still unread, and the caller's own
// switch decides.
bool EngineNetRouter::DispatchCommon(NetworkMessageCodes code, ByteView body) {
  switch (code) {
    case STATIC_ROOT_RPC: NetworkPostbox::RecvCRPCStatic(Deserialize<StaticRPCMessage>(body).rpcCode); return true;
    case WORLD_SEMISTATIC_CRPC: {
      const auto call = Deserialize<CRPCMessage>(body);
      NetworkPostbox::RecvCRPCSemiStatic(call.targetObjectID, call.targetFunctionID);
      return true;
    }
    case WORLD_DYNAMIC_CRPC: {
      const auto call = Deserialize<CRPCMessage>(body);
      NetworkPostbox::RecvCRPCDynamic(call.targetObjectID, call.targetFunctionID);
      return true;
    }
    case WORLD_POOL_SPAWN: _boss->HandleRecvPoolSpawn(Deserialize<PoolSpawnMessage>(body)); return true;
    case WORLD_POOL_DESPAWN: _boss->HandleRecvPoolDespawn(Deserialize<PoolDespawnMessage>(body)); return true;
    default: return false;
  }
}
