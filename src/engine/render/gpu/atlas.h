#pragma once

#include "engine/render/bitmap.h"

class GpuTexture;

/// Packs the sprites and glyphs in use into a few large textures, so that they can be drawn together.
namespace Atlas {

struct Place {
  GpuTexture* page = nullptr;
  int x = 0;
  int y = 0;
};

/// The picture keeps its place for the rest of the run, with transparent pixels around it for outlines.
Place Add(const Bitmap& image);

}  // namespace Atlas
