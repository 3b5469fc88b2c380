#pragma once

#include "engine/render/renderer.h"

/// Flat triangles. The lists of vertex values may be empty: zero texture coordinates and white.
struct Mesh {
  /// A unit square about the origin: vertices 0 and 1 along the bottom, 2 and 3 along the top.
  static Mesh Quad();

  std::vector<Vector2> vertices;
  std::vector<Vector2> uv, uv2;
  std::vector<Color> colors;
  std::vector<int> triangles;  ///< Three vertex indices each.
};

/// Draws a mesh with its material's main texture.
class MeshRenderer : public Renderer {
 public:
  Rect bounds() const override;
  void Draw() override;

  Mesh mesh = Mesh::Quad();
};
