#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/color.h"

/// A rectangle of whole pixels, from its bottom left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

/// A picture in memory. Row 0 is the bottom row.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color32 fill = {});

  /// These three throw, naming the file, when it cannot be read or written.
  static Bitmap Load(const std::filesystem::path& file);
  static PixelRect ReadSize(const std::filesystem::path& file);
  void SavePng(const std::filesystem::path& file) const;

  int width() const { return _width; }
  int height() const { return _height; }
  Color32& at(int x, int y) { return _pixels[size_t(y) * _width + x]; }
  const Color32& at(int x, int y) const { return _pixels[size_t(y) * _width + x]; }
  Color32* data() { return _pixels.data(); }
  const Color32* data() const { return _pixels.data(); }

  Bitmap Crop(const PixelRect& area) const;
  /// The smallest rectangle that holds every pixel that is not fully transparent.
  PixelRect VisibleArea() const;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Color32> _pixels;
};
