/*
 * Draws indexed triangles through the quad functions of draw.h and derives the culling rectangle
 * from the vertices on each call, so a changed mesh needs no notice.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/draw.h"

REFLECT(MeshRenderer, Renderer) {}

Mesh Mesh::Quad() {
  return {.vertices = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
          .uv = {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}},
          .uv2 = {},
          .colors = {},
          .triangles = {0, 1, 3, 0, 3, 2}};
}

Rect MeshRenderer::bounds() const {
  // Without vertices there is no front() to start from.
  if (mesh.vertices.empty()) return ToWorld({});
  Vector2 low = mesh.vertices.front(), high = low;
  for (const Vector2& vertex : mesh.vertices) {
    low = glm::min(low, vertex);
    high = glm::max(high, vertex);
  }
  return ToWorld(Rect::MinMax(low, high));
}

void MeshRenderer::Draw() {
  // Reads go through at(), so an index beyond a list that isn't empty throws.
  const auto corner = [this](size_t place) {
    const int index = mesh.triangles[place];
    Draw::Corner corner{mesh.vertices.at(index)};
    if (!mesh.uv.empty()) corner.uv = mesh.uv.at(index);
    if (!mesh.uv2.empty()) corner.uv2 = mesh.uv2.at(index);
    if (!mesh.colors.empty()) corner.color = mesh.colors.at(index);
    return corner;
  };
  Draw::SetTransform(_host->worldTransform());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    // Repeating the last corner folds the quad into a triangle.
    Draw::Quad({corner(i), corner(i + 1), corner(i + 2), corner(i + 2)});
  }
}
