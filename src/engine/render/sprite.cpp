/*
 * Cuts a picture into named rows of frames and puts them into atlas pages once they are first
 * drawn. Loading reads only the picture's size, checks the strips against it and makes one sprite
 * per cell. The pixels are decoded when a frame is asked for its packed place, and the whole sheet
 * is then packed at once. Folder redirects raise a shared counter, by which a sprite notices that
 * it must look for its counterpart again.
 */
#include "engine/render/sprite.h"

#include <charconv>

#include "engine/render/gpu/atlas.h"
#include "engine/render/gpu/gpu_texture.h"

REFLECT(Sprite, Texture) {}

REFLECT(SpriteSheet, Asset) {
  FIELD(cell);
  FIELD(pivot);
  FIELD(border);
  FIELD(strips);
  FIELD(repeat);
}

namespace {

const Content::FileType pictures(".png", "SpriteSheet");

SpriteSheet::FolderMap redirectedFolders;

Rect Scaled(const PixelRect& area, Vector2 offset, Vector2 scale) {
  const Vector2 corner = (Vector2(area.x, area.y) + offset) * scale;
  return {corner.x, corner.y, float(area.width) * scale.x, float(area.height) * scale.y};
}

// The shader's test of a key colour, in bytes: pure magenta, cyan or green of a brightness of a tenth or more.
bool HoldsKeyColors(const Bitmap& frame) {
  constexpr int Faintest = 26;  // the first byte of 0.1 or more
  return std::ranges::any_of(std::span(frame.data(), size_t(frame.width()) * frame.height()), [](Color32 pixel) {
    const bool key =
        (pixel.g == 0 && pixel.r == pixel.b) || (pixel.r == 0 && pixel.g == pixel.b) || (pixel.r == 0 && pixel.b == 0);
    // Black passes the test above, with all its channels at 0, and is dropped here by its
    // brightness. Blue need not be looked at, as in a key colour it equals red or green or is 0.
    return pixel.a > 0 && key && std::max(pixel.r, pixel.g) >= Faintest;
  });
}

constexpr int ColumnWidth = 16;          // pixels of the frame
constexpr int NarrowestColumned = 128;   // a narrower frame is drawn whole
constexpr float ColumnsPayBelow = 0.9f;  // of the visible part's area

// Splits the visible part into columns that hold the rows of their own pixels, with the outline's pixel on every side:
// a transparent pixel is drawn only for the outline around its four neighbours. Neighbouring columns of the same rows
// are one column.
std::vector<PixelRect> CutIntoColumns(const Bitmap& frame, const PixelRect& visible) {
  std::vector<PixelRect> columns;
  for (int left = visible.x; left < visible.x + visible.width; left += ColumnWidth) {
    const int right = std::min(left + ColumnWidth, visible.x + visible.width);
    int bottom = frame.height(), top = -1;
    for (int y = 0; y < frame.height(); ++y) {
      // Looks one pixel past the column on both sides, since a pixel there has its outline in this
      // column; `right` is already the next column's first. The clamps are needed because the
      // visible part can begin at -1.
      for (int x = std::max(left - 1, 0); x <= std::min(right, frame.width() - 1); ++x) {
        if (frame.at(x, y).a == 0) continue;
        bottom = std::min(bottom, y);
        top = std::max(top, y);
        break;
      }
    }
    if (top < bottom) continue;
    // Pixels in rows 10 to 20 give a column that starts at 9 and is 13 high, rows 9 to 21, with a
    // row for the outline at both ends.
    const PixelRect column{left, bottom - 1, right - left, top - bottom + 3};
    PixelRect* last = columns.empty() ? nullptr : &columns.back();
    if (last && last->x + last->width == left && last->y == column.y && last->height == column.height) {
      last->width += column.width;
    } else {
      columns.push_back(column);
    }
  }
  return columns;
}

}  // namespace

std::span<const Ref<Sprite>> Sprite::strip() const { return _sheet->Strip(_stripName); }

void Sprite::FindShown() const {
  // The index is scaled to the length of the other sheet's strip: index 3 of 4 frames shows index
  // 6 of 8, or 1 of 2. Where that sheet has no such strip, the sprite shows itself.
  const auto frames = _sheet->Redirected()->Strip(_stripName);
  // A strip of another length is played at the same pace.
  _shown = frames.empty() ? this : frames[_index * frames.size() / strip().size()].get();
  _shownFor = _redirections;
}

Vector2 Sprite::pivot() const { return _sheet->pivot; }

Vector4 Sprite::border() const { return _sheet->border; }

Bitmap Sprite::CutFrom(const Bitmap& picture) const {
  // Rows count from the top but y from the bottom: in a picture 96 high with cells of 32, row 0
  // starts at y 64.
  return picture.Crop({_index * _width, picture.height() - (_row + 1) * _height, _width, _height});
}

std::unique_ptr<GpuTexture> Sprite::CreateGpuTexture() const {
  return std::make_unique<GpuTexture>(CutFrom(_sheet->Decode()), GpuTexture::Sampling{_sheet->repeat, _sheet->repeat});
}

