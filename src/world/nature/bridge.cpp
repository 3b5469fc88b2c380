/*
 * Registers each bridge with the world on creation and takes it out on destruction, unless the
 * world has already gone.
 */
#include "world/nature/bridge.h"

#include "engine/render/sprite.h"
#include "world/world.h"

REFLECT(Bridge, Component) {
  FIELD(slopes);
  FIELD(woodenBridge);
  FIELD(width);
}

void Bridge::OnCreate() { World::Current()->RegisterBridge(this); }

void Bridge::OnDestroy() {
  if (const auto world = World::Current()) world->DeregisterBridge(this);
}
