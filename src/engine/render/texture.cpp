/*
 * Gives a texture its GPU side when that is first asked for, by way of the subclass's
 * CreateGpuTexture, and keeps it for later calls.
 */
#include "engine/render/texture.h"

#include "engine/render/gpu/gpu_texture.h"

REFLECT(Texture, Asset) {}
REFLECT(RenderTexture, Texture) {}

Texture::Texture() = default;
Texture::~Texture() = default;

GpuTexture& Texture::Gpu() const {
  if (!_gpu) _gpu = CreateGpuTexture();
  return *_gpu;
}

Ref<RenderTexture> RenderTexture::Create(int width, int height) {
  const auto texture = Content::Create<RenderTexture>();
  texture->_width = std::max(width, 1);
  texture->_height = std::max(height, 1);
  return texture;
}

void RenderTexture::EnsureSize(Ref<RenderTexture>& texture, int width, int height) {
  if (texture && texture->width() == width && texture->height() == height) return;
  // The texture is replaced whole, not resized, so nothing drawn into the old one carries over.
  Destroy(texture);
  texture = Create(width, height);
}

std::unique_ptr<GpuTexture> RenderTexture::CreateGpuTexture() const {
  return std::make_unique<GpuTexture>(_width, _height, GpuTexture::Sampling{});
}
