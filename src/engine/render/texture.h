#pragma once

#include "engine/engine.h"

class GpuTexture;

/// A picture that shaders can read.
class Texture : public Asset {
 public:
  Texture();
  ~Texture() override;

  int width() const { return _width; }
  int height() const { return _height; }

  /// Made on first use, which needs an open window.
  GpuTexture& Gpu() const;

 protected:
  virtual std::unique_ptr<GpuTexture> CreateGpuTexture() const = 0;

  int _width = 0;
  int _height = 0;

 private:
  mutable std::unique_ptr<GpuTexture> _gpu;
};

/// A point-filtered, clamped RGBA texture that can be drawn into. Whoever creates one destroys it.
class RenderTexture : public Texture {
 public:
  static Ref<RenderTexture> Create(int width, int height);
  /// Replaces `texture` unless it has that size already.
  static void EnsureSize(Ref<RenderTexture>& texture, int width, int height);

 private:
  std::unique_ptr<GpuTexture> CreateGpuTexture() const override;
};
