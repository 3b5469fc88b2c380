/*
 * Runs a frame's drawing: it picks the target, view and clip, finds and sorts the renderers a
 * camera sees, and lets them draw. BeginFrame decides whether the frame is drawn at all; if not,
 * target, clip, clear and blit calls do nothing, while Cull still marks watched renderers as seen.
 * Quads gather in Batch, so whatever changes the GL state under them flushes first. SetClip works
 * with the current view and target, which therefore have to be set before it.
 */
#include "engine/render/graphics.h"

#include <epoxy/gl.h>

#include <bit>

#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/gpu/batch.h"
#include "engine/render/gpu/gpu_texture.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

const PropertyId ViewId("_View"), TargetSizeId("_TargetSize"), TimeId("_Time");

// Shaders lose precision with large times; every hour their waves skip once.
constexpr float ShaderTimePeriod = 3600.f;

struct State {
  bool isDrawing = false;
  Vector2 targetSize{1.f};
  Vector2 viewCentre{0.f}, viewHalfSize{1.f};
  Ref<RenderTexture> offScreen;
} state;

struct SortKey {
  uint64_t order;  // sorting order, then depth from far to near
  int id;
  Renderer* renderer;
};

SortKey KeyOf(Renderer& renderer) {
  // Subtracting from 0 turns both zeros into +0, where a plain minus would give -0 and another
  // key.
  const auto bits = std::bit_cast<uint32_t>(0.f - renderer.z());
  // Makes the float's bits sort as an unsigned number: z = 1, 0 and -1 give 0x407FFFFF, 0x80000000
  // and 0xBF800000, so the largest z is drawn first.
  const uint32_t nearness = bits >> 31 ? ~bits : bits | 1u << 31;
  // Flipping the top bit puts negative sorting orders before positive ones: -1 becomes 0x7FFFFFFF
  // and 0 becomes 0x80000000.
  return {uint64_t(uint32_t(renderer.sortingOrder) ^ 1u << 31) << 32 | nearness, renderer.instanceId(), &renderer};
}

}  // namespace

bool Graphics::isDrawing() { return state.isDrawing; }

void Graphics::BeginFrame(bool draw) {
  state.isDrawing = draw;
  if (!draw) return;
  Batch::ResetDrawCalls();
  Shader::SetGlobalFloat(TimeId, std::fmod(Time::time(), ShaderTimePeriod));
  // Must precede SetRenderTarget, which puts this texture in place of a null target.
  if (Window::IsOffScreen()) RenderTexture::EnsureSize(state.offScreen, Screen::width(), Screen::height());
  glEnable(GL_BLEND);
  SetRenderTarget(nullptr);
  Clear(Color::black);
}

void Graphics::EndFrame() {
  Batch::Flush();
  state.isDrawing = false;
}

void Graphics::SetRenderTarget(Ref<RenderTexture> target) {
  if (!state.isDrawing) return;
  // The quads gathered so far belong to the old target.
  Batch::Flush();
  if (!target) target = state.offScreen;
  if (target) {
    target->Gpu().BindAsTarget();
    state.targetSize = {target->width(), target->height()};
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.targetSize = {Screen::width(), Screen::height()};
  }
  glViewport(0, 0, int(state.targetSize.x), int(state.targetSize.y));
  Shader::SetGlobalVector(TargetSizeId, {state.targetSize, 0.f, 0.f});
}

void Graphics::SetView(Vector2 centre, Vector2 halfSize) {
  state.viewCentre = centre;
  state.viewHalfSize = halfSize;
  Shader::SetGlobalVector(ViewId, {centre, 1.f / halfSize});
}

void Graphics::SetView(const Camera& camera) { SetView(camera.position(), camera.halfSize()); }

