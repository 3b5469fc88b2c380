#pragma once

#include "engine/engine.h"

/// Lines over the world, for finding faults.
namespace DebugLines {

/// It shows for `seconds` of game time, and at least for one frame.
void Add(Vector2 from, Vector2 to, Color color = Color::white, float seconds = 0.f);
size_t count();

/// Into the current target and view.
void DrawAll();
void DropExpired();

}  // namespace DebugLines
