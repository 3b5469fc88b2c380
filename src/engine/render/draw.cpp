/*
 * Turns rectangles, lines, sprites and glyphs into quads, places their corners with the current
 * transform and hands them to Batch with the current material. Every shape ends in Quad, and what
 * it writes waits in the batch until something flushes it. The pen is shared state that stays as
 * it was last set, so SetMaterial or Reset has to run before the first shape.
 */
#include "engine/render/draw.h"

#include "engine/render/font.h"
#include "engine/render/gpu/batch.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace {

struct Pen {
  Ref<Material> material;
  Vector2 origin{0.f}, axisX{1.f, 0.f}, axisY{0.f, 1.f};
  float z = 0.f;
  bool isClipping = false;
} current;

void TexturedRect(const Rect& area, const Rect& uv, const GpuTexture* texture, Color32 color) {
  Draw::Quad({{{area.min(), uv.min(), color},
               {{area.xMax(), area.y}, {uv.xMax(), uv.y}, color},
               {area.max(), uv.max(), color},
               {{area.x, area.yMax()}, {uv.x, uv.yMax()}, color}}},
             texture);
}

}  // namespace

void Draw::SetMaterial(Ref<Material> material) {
  static Ref<Material> unlit;
  if (!material && !unlit) unlit = Content::Load<Material>("Materials/Unlit");
  current.material = material ? material : unlit;
}

void Draw::SetTransform(Vector2 origin, Vector2 axisX, Vector2 axisY, float z) {
  current.origin = origin;
  current.axisX = axisX;
  current.axisY = axisY;
  current.z = z;
}

void Draw::SetTransform(const WorldTransform& transform) {
  SetTransform(transform.position, transform.xAxis, transform.yAxis, transform.position.z);
}

void Draw::SetClip(std::optional<Rect> area) {
  // Graphics::SetClip flushes the batch, so removing a clip that was not set is skipped. Without
  // this the Reset before each renderer would end the batch, and renderers could not share a draw
  // call.
  if (area || current.isClipping) Graphics::SetClip(area);
  current.isClipping = area.has_value();
}

void Draw::Reset(Ref<Material> material) {
  SetClip(std::nullopt);
  SetTransform({0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f});
  SetMaterial(material);
}

void Draw::Quad(const std::array<Corner, 4>& corners, const GpuTexture* texture) {
  const Material& material = *current.material;
  Vertex* vertex = Batch::AddQuad(material, texture).data();
  for (const Corner& corner : corners) {
    // With the origin (10, 5) and unit axes, the corner (2, 1) lands at (12, 6). Since the
    // vertices already hold the result, quads under different transforms can share a batch.
    const Vector2 place = current.origin + current.axisX * corner.position.x + current.axisY * corner.position.y;
    *vertex++ = {{place, current.z}, corner.uv, corner.uv2, corner.color, material.spriteValues()};
  }
}

void Draw::Rectangle(const Rect& area, Color color) { TexturedRect(area, {0.f, 0.f, 1.f, 1.f}, nullptr, color); }

void Draw::Line(Vector2 from, Vector2 to, float width, Color color) {
  const Vector2 along = Mathf::Normalized(to - from);
  // From (0, 0) to (10, 0) at width 2, `side` is (0, 1) and the quad spans y from -1 to 1.
  const Vector2 side = Vector2(-along.y, along.x) * (width / 2.f);
  Quad({{{from - side, {}, color}, {to - side, {}, color}, {to + side, {}, color}, {from + side, {}, color}}});
}

void Draw::Sprite(Ref<::Sprite> sprite, const Rect& area, Color color, const Rect& part) {
  if (!sprite) return Rectangle(area, color);
  const ::Sprite::Packed& packed = sprite->packed();
  // `part` is relative to the sprite, whose own uv covers just a piece of the page: with uv.x from
  // 0.25 to 0.5, a part from 0 to 0.5 becomes 0.25 to 0.375.
  const Rect uv =
      Rect::MinMax(packed.uv.min() + part.min() * packed.uv.size(), packed.uv.min() + part.max() * packed.uv.size());
  TexturedRect(area, uv, packed.page, color);
}

void Draw::Sliced(Ref<::Sprite> sprite, const Rect& area, Color color, float unitsPerPixel) {
  if (!sprite) return Rectangle(area, color);
  const Vector4 border = sprite->border();
  const Vector2 low(border.x, border.y), high(border.z, border.w);
  // An area too small for both borders squeezes them.
  const Vector2 scale = glm::min(Vector2(unitsPerPixel), area.size() / glm::max(low + high, Vector2(1.f)));
  // Borders of 4 and 4 pixels at one unit per pixel in an area 6 wide get the scale 6 / 8, so each
  // takes 3 units and the middle column is empty. Each axis is squeezed by itself.
  const Vector2 cuts[] = {area.min(), area.min() + low * scale, area.max() - high * scale, area.max()};
  const Vector2 parts[] = {Vector2(0.f), low / sprite->pixelSize(), 1.f - high / sprite->pixelSize(), Vector2(1.f)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const auto cell = [&](const Vector2* edges) {
        return Rect::MinMax({edges[column].x, edges[row].y}, {edges[column + 1].x, edges[row + 1].y});
      };
      if (cell(cuts).width > 0.f && cell(cuts).height > 0.f) Sprite(sprite, cell(cuts), color, cell(parts));
    }
  }
}

void Draw::Glyph(Ref<Font> font, int size, char32_t character, Vector2 pen, float unitsPerPixel, Color color) {
  const Font::Glyph& glyph = font->GetGlyph(character, size);
  // A blank, such as a space, has no page; drawn anyway, it would take the material's texture.
  if (!glyph.page) return;
  const Rect area = Rect::MinMax(pen + glyph.area.min() * unitsPerPixel, pen + glyph.area.max() * unitsPerPixel);
  TexturedRect(area, glyph.uv, glyph.page, color);
}