void Graphics::SetClip(std::optional<Rect> worldArea) {
  if (!state.isDrawing) return;
  Batch::Flush();
  if (!worldArea) return glDisable(GL_SCISSOR_TEST);

  const auto toPixels = [](Vector2 point) {
    // With the centre (0, 0), half size (10, 5) and a target of 200 by 100, the point (5, 0)
    // becomes (150, 50). Rounding edges rather than sizes lets neighbouring areas meet without a
    // gap.
    return glm::round(((point - state.viewCentre) / state.viewHalfSize + 1.f) * 0.5f * state.targetSize);
  };
  const Vector2 a = toPixels(worldArea->min()), b = toPixels(worldArea->max());
  // A view with a negative half size swaps the edges, and glScissor refuses negative sizes.
  const Rect pixels = Rect::MinMax(glm::min(a, b), glm::max(a, b));
  glEnable(GL_SCISSOR_TEST);
  glScissor(int(pixels.x), int(pixels.y), int(pixels.width), int(pixels.height));
}

void Graphics::Clear(Color color) {
  if (!state.isDrawing) return;
  Batch::Flush();
  glClearColor(color.r, color.g, color.b, color.a);
  // The scissor applies here too, so under a clip only that area is cleared.
  glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::Blit(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material) {
  if (!state.isDrawing) return;
  static Ref<Material> copy;
  if (!copy) copy = Content::Load<Material>("Materials/Copy");

  const State before = state;
  SetRenderTarget(target);
  // Shows the square from 0 to 1 over the whole target, so positions and uvs are the same numbers.
  SetView(Vector2(0.5f), Vector2(0.5f));
  Draw::Reset(material ? material : copy);
  // The result replaces what the target held, alpha included. The quad must be flushed before
  // blending returns.
  glDisable(GL_BLEND);
  const auto corner = [](float x, float y) { return Draw::Corner{{x, y}, {x, y}}; };
  Draw::Quad({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)}, source ? &source->Gpu() : nullptr);
  Batch::Flush();
  glEnable(GL_BLEND);
  // Only the view is put back: the target stays bound, and Draw keeps the material and transform
  // set here.
  SetView(before.viewCentre, before.viewHalfSize);
}

void Graphics::Cull(const Camera& camera, std::vector<Renderer*>& seen) {
  static std::vector<SortKey> keys;
  keys.clear();
  seen.clear();
  const Rect view = camera.view();
  for (Renderer* renderer : state.isDrawing ? Renderer::all() : Renderer::watched()) {
    if (!camera.cullingMask.Contains(renderer->layer()) || !renderer->bounds().Overlaps(view)) continue;
    renderer->MarkSeen();
    // In a frame that is not drawn no keys are gathered, so `seen` comes back empty.
    if (state.isDrawing) keys.push_back(KeyOf(*renderer));
  }
  // The id settles ties, so that equal renderers do not swap places from frame to frame.
  std::ranges::sort(
      keys, [](const SortKey& a, const SortKey& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
  for (const SortKey& key : keys) seen.push_back(key.renderer);
}

void Graphics::DrawRenderers(std::span<Renderer* const> seen, LayerMask layers) {
  const Ref<Material> fallback = seen.empty() ? nullptr : Material::Default();
  for (Renderer* renderer : seen) {
    if (!layers.Contains(renderer->layer())) continue;
    // Each renderer starts afresh, whatever the one before it left set.
    Draw::Reset(renderer->sharedMaterial ? renderer->sharedMaterial : fallback);
    Guarded(renderer, [&] { renderer->Draw(); });
  }
  // Removes a clip left by the last renderer, and goes through Draw so that its own record of the
  // clip stays right.
  Draw::SetClip(std::nullopt);
}

Bitmap Graphics::ReadPixels() {
  Batch::Flush();
  Bitmap picture(int(state.targetSize.x), int(state.targetSize.y));
  glReadPixels(0, 0, picture.width(), picture.height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
  // The alpha left by blending would make the picture partly transparent.
  for (Color32& pixel : std::span(picture.data(), size_t(picture.width()) * picture.height())) pixel.a = 255;
  return picture;
}

// Counts only what has been flushed since the last drawn frame began.
int Graphics::drawCalls() { return Batch::drawCalls(); }
