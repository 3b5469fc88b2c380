#pragma once

#include "engine/engine.h"

class GpuTexture;

/// A TrueType font, measured and drawn in whole pixels without smoothing. Measuring needs no window.
class Font : public Asset {
 public:
  /// A character's picture: where it lies relative to the pen on the baseline, in pixels, and in its atlas page.
  struct Glyph {
    Rect area;
    Rect uv;
    const GpuTexture* page = nullptr;  ///< Null for a blank.
  };

  Font();
  ~Font() override;
  void OnLoaded() override;

  // In pixels, at a font size in pixels; size 0 stands for `nativeSize`.
  float Advance(char32_t character, int size);
  float LineHeight(int size);
  /// Whether the font has a picture of its own for the character, rather than the one it shows for those it lacks.
  bool Draws(char32_t character) const;
  float Ascent(int size);

  /// Needs an open window.
  const Glyph& GetGlyph(char32_t character, int size);

  int nativeSize = 10;  ///< A pixel font is crisp at whole multiples of this.

 private:
  struct Face;
  struct Character {
    float advance = 0.f;
    std::optional<Glyph> glyph;
  };

  Character& Measure(char32_t character, int size);
  void SelectSize(int size);
  void Rasterise(char32_t character, int size);

  std::unique_ptr<Face> _face;
  std::unordered_map<uint64_t, Character> _characters;
};

/// The characters of a UTF-8 text; a byte that is not valid becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
