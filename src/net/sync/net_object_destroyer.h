#pragma once

#include "net/rpcable.h"

/// Destroys the object's counterpart on the client when the host destroys it.
class NetObjectDestroyer : public Component, public IRPCable {
 public:
  void OnDestroy() override { _onDestroy.Send(); }

 private:
  void RecvDestroy() { Destroy(object()); }

  HostCall<> _onDestroy{this, &NetObjectDestroyer::RecvDestroy};
};
