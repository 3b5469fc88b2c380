#pragma once

#include <span>

#include "engine/render/shader.h"
#include "engine/render/vertex.h"

class GpuTexture;
class Material;

/// Gathers what is drawn into as few draw calls as its order allows. Needs an open window.
namespace Batch {

/// Room for one quad, to be filled at once: bottom left, bottom right, top right, top left.
/// Without a texture the material's main texture is used, or plain white. `needs` leaves out what the quad's values
/// make no difference to, such as the recolouring of a part of a picture that holds no key colours: a long run of quads
/// that need less is drawn by itself, with the program that leaves it out. An outline is found in the vertices.
std::span<Vertex, 4> AddQuad(const Material& material, const GpuTexture* texture, ShaderNeeds needs = {});

/// Draws what has been gathered. Whoever changes a target, a clip or a shader value calls this first.
void Flush();

int drawCalls();
void ResetDrawCalls();

}  // namespace Batch
