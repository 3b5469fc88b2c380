#include "ui/widgets/sparkles.h"

#include "engine/render/draw.h"

REFLECT(Sparkles, Graphic) {
  FIELD(count);
  FIELD(lifetime);
}

namespace {

/// Spreads successive numbers evenly over 0..1, so that drawing needs none of the game's random numbers.
float Scatter(float number) { return Mathf::Repeat(number * 0.618034f, 1.f); }

}  // namespace

void Sparkles::Paint(const Rect& area, Color shown) {
  for (int mote = 0; mote < count; ++mote) {
    const float lives = Time::realTime() / lifetime + static_cast<float>(mote) / static_cast<float>(count);
    const float age = Mathf::Repeat(lives, 1.f);
    const float across = Scatter(static_cast<float>(mote * mote) + std::floor(lives) * 7.f);
    const Vector2 place = glm::floor(area.min() + area.size() * Vector2(across, age));
    Draw::Rectangle({place.x, place.y, 1.f, 1.f}, shown.WithAlpha(shown.a * std::sin(age * Mathf::PI)));
  }
}
