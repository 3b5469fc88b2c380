/*
 * Sets up the router, joins a host and leaves the session again. To join, a target is registered
 * first; ConnectionProcess then starts the connection and waits until Client_OnConnected triggers
 * it or the time runs out. A refusal goes through ConnectionFailed instead, which shows the
 * reason, disconnects and ends the client's run. Methods that start a router operation for a
 * routine return a Wait for it to yield, and allow for the router finishing before that Wait
 * exists.
 */
#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "services/text/language.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/menu/menu.h"

REFLECT(NetworkBigBoss, Component) {
  FIELD(playerJoinedSound);
  FIELD(playerLeaveSound);
  FIELD(STEAM_OVERRIDE);
  FIELD(enableNetworking);
  FIELD(enabledModes);
  FIELD(logLevel);
}

namespace {

constexpr float kConnectSeconds = 20.f;
constexpr float kMessageSeconds = 4.f;
constexpr float kSettleSeconds = 2.f;
constexpr float kDisconnectSeconds = 3.f;

// What wakes a routine that waits for the router.
constexpr int triggerArg = 32383658;
// Each wait names its own number, so the end of a router change does not pass for the end of a
// disconnect.
constexpr int kRouterChangedArg = 125367657;

// To be called while the routine itself is running, since the router may run its callback outside
// it. The handle is tested before use, as there may be no routine.
ISkein<> CurrentRoutine() { return ISkein<>(Skein::current()); }

}  // namespace

void NetworkBigBoss::OnStart() {
  _connectionProcess = Skein::Create<&NetworkBigBoss::ConnectionProcess>(this);
  _connectionFailed = Skein::Create<&NetworkBigBoss::ConnectionFailed>(this);
  // ProximitySearch alone does not create a router. Without one _activeNetRouter stays null, and
  // the static questions answer as for a game played alone.
  if (!enableNetworking ||
      !HasAnyFlag(enabledModes, NetworkingSearchMode::PlatformInvite | NetworkingSearchMode::DirectConnect))
    return;
  _engineNetRouter = AddComponent<EngineNetRouter>();
  _engineNetRouter->Setup(this);
  _activeNetRouter = _engineNetRouter;
}

// ---- Routers

void NetworkBigBoss::ChangeToEngineNet(const Callback& callback) {
  if (IsEngineNetActive()) return;
  if (!_engineNetRouter) return callback();
  NetLog::Info("Switching to EngineNet...");
  // The callback is captured by copy because FinaliseRouter may run this after the caller's
  // reference has gone. The old router is wound up before the new one becomes active.
  const auto activate = [this, callback] {
    _activeNetRouter = _engineNetRouter;
    _activeNetRouter->PrepRouter(callback);
  };
  if (_activeNetRouter) {
    _activeNetRouter->FinaliseRouter(activate);
  } else {
    activate();
  }
}

Wait NetworkBigBoss::CallChangeToEngineNet(float timeout) {
  if (!_activeNetRouter) return Wait::None;
  if (IsEngineNetActive()) return Wait::PreMet;
  // Shared with the callback, which may still run after this method has returned or its wait has
  // timed out.
  const auto isDone = std::make_shared<bool>(false);
  ChangeToEngineNet([isDone, waiting = CurrentRoutine()] {
    *isDone = true;
    if (waiting) waiting->TryTrigger(kRouterChangedArg);
  });
  // If the callback has already run, its trigger came before there was a wait to wake, so the
  // condition is reported as met.
  return *isDone ? Wait::PreMet : Wait::Until().Triggered(kRouterChangedArg) | Wait::For().Seconds(timeout);
}

Wait NetworkBigBoss::CallChangeToPia(float) { return Wait::None; }

Wait NetworkBigBoss::SearchForProximityGame() { return Wait::None; }

// ---- Joining

void NetworkBigBoss::RegisterPendingConnection(std::string address) {
  _pendingConnectionType = NetworkingConnectType::ViaIP;
  _pendingConnectionIP = std::move(address);
}

void NetworkBigBoss::RegisterPendingConnection(int listIndex) {
  _pendingConnectionType = NetworkingConnectType::ViaListIndex;
  _pendingConnectionIndex = listIndex;
}

void NetworkBigBoss::RegisterPendingConnection() { _pendingConnectionType = NetworkingConnectType::ViaUndefined; }

void NetworkBigBoss::ConnectToIP(const std::string& address) {
  if (_engineNetRouter) _engineNetRouter->ConnectToIP(address, EngineNetRouter::port);
}

void NetworkBigBoss::BeginPendingConnection() {
  switch (_pendingConnectionType) {
    case NetworkingConnectType::ViaIP: return ConnectToIP(_pendingConnectionIP);
    case NetworkingConnectType::ViaListIndex: return ConnectToProximityGame(_pendingConnectionIndex);
    case NetworkingConnectType::ViaUndefined:  // the platform layer connects by itself
      if (_engineNetRouter) _engineNetRouter->ConnectionProd();
      return;
    case NetworkingConnectType::NONE: return;
  }
}

