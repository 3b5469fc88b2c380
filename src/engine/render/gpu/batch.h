#pragma once

#include <span>

#include "engine/render/vertex.h"

class GpuTexture;
class Material;

/// Gathers what is drawn into as few draw calls as its order allows. Needs an open window.
namespace Batch {

/// Room for one quad, to be filled at once: bottom left, bottom right, top right, top left.
/// Without a texture the material's main texture is used, or plain white.
std::span<Vertex, 4> AddQuad(const Material& material, const GpuTexture* texture);

/// Draws what has been gathered. Whoever changes a target, a clip or a shader value calls this first.
void Flush();

int drawCalls();
void ResetDrawCalls();

}  // namespace Batch
