#pragma once

#include "engine/render/bitmap.h"

/// An RGBA texture on the graphics card, which can also be drawn into. Needs an open window.
class GpuTexture {
 public:
  struct Sampling {
    bool repeat = false;
    bool smooth = false;
  };

  /// Starts out transparent.
  GpuTexture(int width, int height, Sampling sampling);
  GpuTexture(const Bitmap& image, Sampling sampling);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }

  void Upload(int x, int y, const Bitmap& image);
  void Bind(int unit) const;
  void BindAsTarget();

 private:
  int _width;
  int _height;
  unsigned _texture = 0;
  unsigned _framebuffer = 0;
};
