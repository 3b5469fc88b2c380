#pragma once

#include "engine/canvas/graphic.h"

class Font;

/// A label on a canvas. It understands the tags <b> and <color=#rrggbbaa>.
class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  std::string text;
  Ref<Font> font;
  int fontSize = 10;
  Align align = Align::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  /// Breaks lines between words at the rectangle's width.
  bool wrap = true;
  /// Off shows tags as they are written, as it must for what the player types.
  bool richText = true;
  /// In a stack, it takes the height that its lines need.
  bool fitHeight = false;
  /// Kept free at the left and right.
  float margin = 0.f;
  Color shadowColor = Color::clear;
  Vector2 shadowOffset{0.f, -1.f};

  /// The size of the lines as they are broken in the present rectangle.
  Vector2 preferredSize();

  void Paint(const Rect& area, Color shown) override;

 private:
  struct Glyph {
    char32_t character = 0;
    float advance = 0.f;
    std::optional<Color> color;
    bool bold = false;
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width() const;
  };
  /// What the lines were made from.
  struct Source {
    std::string text;
    Ref<Font> font;
    int size = 0;
    float width = 0.f;
    bool operator==(const Source&) const = default;
  };

  std::vector<Glyph> ParseGlyphs() const;
  const std::vector<Line>& LinesIn(const Rect& area);
  void PaintLines(const Rect& area, Color shown, bool asShadow);

  Source _source;
  std::vector<Line> _lines;
};
