/*
 * Wraps a GL texture and, once it is drawn into, the framebuffer that goes with it. Making and
 * filling go through a unit of their own, so the textures bound for a draw stay in place. Flushing
 * the batch and setting the viewport are left to the caller.
 */
#include "engine/render/gpu/gpu_texture.h"

#include <epoxy/gl.h>

#include "engine/render/window.h"

namespace {

// No shader reads this unit, so a texture can be made or filled in the middle of setting up a draw.
constexpr int UploadUnit = 15;

}  // namespace

GpuTexture::GpuTexture(int width, int height, Sampling sampling) : GpuTexture(Bitmap(width, height), sampling) {}

GpuTexture::GpuTexture(const Bitmap& image, Sampling sampling) : _width(image.width()), _height(image.height()) {
  glGenTextures(1, &_texture);
  Bind(UploadUnit);
  const GLint filter = sampling.smooth ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // GL's default filter expects mipmaps, and without them the texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
}

GpuTexture::~GpuTexture() {
  if (!Window::IsOpen()) return;  // it went with its context
  // GL ignores the name 0, so a texture that was never a target needs no check.
  glDeleteFramebuffers(1, &_framebuffer);
  glDeleteTextures(1, &_texture);
}

void GpuTexture::Upload(int x, int y, const Bitmap& image) {
  Bind(UploadUnit);
  // The image has to lie wholly inside the texture, or GL rejects the call and changes nothing.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.data());
}

void GpuTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, _texture);
}

void GpuTexture::BindAsTarget() {
  const bool firstUse = _framebuffer == 0;
  if (firstUse) glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  // The attachment is part of the framebuffer, so once is enough.
  if (firstUse) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
}
