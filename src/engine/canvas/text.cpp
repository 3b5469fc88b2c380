#include "engine/canvas/text.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/utf8.h"
#include "engine/render/draw.h"
#include "engine/render/font.h"

ENUM_NAMES(Text::Align, Left, Center, Right);
ENUM_NAMES(Text::VerticalAlign, Top, Middle, Bottom);

REFLECT(Text, Graphic) {
  FIELD(text);
  FIELD(font);
  FIELD(fontSize);
  FIELD(align);
  FIELD(verticalAlign);
  FIELD(wrap);
  FIELD(richText);
  FIELD(fitHeight);
  FIELD(margin);
  FIELD(shadowColor);
  FIELD(shadowOffset);
}

namespace {

struct Style {
  std::optional<Color> color;
  bool bold = false;
};

/// False for anything in angle brackets that is not one of ours.
bool ApplyTag(std::string_view tag, Style& style) {
  constexpr std::string_view colorTag = "color=";
  if (tag == "b" || tag == "/b") {
    style.bold = tag == "b";
  } else if (tag == "/color") {
    style.color.reset();
  } else if (tag.starts_with(colorTag)) {
    style.color = Color::FromHex(tag.substr(colorTag.size()));
  } else {
    return false;
  }
  return true;
}

/// 0, a half or 1, for the three values of either alignment.
template <class Alignment>
float ShareBefore(Alignment alignment) {
  return static_cast<float>(ToBits(alignment)) / 2.f;
}

}  // namespace

float Text::Line::width() const {
  float sum = 0.f;
  for (const Glyph& glyph : glyphs) sum += glyph.advance;
  return sum;
}

std::vector<Text::Glyph> Text::ParseGlyphs() const {
  std::vector<Glyph> glyphs;
  Style style;
  const std::u32string characters = Utf8::Decode(text);
  for (size_t i = 0; i < characters.size(); ++i) {
    const size_t tagEnd = richText && characters[i] == '<' ? characters.find('>', i) : std::u32string::npos;
    if (tagEnd != std::u32string::npos && ApplyTag(Utf8::Encode(characters.substr(i + 1, tagEnd - i - 1)), style)) {
      i = tagEnd;
      continue;
    }
    const float advance = font->Advance(characters[i], fontSize) + (style.bold ? 1.f : 0.f);
    glyphs.push_back({characters[i], advance, style.color, style.bold});
  }
  return glyphs;
}

const std::vector<Text::Line>& Text::LinesIn(const Rect& area) {
  const float width = wrap ? area.width - 2.f * margin : Mathf::Infinity;
  Source source{text, font, fontSize, width};
  if (source == _source) return _lines;
  _source = std::move(source);

  _lines.assign(1, {});
  for (const Glyph& glyph : ParseGlyphs()) {
    if (glyph.character == '\n') {
      _lines.emplace_back();
      continue;
    }
    std::vector<Glyph>& line = _lines.back().glyphs;
    line.push_back(glyph);
    if (line.size() == 1 || _lines.back().width() <= width) continue;
    // The last word moves down, or the last letter of a word that fills the whole line.
    const auto blank = std::ranges::find(line.rbegin(), line.rend(), U' ', &Glyph::character);
    const bool hasBlank = blank != line.rend();
    const auto moved = hasBlank ? blank.base() : line.end() - 1;
    Line next{{moved, line.end()}};
    line.erase(hasBlank ? moved - 1 : moved, line.end());
    _lines.push_back(std::move(next));
  }
  return _lines;
}

Vector2 Text::preferredSize() {
  if (!font) return Vector2(0.f);
  Vector2 size(0.f);
  for (const Line& line : LinesIn(CanvasSpace::Of(*object()).rect)) {
    size = {std::max(size.x, line.width()), size.y + font->LineHeight(fontSize)};
  }
  return size;
}

void Text::Paint(const Rect& area, Color shown) {
  if (!font || text.empty()) return;
  if (shadowColor.a > 0.f) PaintLines(area, shadowColor.WithAlpha(shadowColor.a * shown.a), true);
  PaintLines(area, shown, false);
}

void Text::PaintLines(const Rect& area, Color shown, bool asShadow) {
  const std::vector<Line>& lines = LinesIn(area);
  const float lineHeight = font->LineHeight(fontSize);
  const float spareHeight = area.height - lineHeight * static_cast<float>(lines.size());
  float baseline = area.yMax() - spareHeight * ShareBefore(verticalAlign) - font->Ascent(fontSize);

  for (const Line& line : lines) {
    const float spareWidth = area.width - 2.f * margin - line.width();
    Vector2 pen = glm::floor(Vector2(area.x + margin + spareWidth * ShareBefore(align), baseline) + 0.5f);
    if (asShadow) pen += shadowOffset;
    for (const Glyph& glyph : line.glyphs) {
      const Color ink = glyph.color && !asShadow ? glyph.color->WithAlpha(glyph.color->a * shown.a) : shown;
      Draw::Glyph(font, fontSize, glyph.character, pen, 1.f, ink);
      if (glyph.bold) Draw::Glyph(font, fontSize, glyph.character, pen + Vector2(1.f, 0.f), 1.f, ink);
      pen.x += glyph.advance;
    }
    baseline -= lineHeight;
  }
}