// The result starts as Failure and turns to Success only when the wait is ended by a trigger, so
// the early exit and the timeout both report failure. With nothing registered it ends before the
// curtain or the router is touched.
ROUTINE(NetworkBigBoss::ConnectionProcess).Slots("connResult");
Routine::Steps NetworkBigBoss::ConnectionProcess(Routine::Return<ConnectionResult>& connResult) {
  connResult = ConnectionResult{ConnResult::Failure};
  if (_pendingConnectionType == NetworkingConnectType::NONE) {
    NetLog::Error("Failed to connect - no pending connection registered");
    co_return;
  }
  // A host has to leave its own session before it can join another. The pause of 2 seconds gives
  // that disconnect time to finish, as no callback is passed to report it.
  if (IsEngineNetActive() && _activeNetRouter->IsHost()) {
    NetLog::Info("Disconnecting host before attempting to connect as client...");
    Disconnect();
    co_yield Wait::For().RealSeconds(kSettleSeconds);
    NetLog::Info("Complete!");
  }

  CurtainHandler::Inst()->SetCurtainModal("modalInitialConnecting");
  BeginPendingConnection();
  Log::Info("Waiting for connection success...");
  // Client_OnConnected triggers this routine only while the flag is up, so it is lowered as soon
  // as the wait ends, whichever way that happens.
  _awaitingConnectionTrigger = true;
  co_yield Wait::Until().Triggered() | Wait::For().RealSeconds(kConnectSeconds);
  _awaitingConnectionTrigger = false;
  // Tells the two ends of the wait apart: a trigger means connected, otherwise the 20 seconds have
  // run out.
  if (Routine::IsBeingTriggered()) {
    CurtainHandler::Inst()->SetCurtainModal("modalFoundAndConnecting");
    connResult = ConnectionResult{ConnResult::Success};
    co_return;
  }

  NetLog::Warning("Connection failed due to timeout");
  CurtainHandler::Inst()->SetCurtainModal("modalConnectionFailed");
  Disconnect();
  _activeNetRouter->HandleFailedConnection();
  co_yield Wait::For().RealSeconds(kMessageSeconds);
  CurtainHandler::Inst()->HideCurtainText();
}

const char* NetworkBigBoss::ErrorMessageToModal(int error) {
  switch (static_cast<NetworkMessageParams>(error)) {
    case NetworkMessageParams::LEAVE_NOW_WRONG_VERSION: return "modalClientVersionMissmatch";
    case NetworkMessageParams::LEAVE_NOW_HOST_OCCUPIED: return "modalRemoteSessionFull";
    // Any other code, including one this build does not know, gets the general message.
    default: return "modalConnectionFailed";
  }
}

void NetworkBigBoss::StartConnectionFailed(int reason, bool useDialog) {
  // A further refusal is ignored while an earlier one is still being shown, so the first reason
  // stays.
  if (!_connectionFailed->running()) _connectionFailed->Start(reason, useDialog);
}

// With a dialog the message stays until the dialog's routine ends; otherwise the curtain shows it
// for 4 seconds. Both ways then disconnect, waiting 3 seconds at most, let the router clean up and
// only then leave the run.
ROUTINE(NetworkBigBoss::ConnectionFailed).Slots("reason", "useDialog");
Routine::Steps NetworkBigBoss::ConnectionFailed(int reason, bool useDialog) {
  NetLog::Warning("Connection failed due to cancellation");
  if (useDialog) {
    const std::string text = Language::Get(ErrorMessageToModal(reason));
    Log::Info("Waiting on {0} Dialog", text);
    co_yield Menu::Inst()->showGenericDialog->Call(text);
  } else {
    CurtainHandler::Inst()->SetCurtainModal(ErrorMessageToModal(reason));
    co_yield Wait::For().RealSeconds(kMessageSeconds);
  }
  if (useDialog) Log::Info("Waiting On CallDisconnect");
  co_yield CallDisconnect(kDisconnectSeconds);
  if (useDialog) Log::Info("Calling HandleFailedConnection");
  _activeNetRouter->HandleFailedConnection();

  if (useDialog) {
    Log::Info("Hiding Menu");
    Menu::Inst()->Hide();
    Log::Info("Resuming Timescale 1");
    Time::setTimeScale(1.f);
  } else {
    co_yield Wait::For().RealSeconds(kSettleSeconds);
    CurtainHandler::Inst()->HideCurtainText();
  }
  LeaveRun();
}

void NetworkBigBoss::LeaveRun() {
  Log::Info("Attempting to Force Disconnect.");
  if (!ProgramDirector::IsClient()) return;  // it has given up by itself while the message was showing
  // A running game ends itself; without one, the program director is signalled directly.
  if (Managers::InstExists() && Managers::Inst()->game) {
    Managers::Inst()->game->ForceDisconnect();
  } else {
    Log::Info("Force disconnect. Program Director State: {0}", ProgramDirector::state());
    ProgramDirector::Signal(ProgramDirector::RunSignal::ForceDisconnect);
  }
  Log::Info("Finished Attempt to Force Disconnect");
}

// ---- Leaving

void NetworkBigBoss::Disconnect(const Callback& callback) {
  if (_activeNetRouter) _activeNetRouter->Disconnect(callback);
}

Wait NetworkBigBoss::CallDisconnect(float timeout) {
  if (!IsOnline()) return Wait::None;
  // The handle and the flag are set before Disconnect, because its callback may run at once. In
  // that case disconnDone is already true at the return and nothing is waited for; otherwise the
  // trigger or the timeout ends the wait.
  currRoutine = CurrentRoutine();
  disconnDone = false;
  Disconnect([this] {
    TriggerPostDisconnectNow();
    CurtainHandler::Inst()->HideCurtainModal();
  });
  return disconnDone ? Wait::PreMet : Wait::Until().Triggered(triggerArg) | Wait::For().Seconds(timeout);
}

void NetworkBigBoss::TriggerPostDisconnectNow() {
  disconnDone = true;
  // The handle is cleared before the trigger, so a second call wakes nobody, and a routine that
  // resumes here and calls CallDisconnect again does not have its new handle wiped.
  if (const ISkein<> waiting = std::exchange(currRoutine, {})) waiting->TryTrigger(triggerArg);
}
