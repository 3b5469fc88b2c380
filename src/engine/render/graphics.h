#pragma once

#include "engine/engine.h"

class Bitmap;
class Camera;
class Material;
class Renderer;
class RenderTexture;
class Texture;

/// What a render pipeline is made of. In a frame that is not drawn, only culling does anything.
namespace Graphics {

bool isDrawing();
/// For the render loop.
void BeginFrame(bool draw);
void EndFrame();

/// None stands for the screen.
void SetRenderTarget(Ref<RenderTexture> target);
/// The part of the world that fills the target. A negative size turns it upside down.
void SetView(Vector2 centre, Vector2 halfSize);
void SetView(const Camera& camera);
void SetClip(std::optional<Rect> worldArea);
void Clear(Color color);

/// Replaces `target`, which becomes the current one, by `source` drawn through the material, or plainly.
void Blit(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material = nullptr);

/// Finds the renderers that the camera sees, back to front, and counts them as visible in this frame.
void Cull(const Camera& camera, std::vector<Renderer*>& seen);
void DrawRenderers(std::span<Renderer* const> seen, LayerMask layers);

/// The current target's pixels, made opaque.
Bitmap ReadPixels();
/// Of the frame last drawn.
int drawCalls();

}  // namespace Graphics
