/*
 * Answers static questions about the session and forwards the host's messages through whichever
 * router is active. Without an instance or a router, the questions fall back to the answers for a
 * game played alone, and the messages are dropped.
 */
#include "net/network_big_boss.h"
#include "net/network_postbox.h"

#include "net/transport/net_router.h"

ENUM_NAMES(NetworkingSearchMode, PlatformInvite, ProximitySearch, DirectConnect);
ENUM_NAMES(NetworkingLogLevel, Silent, Critical, Error, Warning, Info);

bool NetLog::ShouldDisplay(NetworkingLogLevel level) {
  const Ref<NetworkBigBoss> boss = NetworkBigBoss::Instance();
  // With no instance the limit is Warning, so Info messages are dropped.
  return (boss ? boss->logLevel : NetworkingLogLevel::Warning) >= level;
}

// No router means no peer, so this game decides for itself.
bool NetworkBigBoss::HasWorldAuth() { return !router() || router()->HasWorldAuth(); }

bool NetworkBigBoss::IsOnline() { return router() && router()->IsOnline(); }

bool NetworkBigBoss::IsClientPresent() { return router() && router()->IsClientPresent(); }

bool NetworkBigBoss::HasClientCaughtUp() { return router() && router()->HasClientCaughtUp(); }

void NetworkBigBoss::EnterUnjoinableSegment() {
  if (_inst) _inst->joinAvailable = false;
}

void NetworkBigBoss::ExitUnjoinableSegment() {
  if (_inst) _inst->joinAvailable = true;
}

void NetworkBigBoss::SendWorldInfo() {
  if (router()) router()->SendWorldInfo();
}

void NetworkBigBoss::SendWorldSync() {
  // This check comes first so that a game without a router is not left with its time stopped.
  if (!router()) return;
  Time::setTimeScale(0.f);
  router()->SendWorldSync();
}

void NetworkBigBoss::NotifyLandChange() {
  if (router()) router()->NotifyLandChanged();
}

void NetworkBigBoss::NotifyEmblemChange() {
  if (router()) router()->SendEmblemChanged();
}

void NetworkBigBoss::OnUpdate() {
  while (!_queuedNetworkActions.empty()) {
    // The action leaves the queue before it runs, so a failing one is not run again. Whatever it
    // queues meanwhile is run by this same loop, before the held calls are delivered.
    const Callback action = std::move(_queuedNetworkActions.front());
    _queuedNetworkActions.pop_front();
    Guarded(this, action);
  }
  NetworkPostbox::DeliverHeldCalls();
}
