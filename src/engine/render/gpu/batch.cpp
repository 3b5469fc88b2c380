#include "engine/render/gpu/batch.h"

#include <epoxy/gl.h>

#include "engine/render/gpu/gpu_program.h"
#include "engine/render/gpu/gpu_texture.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace {

constexpr int MaxQuads = 16384;  // as many as 16-bit indices reach
// A run of quads that need the same of the shader becomes a draw call of its own from this length on, with the program
// that leaves out what they do not need: the landscape's layers, drawn first, hold no key colours, and the nearest of
// the world's sprites lie before the haze. Shorter runs are drawn with the run before them.
constexpr int RunWorthADrawCall = 16;

struct Attribute {
  int components;
  GLenum type;
  size_t offset;
};

constexpr size_t ValuesAt = offsetof(Vertex, values);
constexpr Attribute Attributes[] = {
    {3, GL_FLOAT, offsetof(Vertex, position)},
    {2, GL_FLOAT, offsetof(Vertex, uv)},
    {2, GL_FLOAT, offsetof(Vertex, uv2)},
    {4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)},
    {4, GL_UNSIGNED_BYTE, ValuesAt + offsetof(SpriteValues, recolorA)},
    {4, GL_UNSIGNED_BYTE, ValuesAt + offsetof(SpriteValues, recolorB)},
    {4, GL_UNSIGNED_BYTE, ValuesAt + offsetof(SpriteValues, recolorC)},
    {4, GL_UNSIGNED_BYTE, ValuesAt + offsetof(SpriteValues, overlay)},
    {4, GL_UNSIGNED_BYTE, ValuesAt + offsetof(SpriteValues, outline)},
    {4, GL_FLOAT, ValuesAt + offsetof(SpriteValues, ambientResponse)},
};

struct Pending {
  std::vector<Vertex> vertices;
  int quads = 0;
  const Material* material = nullptr;  // assets are freed only between frames
  const GpuTexture* texture = nullptr;
  std::vector<ShaderNeeds> needs;  // of each quad, the outline aside
  int drawCalls = 0;
} pending;

void CreateBuffers() {
  GLuint array = 0, buffers[2] = {};
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glGenBuffers(2, buffers);

  std::vector<uint16_t> indices;
  for (int quad = 0; quad < MaxQuads; ++quad) {
    for (const int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(quad * 4 + corner));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(indices).size_bytes(), indices.data(), GL_STATIC_DRAW);

  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  GLuint location = 0;
  for (const Attribute& attribute : Attributes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location++, attribute.components, attribute.type, attribute.type != GL_FLOAT, sizeof(Vertex),
                          reinterpret_cast<const void*>(attribute.offset));
  }
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  pending.vertices.resize(size_t{MaxQuads} * 4);
  pending.needs.resize(MaxQuads);
}

const GpuTexture& MainTexture() {
  static const GpuTexture white(Bitmap(1, 1, {255, 255, 255, 255}), {});
  if (pending.texture) return *pending.texture;
  const Ref<Texture> own = pending.material->GetTexture(Material::MainTex);
  return own ? own->Gpu() : white;
}

ShaderNeeds NeedsOf(int quad) {
  ShaderNeeds needs = pending.needs[quad];
  const auto corners = std::span(pending.vertices).subspan(size_t{4} * quad, 4);
  needs.outline = std::ranges::any_of(corners, [](const Vertex& corner) { return corner.values.outline.a > 0; });
  return needs;
}

// Quads `first` to `end`, which the vertex buffer holds already.
void DrawQuads(int first, int end, const ShaderNeeds& needs) {
  const GpuProgram* program = pending.material->shader->Program(needs);
  if (!program) return;
  program->Use(*pending.material);
  MainTexture().Bind(0);
  const auto indices = static_cast<uintptr_t>(first) * 6 * sizeof(uint16_t);
  glDrawElements(GL_TRIANGLES, (end - first) * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(indices));
  ++pending.drawCalls;
}

}  // namespace

std::span<Vertex, 4> Batch::AddQuad(const Material& material, const GpuTexture* texture, ShaderNeeds needs) {
  if (pending.vertices.empty()) CreateBuffers();
  const bool fits = pending.quads > 0 && pending.quads < MaxQuads && pending.texture == texture &&
                    pending.material->BatchesWith(material);
  if (!fits) {
    Flush();
    pending.material = &material;
    pending.texture = texture;
  }
  pending.needs[pending.quads] = needs;
  return std::span<Vertex, 4>(&pending.vertices[size_t{4} * pending.quads++], 4);
}

void Batch::Flush() {
  const int quads = std::exchange(pending.quads, 0);
  if (quads == 0) return;
  glBufferData(GL_ARRAY_BUFFER, static_cast<size_t>(quads) * 4 * sizeof(Vertex), pending.vertices.data(),
               GL_STREAM_DRAW);
  int first = 0;
  ShaderNeeds drawn = NeedsOf(0);
  for (int run = 0; run < quads;) {
    const ShaderNeeds needs = NeedsOf(run);
    int end = run + 1;
    while (end < quads && NeedsOf(end) == needs) ++end;
    if (run > first && end - run >= RunWorthADrawCall && needs != drawn) {
      DrawQuads(first, run, drawn);
      first = run;
      drawn = needs;
    } else {
      drawn |= needs;
    }
    run = end;
  }
  DrawQuads(first, quads, drawn);
}

int Batch::drawCalls() { return pending.drawCalls; }

void Batch::ResetDrawCalls() { pending.drawCalls = 0; }
