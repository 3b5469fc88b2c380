#pragma once

#include "engine/engine.h"

class Font;
class GpuTexture;
class Material;
class Sprite;

/// Immediate drawing into the current target, for use inside Renderer::Draw and RenderLoop::OnDrawOverlay.
/// Each of those starts with no transform, no clip and its own material (an overlay: Materials/Unlit).
namespace Draw {

/// None stands for Materials/Unlit.
void SetMaterial(Ref<Material> material);
/// Where the point (0, 0) and the two unit vectors of what follows land. The z only feeds light and haze.
void SetTransform(Vector2 origin, Vector2 axisX, Vector2 axisY, float z = 0.f);
void SetTransform(const WorldTransform& transform);
/// Hides what lies outside the area, which ignores the transform: world units, or pixels in an overlay.
void SetClip(std::optional<Rect> area);
void Reset(Ref<Material> material);

void Rectangle(const Rect& area, Color color);
void Line(Vector2 from, Vector2 to, float width, Color color);
/// Stretches `part` of the sprite, in fractions of its size, over the area. No sprite draws a plain rectangle.
void Sprite(Ref<::Sprite> sprite, const Rect& area, Color color, const Rect& part = {0.f, 0.f, 1.f, 1.f});
/// Stretches only what lies inside the sprite's border.
void Sliced(Ref<::Sprite> sprite, const Rect& area, Color color, float unitsPerPixel);
/// `pen` is on the baseline.
void Glyph(Ref<Font> font, int size, char32_t character, Vector2 pen, float unitsPerPixel, Color color);

struct Corner {
  Vector2 position;
  Vector2 uv{0.f};
  Color32 color = Color::white;
  Vector2 uv2{0.f};
};
/// Any four corners, in order round the edge; repeat one for a triangle. No texture: the material's, or white.
void Quad(const std::array<Corner, 4>& corners, const GpuTexture* texture = nullptr);

}  // namespace Draw
