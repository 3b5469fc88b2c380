/*
 * Runs the render phase of each frame: prepare, cameras through the current pipeline, overlay,
 * present, then the visibility report. Without an on-screen window the same path runs with drawing
 * off, so culling still marks what the cameras see. TakePicture uses that path with drawing on,
 * outside the frame's own report.
 */
#include "engine/render/render_loop.h"

#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/draw.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

class PlainPipeline : public RenderPipeline {
 public:
  void Render(std::span<const Ref<Camera>> cameras) override {
    for (const Ref<Camera>& camera : cameras) {
      Graphics::Cull(*camera, _seen);
      Graphics::SetRenderTarget(camera->targetTexture);
      Graphics::SetView(*camera);
      // A fully transparent background leaves the target as it is, so a camera can draw over what
      // an earlier one left.
      if (camera->backgroundColor.a > 0.f) Graphics::Clear(camera->backgroundColor);
      Graphics::DrawRenderers(_seen, camera->cullingMask);
      DebugLines::DrawAll();
    }
  }

 private:
  std::vector<Renderer*> _seen;
};

std::unique_ptr<RenderPipeline> pipeline = std::make_unique<PlainPipeline>();

void DrawOverlay() {
  const Vector2 half = Vector2(Screen::width(), Screen::height()) / 2.f;
  Graphics::SetRenderTarget(nullptr);
  // Centre and half size are equal, which puts the origin at the bottom left: 1920 by 1080 gives
  // (960, 540) for both.
  Graphics::SetView(half, half);
  Draw::Reset(nullptr);
  RenderLoop::OnDrawOverlay()();
  Draw::SetClip(std::nullopt);
}

void RenderFrame(bool draw) {
  RenderLoop::OnPrepare()();
  Graphics::BeginFrame(draw);
  Guarded(nullptr, [] { pipeline->Render(Camera::all()); });
  if (draw) DrawOverlay();
  Graphics::EndFrame();
}

const FrameSystem render(FramePhase::Render, [] {
  RenderFrame(Window::IsOpen() && !Window::IsOffScreen());
  Window::Present();
  // Has to follow the cameras, whose culling sets the marks that this compares and clears.
  Renderer::ReportVisibility();
  DebugLines::DropExpired();
});

const FrameSystem shutdown(FramePhase::Shutdown, [] {
  // Replaces the pipeline with a plain one, so a custom pipeline is destroyed before the window is
  // released.
  RenderLoop::SetPipeline(nullptr);
  Window::Release();
});

}  // namespace

void RenderLoop::SetPipeline(std::unique_ptr<RenderPipeline> next) {
  pipeline = next ? std::move(next) : std::make_unique<PlainPipeline>();
}

Event<>& RenderLoop::OnPrepare() {
  // Made on the first call, so static initialisers in any file can subscribe.
  static Event<> event;
  return event;
}

Event<>& RenderLoop::OnDrawOverlay() {
  static Event<> event;
  return event;
}

Bitmap RenderLoop::TakePicture() {
  if (!Window::IsOpen()) Window::Open({"", Screen::width(), Screen::height(), true});
  // Twice, because effects such as reflections show what the frame before left in their textures.
  RenderFrame(true);
  RenderFrame(true);
  // What the cameras saw for it changes nothing of what the next frame reports as seen.
  Renderer::ForgetSeen();
  return Graphics::ReadPixels();
}
