/*
 * Keeps a component in step with world authority, through registration with NetworkPostbox and a
 * handler that by default switches the component on or off.
 */
#include "net/authority_req.h"

#include "net/network_big_boss.h"
#include "net/network_postbox.h"

void IAuthorityReq::HandleAuthorityChange(bool newAuthorityState) {
  // The reference cast throws std::bad_cast if the implementing class is no Component.
  dynamic_cast<Component&>(*this).setEnabled(newAuthorityState);
}

void IAuthorityReq::FollowAuthority() {
  RegisterWithNetworkBoss();
  HandleAuthorityChange(NetworkBigBoss::HasWorldAuth());
}

void IAuthorityReq::RegisterWithNetworkBoss() { NetworkPostbox::AddAuthDependentObject(this); }

void IAuthorityReq::DeregisterWithNetworkBoss() { NetworkPostbox::RemoveAuthDependentObject(this); }
