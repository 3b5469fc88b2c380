/*
 * Finds each picture a free spot on a shared page, opening another page when none has room, and
 * uploads it there. Spots are never given back, so an upload cannot disturb quads already gathered
 * from the same page.
 */
#include "engine/render/gpu/atlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/gpu/gpu_texture.h"

namespace {

constexpr int PreferredPageSize = 4096;
constexpr int Gutter = 2;
constexpr int ShelfStep = 8;

// Rows of equal height, each filled from the left.
class Page {
 public:
  Page(int width, int height) : _texture(std::make_unique<GpuTexture>(width, height, GpuTexture::Sampling{})) {}

  std::optional<Atlas::Place> Reserve(int width, int height) {
    // Rounding up to a multiple of 8 lets pictures of similar height share a shelf: heights from 7
    // to 14 all get 16, which includes the gutter.
    const int shelfHeight = (height + Gutter + ShelfStep - 1) / ShelfStep * ShelfStep;
    auto shelf = std::ranges::find_if(_shelves, [&](const Shelf& candidate) {
      return candidate.height == shelfHeight && candidate.used + width + Gutter <= _texture->width();
    });
    if (shelf == _shelves.end()) {
      if (_top + shelfHeight > _texture->height() || width + 2 * Gutter > _texture->width()) return std::nullopt;
      shelf = _shelves.insert(shelf, {_top, shelfHeight, Gutter});
      _top += shelfHeight;
    }
    const Atlas::Place place{_texture.get(), shelf->used, shelf->y};
    shelf->used += width + Gutter;
    return place;
  }

 private:
  struct Shelf {
    int y, height, used;
  };

  // Held by pointer, so the page in a Place stays valid when the vector of pages grows.
  std::unique_ptr<GpuTexture> _texture;
  std::vector<Shelf> _shelves;
  int _top = Gutter;
};

Atlas::Place Reserve(int width, int height) {
  static std::vector<Page> pages;
  for (Page& page : pages) {
    if (const auto place = page.Reserve(width, height)) return *place;
  }
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  const int size = std::min(PreferredPageSize, largest);
  // Room for the gutters and the rounding of the shelf, so the first Reserve on a new page always
  // succeeds: a height of 5000 needs 2 + 5008 rows and gets 5012.
  const int margin = 2 * Gutter + ShelfStep;
  return pages.emplace_back(std::max(size, width + margin), std::max(size, height + margin))
      .Reserve(width, height)
      .value();
}

}  // namespace

Atlas::Place Atlas::Add(const Bitmap& image) {
  const Place place = Reserve(image.width(), image.height());
  place.page->Upload(place.x, place.y, image);
  return place;
}
