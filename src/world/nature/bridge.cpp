#include "world/nature/bridge.h"

#include "world/world.h"

REFLECT(Bridge, Component) { FIELD(width); }

void Bridge::OnCreate() { World::Current()->RegisterBridge(this); }

void Bridge::OnDestroy() {
  if (const auto world = World::Current()) world->DeregisterBridge(this);
}
