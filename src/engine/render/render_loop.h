#pragma once

#include "engine/engine.h"
#include "engine/render/bitmap.h"

class Camera;

/// Decides how the cameras of a frame reach the screen, with the functions of graphics.h.
class RenderPipeline {
 public:
  virtual ~RenderPipeline() = default;
  virtual void Render(std::span<const Ref<Camera>> cameras) = 0;
};

/// The drawing phase of each frame. It runs with or without a window, so that cameras and visibility behave the same.
namespace RenderLoop {

/// Without one, each camera is drawn straight into its target.
void SetPipeline(std::unique_ptr<RenderPipeline> pipeline);

/// Raised in every frame ahead of its cameras, drawn or not, and ahead of each picture: for state that drawing reads
/// and the game may read too, which must come out the same whether or not anything is drawn.
Event<>& OnPrepare();

/// Raised last in each frame that is drawn, in screen pixels from the bottom left.
Event<>& OnDrawOverlay();

/// Draws the scene as it stands, without moving time on. Opens an off-screen window if none is open: such a window
/// draws only for pictures.
Bitmap TakePicture();

}  // namespace RenderLoop
