#pragma once

/// A component whose behaviour depends on whether this peer has world authority. Most need only call FollowAuthority
/// when they are created. Leaving the list is automatic when the component is destroyed.
class IAuthorityReq {
 public:
  /// Unless overridden, the component is enabled exactly while this peer has authority.
  virtual void HandleAuthorityChange(bool newAuthorityState);

  /// Registers, and applies the present authority at once.
  void FollowAuthority();

  /// Asks to be told of later changes.
  void RegisterWithNetworkBoss();
  void DeregisterWithNetworkBoss();

 protected:
  virtual ~IAuthorityReq() = default;
};
