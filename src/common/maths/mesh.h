#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect.h"

/// Geometry in memory, for tools; the drawn meshes are the renderer's own `Mesh`. An attribute counts only when it has
/// exactly one entry for every vertex.
struct ToolMesh {
  enum class Topology { Triangles, Quads, Lines, Points };

  struct BoneWeight {
    std::array<int, 4> bones{};
    Vector4 weights;
  };

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;  ///< With the handedness in w.
  std::vector<Color> colors;
  std::array<std::vector<Vector4>, 4> uv;
  std::vector<BoneWeight> boneWeights;

  std::vector<int> indices;
  Topology topology = Topology::Triangles;
  Bounds bounds;
};
