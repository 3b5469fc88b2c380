/*
 * Loads, crops, measures and saves four-channel pictures through stb. Image files start with the
 * top row and a bitmap with the bottom one, so loading and saving both flip the rows. Cropping and
 * measuring then work in bottom-up coordinates throughout.
 */
#include "engine/render/bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Channels = 4;

[[noreturn]] void FailToRead(const std::filesystem::path& file) {
  throw std::runtime_error("Cannot read the picture " + file.string() + ": " + stbi_failure_reason());
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill)
    : _width(width), _height(height), _pixels(size_t(width) * height, fill) {}

Bitmap Bitmap::Load(const std::filesystem::path& file) {
  int width = 0, height = 0;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> bytes(
      stbi_load(file.c_str(), &width, &height, nullptr, Channels), stbi_image_free);
  if (!bytes) FailToRead(file);

  Bitmap image(width, height);
  const size_t rowBytes = size_t(width) * Channels;
  // With a height of 3, the file's row 0 lands in row 2. Copying whole rows relies on Color32
  // being exactly four bytes.
  for (int y = 0; y < height; ++y) std::memcpy(&image.at(0, height - 1 - y), bytes.get() + y * rowBytes, rowBytes);
  return image;
}

PixelRect Bitmap::ReadSize(const std::filesystem::path& file) {
  PixelRect size;
  if (!stbi_info(file.c_str(), &size.width, &size.height, nullptr)) FailToRead(file);
  return size;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
  // stb keeps this setting globally, so it also holds for later writes.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(file.c_str(), _width, _height, Channels, data(), _width * Channels)) {
    throw std::runtime_error("Cannot write the picture " + file.string());
  }
}

Bitmap Bitmap::Crop(const PixelRect& area) const {
  // An area may end exactly at the edge: x 6 with width 4 fits a picture 10 wide.
  if (area.x < 0 || area.y < 0 || area.x + area.width > _width || area.y + area.height > _height) {
    throw std::out_of_range("The area lies outside the picture");
  }
  Bitmap part(area.width, area.height);
  for (int y = 0; y < area.height; ++y) std::copy_n(&at(area.x, area.y + y), area.width, &part.at(0, y));
  return part;
}

PixelRect Bitmap::VisibleArea() const {
  // The bounds start inside out, so the first visible pixel sets all four; right stays -1 if there
  // is none.
  int left = _width, bottom = _height, right = -1, top = -1;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (at(x, y).a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = y;
    }
  }
  if (right < 0) return {};
  return {left, bottom, right - left + 1, top - bottom + 1};
}
