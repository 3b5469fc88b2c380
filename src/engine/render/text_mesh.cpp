/*
 * Lays text out in font pixels and turns them into units last. Bounds and drawing start from the
 * same split into lines, so the text stays centred in its bounds to within a pixel.
 */
#include "engine/render/text_mesh.h"

#include "engine/render/draw.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"

REFLECT(TextMesh, Renderer) {
  FIELD(text);
  FIELD(font);
  FIELD(fontSize);
  FIELD(color);
}

namespace {

constexpr float UnitsPerPixel = 1.f / Sprite::PixelsPerUnit;

}  // namespace

std::vector<TextMesh::Line> TextMesh::Lines() const {
  // Starts with one line, so that even empty text gives `bounds` a line to take the widest of.
  std::vector<Line> lines(1);
  for (const char32_t character : DecodeUtf8(text)) {
    if (character == U'\n') {
      lines.emplace_back();
      continue;
    }
    lines.back().characters += character;
    lines.back().width += font->Advance(character, fontSize);
  }
  return lines;
}

Rect TextMesh::bounds() const {
  if (!font) return ToWorld({});
  const std::vector<Line> lines = Lines();
  const Vector2 size(std::ranges::max(lines, {}, &Line::width).width, float(lines.size()) * font->LineHeight(fontSize));
  return ToWorld(Rect::MinMax(size * (-UnitsPerPixel / 2.f), size * (UnitsPerPixel / 2.f)));
}

void TextMesh::Draw() {
  if (!font) return;
  const std::vector<Line> lines = Lines();
  Draw::SetTransform(_host->worldTransform());
  // The half height is floored so that an odd one does not put glyphs on half a pixel. Two lines
  // of 10 with an ascent of 8 have their baselines at 2 and -8.
  Vector2 pen(0.f, std::floor(float(lines.size()) * font->LineHeight(fontSize) / 2.f) - font->Ascent(fontSize));
  for (const Line& line : lines) {
    pen.x = std::floor(-line.width / 2.f);
    for (const char32_t character : line.characters) {
      Draw::Glyph(font, fontSize, character, pen * UnitsPerPixel, UnitsPerPixel, color);
      pen.x += font->Advance(character, fontSize);
    }
    pen.y -= font->LineHeight(fontSize);
  }
}
