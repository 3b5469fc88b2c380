/*
 * Keeps each split point on the world's list while it exists; on a client it destroys its object
 * instead of registering.
 */
#include "world/nature/forest_splitter.h"

#include "flow/program_director.h"
#include "world/world.h"

REFLECT(ForestSplitter, Component) {}

void ForestSplitter::OnCreate() {
  if (ProgramDirector::IsClient()) return Destroy(object());
  World::Current()->forestSplitters.push_back(this);
}

void ForestSplitter::OnDestroy() {
  if (const auto world = World::Current()) std::erase(world->forestSplitters, this);
}
