/*
 * Measures characters with FreeType and, when one is first drawn, copies its picture into the
 * atlas. Both results are kept per character and size, so FreeType is asked again only for what is
 * new. The one FreeType face holds a single selected size and a single loaded glyph, so each read
 * of it has to follow its own SelectSize or Rasterise. Only GetGlyph touches the graphics card.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <utf8proc.h>

#include "engine/render/gpu/atlas.h"
#include "engine/render/gpu/gpu_texture.h"

REFLECT(Font, Asset) { FIELD(nativeSize); }

namespace {

const Content::FileType fonts(".ttf", "Font");

// FreeType counts in 64ths of a pixel: 640 is 10 pixels.
float ToPixels(FT_Pos fixedPoint) { return Mathf::Round(float(fixedPoint) / 64.f); }

Bitmap ToBitmap(const FT_Bitmap& bits) {
  Bitmap picture(int(bits.width), int(bits.rows));
  for (int y = 0; y < picture.height(); ++y) {
    // FreeType's rows run from the top down and the bitmap's from the bottom up, so they are read
    // in reverse.
    const unsigned char* row = bits.buffer + static_cast<ptrdiff_t>(picture.height() - 1 - y) * bits.pitch;
    for (int x = 0; x < picture.width(); ++x) {
      // One bit for each pixel, the highest bit leftmost: x = 10 is tested in byte 1 with 0x20.
      if (row[x / 8] & (0x80 >> x % 8)) picture.at(x, y) = Color::white;
    }
  }
  return picture;
}

}  // namespace

struct Font::Face {
  // This frees the face as well, also when OnLoaded throws halfway.
  ~Face() { FT_Done_FreeType(library); }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int size = 0;
};

Font::Font() = default;
Font::~Font() = default;

void Font::OnLoaded() {
  auto face = std::make_unique<Face>();
  const std::string file = Content::FileOf(resourcePath(), ".ttf");
  if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) {
    throw std::runtime_error(Format("Cannot read the font {0}", resourcePath()));
  }
  _face = std::move(face);
}

void Font::SelectSize(int size) {
  if (!_face) throw TracedError(Format("The font {0} did not load", name()));
  if (size <= 0) size = nativeSize;
  if (std::exchange(_face->size, size) != size) FT_Set_Pixel_Sizes(_face->face, 0, size);
}

void Font::Rasterise(char32_t character, int size) {
  SelectSize(size);
  if (FT_Load_Char(_face->face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0) {
    throw TracedError(Format("The font {0} cannot draw U+{1:X4}", name(), uint32_t(character)));
  }
}

Font::Character& Font::Measure(char32_t character, int size) {
  // Size and character share one key, the size in the upper 32 bits. Later insertions do not move
  // an entry, so the references given out stay valid.
  const auto [entry, isNew] = _characters.try_emplace(uint64_t(size) << 32 | character);
  if (isNew) {
    Rasterise(character, size);
    entry->second.advance = ToPixels(_face->face->glyph->advance.x);
  }
  return entry->second;
}

float Font::Advance(char32_t character, int size) { return Measure(character, size).advance; }

bool Font::Draws(char32_t character) const { return FT_Get_Char_Index(_face->face, character) != 0; }

float Font::LineHeight(int size) {
  SelectSize(size);
  return ToPixels(_face->face->size->metrics.height);
}

float Font::Ascent(int size) {
  SelectSize(size);
  return ToPixels(_face->face->size->metrics.ascender);
}

const Font::Glyph& Font::GetGlyph(char32_t character, int size) {
  std::optional<Glyph>& glyph = Measure(character, size).glyph;
  if (glyph) return *glyph;

  // Measure may have answered from the map, leaving another character in the face's glyph slot.
  Rasterise(character, size);
  const FT_GlyphSlot slot = _face->face->glyph;
  // Blanks are remembered too, with a null page, so they are not rasterised each time.
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return glyph.emplace(Glyph{});

  const Atlas::Place place = Atlas::Add(ToBitmap(slot->bitmap));
  const Vector2 extent(slot->bitmap.width, slot->bitmap.rows);
  // FreeType gives the top edge above the baseline: a top of 7 with 9 rows puts the bottom at -2,
  // below the baseline.
  const Vector2 corner(slot->bitmap_left, float(slot->bitmap_top) - extent.y);
  const Vector2 inPage(place.x, place.y);
  const Vector2 pageSize(place.page->width(), place.page->height());
  glyph = {Rect::MinMax(corner, corner + extent), Rect::MinMax(inPage / pageSize, (inPage + extent) / pageSize),
           place.page};
  return *glyph;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    utf8proc_int32_t character = 0;
    const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                         utf8proc_ssize_t(text.size()), &character);
    characters += length > 0 ? char32_t(character) : U'\uFFFD';
    // After an invalid sequence just one byte is skipped, so a valid character right behind it is
    // still read; this also keeps the loop moving.
    text.remove_prefix(length > 0 ? length : 1);
  }
  return characters;
}