void Sprite::PackSheet() const {
  const Bitmap picture = _sheet->Decode();
  for (const Ref<Sprite>& frame : _sheet->frames()) frame->Pack(picture);
}

void Sprite::Pack(const Bitmap& picture) {
  const Bitmap frame = CutFrom(picture);
  const Atlas::Place place = Atlas::Add(frame);
  const Vector2 corner(place.x, place.y);
  const Vector2 texel = 1.f / Vector2(place.page->width(), place.page->height());
  const PixelRect solid = frame.VisibleArea();
  const PixelRect outlined{solid.x - 1, solid.y - 1, solid.width + 2, solid.height + 2};
  // With a pivot at x 16, an outlined part that begins at x 8 starts at -8 / 32 = -0.25 units. If
  // the frame lies at 100 in a page 1024 wide, its uv starts at 108 / 1024.
  _packed = {place.page,
             Scaled({0, 0, _width, _height}, corner, texel),
             Scaled(outlined, -pivot(), Vector2(1.f / PixelsPerUnit)),
             Scaled(outlined, corner, texel),
             {},
             HoldsKeyColors(frame)};
  if (_width < NarrowestColumned || solid.width <= 0) return;
  const std::vector<PixelRect> columns = CutIntoColumns(frame, outlined);
  float area = 0.f;
  for (const PixelRect& column : columns) area += float(column.width) * float(column.height);
  // More quads must earn their cost: for a visible part of 200 by 100 pixels, columns are kept
  // only if they cover less than 18000.
  if (area >= ColumnsPayBelow * float(outlined.width) * float(outlined.height)) return;
  for (const PixelRect& column : columns) {
    _packed.columns.push_back({Scaled(column, -pivot(), Vector2(1.f / PixelsPerUnit)), Scaled(column, corner, texel)});
  }
}

void SpriteSheet::RedirectFolders(FolderMap folders) {
  redirectedFolders = std::move(folders);
  ++Sprite::_redirections;
}

Ref<SpriteSheet> SpriteSheet::Redirected() {
  for (const auto& [from, to] : redirectedFolders) {
    // The slash keeps a folder Town from matching Township. It is not part of `from`, so the rest
    // of the path below still begins with it.
    if (!resourcePath().starts_with(from + "/")) continue;
    if (const auto other = Content::Find<SpriteSheet>(to + resourcePath().substr(from.size()))) return other;
  }
  return this;
}

void SpriteSheet::OnLoaded() {
  _file = Content::FileOf(resourcePath(), ".png");
  if (_file.empty()) throw std::runtime_error(Format("The sprite sheet {0} has no picture", resourcePath()));
  const PixelRect size = Bitmap::ReadSize(_file);
  _pictureSize = {size.width, size.height};
  if (cell.x < 1.f || cell.y < 1.f) cell = _pictureSize;
  if (strips.empty()) strips["idle"] = 1;

  int row = 0;
  for (const auto& [stripName, count] : strips) {
    // Each strip takes one row: a picture of 128 by 64 with cells of 32 has room for two strips of
    // up to four frames.
    if (count < 1 || float(count) * cell.x > _pictureSize.x || float(row + 1) * cell.y > _pictureSize.y) {
      throw std::runtime_error(Format("The strip {0} does not fit the picture {1}", stripName, _file));
    }
    for (int index = 0; index < count; ++index) AddFrame(stripName, row, index);
    ++row;
  }
}

void SpriteSheet::AddFrame(const std::string& stripName, int row, int index) {
  const auto frame = Content::Create<Sprite>();
  frame->setName(Format("{0}#{1}.{2}", name(), stripName, index));
  frame->_sheet = this;
  frame->_stripName = stripName;
  frame->_row = row;
  frame->_index = index;
  frame->_width = int(cell.x);
  frame->_height = int(cell.y);
  frame->_bounds = Rect::MinMax(-pivot / Sprite::PixelsPerUnit, (cell - pivot) / Sprite::PixelsPerUnit);
  _frames.push_back(frame);
}

std::span<const Ref<Sprite>> SpriteSheet::Strip(std::string_view name) const {
  size_t first = 0;
  for (const auto& [stripName, count] : strips) {
    if (stripName == name) return std::span(_frames).subspan(first, count);
    // The frames lie in one list in the order of `strips`, so the counts before a strip add up to
    // its first frame: after an idle of 1, walk starts at 1. Changing `strips` after loading would
    // break this.
    first += count;
  }
  return {};
}

Ref<Asset> SpriteSheet::FindPart(std::string_view part) {
  if (_frames.empty()) return nullptr;
  if (part.empty()) return _frames.front();

  const size_t point = part.find('.');
  size_t index = 0;
  if (point != part.npos && std::from_chars(part.data() + point + 1, part.end(), index).ec != std::errc()) {
    return nullptr;
  }
  const auto frames = Strip(part.substr(0, point));
  return index < frames.size() ? frames[index] : nullptr;
}

Bitmap SpriteSheet::Decode() const {
  Bitmap picture;
  if (Guarded(this, [&] { picture = Bitmap::Load(_file); })) return picture;
  // Has the size read at loading, so that every frame's crop still falls inside it.
  return Bitmap(int(_pictureSize.x), int(_pictureSize.y), Color::magenta);
}
