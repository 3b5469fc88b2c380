/*
 * Collects timed lines in one shared list; drawing leaves the list as it is, so a line shows again
 * until dropped as expired.
 */
#include "engine/render/debug_lines.h"

#include "engine/render/draw.h"
#include "engine/render/graphics.h"

namespace {

constexpr float Width = 0.02f;

struct Line {
  Vector2 from, to;
  Color color;
  float until;
};

std::vector<Line> lines;

}  // namespace

void DebugLines::Add(Vector2 from, Vector2 to, Color color, float seconds) {
  lines.push_back({from, to, color, Time::time() + seconds});
}

size_t DebugLines::count() { return lines.size(); }

void DebugLines::DrawAll() {
  if (!Graphics::isDrawing()) return;
  Draw::Reset(nullptr);
  for (const Line& line : lines) Draw::Line(line.from, line.to, Width, line.color);
}

void DebugLines::DropExpired() {
  // Equality counts as expired, so a line added for 0 seconds goes at the next call.
  std::erase_if(lines, [](const Line& line) { return line.until <= Time::time(); });
}
