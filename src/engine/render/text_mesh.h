#pragma once

#include "engine/render/renderer.h"

class Font;

/// Lines of text in the world, centred on the object, one font pixel to an art pixel.
class TextMesh : public Renderer {
 public:
  Rect bounds() const override;
  void Draw() override;

  std::string text;
  Ref<Font> font;
  int fontSize = 0;  ///< 0: the font's own.
  Color color = Color::white;

 private:
  struct Line {
    std::u32string characters;
    float width = 0.f;
  };

  std::vector<Line> Lines() const;
};
