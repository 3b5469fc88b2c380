#pragma once

#include <span>

#include "engine/render/vertex.h"

class GpuTexture;
class Material;

/// Gathers what is drawn into as few draw calls as its order allows. Needs an open window.
namespace Batch {

/// Room for one quad, to be filled at once: bottom left, bottom right, top right, top left.
/// Without a texture the material's main texture is used, or plain white. `keyColors` is false for a part of a picture
/// that holds none: a long run of such quads is drawn by itself, with the program that leaves recolouring out.
std::span<Vertex, 4> AddQuad(const Material& material, const GpuTexture* texture, bool keyColors = true);

/// Draws what has been gathered. Whoever changes a target, a clip or a shader value calls this first.
void Flush();

int drawCalls();
void ResetDrawCalls();

}  // namespace Batch
