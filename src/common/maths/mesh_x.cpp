/*
 * Builds, simplifies and examines triangle meshes held in memory. SimplifyMesh copies the wanted
 * attributes, matches each vertex against those already kept, redirects the indices and only then
 * compacts the arrays, because matching needs them at their old positions. SmoothNormals works
 * from vertices and indices alone, which is why FrustumToMesh calls it last. The edge checks
 * compare either indices or positions, and share one walk over the triangles.
 */
#include "common/maths/mesh_x.h"

#include <map>

#include <glm/matrix.hpp>

#include "engine/core/function_ref.h"

namespace {

using MeshX::MeshAttribute;

constexpr float EdgeTolerance = 0.05f;

Vector4 AsVector(Color color) { return {color.r, color.g, color.b, color.a}; }

// Gives 0 for the same direction, 1 for a right angle and 2 for opposite ones. A vector too short
// to have a direction scores 1 against everything, even another such vector.
template <class V>
float Divergence(V a, V b) {
  const auto direction = [](V v) { return glm::length(v) > 0.00001f ? glm::normalize(v) : V(0.f); };
  return 1.f - glm::dot(direction(a), direction(b));
}

// Empty attributes do not count; any other that is compared must have an entry for both vertices.
// Tangents are compared with their w, so two along the same unit axis but with handedness 1 and -1
// score a divergence of 1.
bool CanMerge(const ToolMesh& mesh, size_t j, size_t k) {
  return glm::distance(mesh.vertices[j], mesh.vertices[k]) <= MeshX::vertDist &&
         (mesh.uv[0].empty() || glm::distance(mesh.uv[0][j], mesh.uv[0][k]) <= MeshX::uvDist) &&
         (mesh.uv[1].empty() || glm::distance(mesh.uv[1][j], mesh.uv[1][k]) <= MeshX::uv2Dist) &&
         (mesh.colors.empty() || glm::length(AsVector(mesh.colors[j] - mesh.colors[k])) <= MeshX::colorDist) &&
         (mesh.normals.empty() || Divergence(mesh.normals[j], mesh.normals[k]) <= MeshX::normalDiff) &&
         (mesh.tangents.empty() || Divergence(mesh.tangents[j], mesh.tangents[k]) <= MeshX::tangentDiff);
}

// Vertices, indices and topology are always copied. Bone weights and the last two texture channels
// are always left behind.
ToolMesh WithOnly(const ToolMesh& source, MeshAttribute wanted) {
  ToolMesh mesh;
  mesh.vertices = source.vertices;
  mesh.indices = source.indices;
  mesh.topology = source.topology;
  if (HasFlag(wanted, MeshAttribute::Normals)) mesh.normals = MeshX::ValidAtrribArray(source, source.normals);
  if (HasFlag(wanted, MeshAttribute::Tangents)) mesh.tangents = MeshX::ValidAtrribArray(source, source.tangents);
  if (HasFlag(wanted, MeshAttribute::Colors)) mesh.colors = MeshX::ValidAtrribArray(source, source.colors);
  if (HasFlag(wanted, MeshAttribute::TexCoords)) mesh.uv[0] = MeshX::ValidAtrribArray(source, source.uv[0]);
  if (HasFlag(wanted, MeshAttribute::TexCoord2s)) mesh.uv[1] = MeshX::ValidAtrribArray(source, source.uv[1]);
  return mesh;
}

template <class T>
void KeepOnly(std::vector<T>& attribute, const std::vector<size_t>& kept) {
  if (attribute.empty()) return;
  // Compacting in place works because `kept` is ascending, so `kept[i]` is never below `i` and no
  // entry is overwritten before it is read.
  for (size_t i = 0; i < kept.size(); ++i) attribute[i] = attribute[kept[i]];
  attribute.resize(kept.size());
}

Bounds BoundsAround(const std::vector<Vector3>& points) {
  // Starts at the first point, since starting at the origin would stretch the box to include it.
  // No points give an empty box at the origin.
  Bounds bounds{points.empty() ? Vector3(0.f) : points.front(), Vector3(0.f)};
  for (const Vector3& point : points) bounds.Encapsulate(point);
  return bounds;
}

float DegreesBetween(Vector3 a, Vector3 b) {
  // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
  return std::acos(Mathf::Clamp(glm::dot(Mathf::Normalized(a), Mathf::Normalized(b)), -1.f, 1.f)) * Mathf::Rad2Deg;
}

// `skippedTriangle` is the position of the triangle's first index, so the third triangle is 6, not
// 2. A value that is no multiple of 3, such as -1, skips nothing. The indices must come in whole
// triangles, or `at` throws on reaching the incomplete one.
bool AnyOtherEdge(const std::vector<int>& indices, int skippedTriangle, FunctionRef<bool(int, int)> matches) {
  for (int first = 0; first < std::ssize(indices); first += 3) {
    if (first == skippedTriangle) continue;
    for (int corner = 0; corner < 3; ++corner) {
      if (matches(indices.at(first + corner), indices.at(first + (corner + 1) % 3))) return true;
    }
  }
  return false;
}

}  // namespace

void MeshX::FrustumToMesh(const glm::mat4& frustum, ToolMesh& mesh) {
  // The inverse takes the corners of the clip cube back to the space the frustum was made from;
  // dividing by w undoes the perspective.
  const glm::mat4 inverse = glm::inverse(frustum);
  mesh.vertices.clear();
  for (const float depth : {-1.f, 1.f}) {
    for (const Vector2& corner : {Vector2(-1, -1), Vector2(-1, 1), Vector2(1, 1), Vector2(1, -1)}) {
      const Vector4 point = inverse * Vector4(corner, depth, 1.f);
      mesh.vertices.push_back(Vector3(point) / point.w);
    }
  }
  // Vertices 0 to 3 lie at depth -1 and 4 to 7 at depth 1 in the same corner order, so i and i + 4
  // share a side edge. The eight triangles form the four sides and leave both ends open.
  mesh.indices = {0, 3, 7, 0, 7, 4, 2, 1, 5, 2, 5, 6, 1, 0, 4, 1, 4, 5, 3, 2, 6, 3, 6, 7};
  mesh.topology = ToolMesh::Topology::Triangles;
  mesh.normals = SmoothNormals(mesh);
}

ToolMesh MeshX::SimplifyMesh(const ToolMesh& source, std::string meshName, MeshAttribute meshAttributes) {
  ToolMesh mesh = WithOnly(source, meshAttributes);
  mesh.name = std::move(meshName);

  // Each vertex joins the earliest kept one that matches it, or is kept itself.
  std::vector<size_t> kept;
  std::vector<int> newIndex;
  for (size_t vertex = 0; vertex < mesh.vertices.size(); ++vertex) {
    const auto match = std::ranges::find_if(kept, [&](size_t earlier) { return CanMerge(mesh, earlier, vertex); });
    // Without a match this is the size of `kept`, which is the place the vertex takes on the next
    // line, so the order of the two matters. If only the third of four vertices matches the first,
    // `kept` becomes 0, 1, 3 and `newIndex` 0, 1, 0, 2.
    newIndex.push_back(int(match - kept.begin()));
    if (match == kept.end()) kept.push_back(vertex);
  }

  // The number of indices stays the same, so a triangle whose corners merge remains with no area.
  for (int& index : mesh.indices) index = newIndex.at(index);
  KeepOnly(mesh.vertices, kept);
  KeepOnly(mesh.normals, kept);
  KeepOnly(mesh.tangents, kept);
  KeepOnly(mesh.colors, kept);
  for (auto& channel : mesh.uv) KeepOnly(channel, kept);
  mesh.bounds = BoundsAround(mesh.vertices);
  return mesh;
}

ToolMesh& MeshX::SimplifyMesh(const ToolMesh& source, std::string meshName, MeshAttribute meshAttributes,
                              ToolMesh& destination) {
  // Finished in a local first, so `destination` may be the same mesh as `source`.
  ToolMesh simplified = SimplifyMesh(source, std::move(meshName), meshAttributes);
  destination = std::move(simplified);
  return destination;
}

// Reads the indices as triangles whatever the topology says. Every vertex must belong to at least
// one triangle, because the final lookup throws for one without a sum.
std::vector<Vector3> MeshX::SmoothNormals(const ToolMesh& mesh) {
  std::map<int, Vector3> sums;
  for (size_t first = 0; first < mesh.indices.size(); first += 3) {
    const auto corner = [&](int i) { return mesh.vertices.at(mesh.indices.at(first + i % 3)); };
    const Vector3 face = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
    for (int i = 0; i < 3; ++i) {
      Vector3& sum = sums.try_emplace(mesh.indices[first + i], 0.f).first->second;
      // The cross product is twice as long as the triangle's area, so large faces weigh more. The
      // angle at the corner keeps a flat side from counting more just because it is cut into more
      // triangles there.
      sum += face * DegreesBetween(corner(i + 1) - corner(i), corner(i + 2) - corner(i));
    }
  }

  std::vector<Vector3> normals;
  for (int vertex = 0; vertex < std::ssize(mesh.vertices); ++vertex)
    normals.push_back(Mathf::Normalized(sums.at(vertex)));
  return normals;
}

bool MeshX::CheckIfEdgeIsDuplicate(int i0, int i1, int j0, int j1) {
  // Neighbours wound the same way run along their shared edge in opposite directions, so (3, 7)
  // has to match (7, 3).
  return (i0 == j0 && i1 == j1) || (i0 == j1 && i1 == j0);
}

// Comparing positions also finds edges whose vertices were split and have different indices.
bool MeshX::CheckIfEdgeIsDuplicate(Vector3 p, Vector3 q, Vector3 j0, Vector3 j1) {
  const auto meet = [](Vector3 a, Vector3 b) { return glm::distance(a, b) < EdgeTolerance; };
  return (meet(p, j0) && meet(q, j1)) || (meet(q, j0) && meet(p, j1));
}

// `triangleIdx` should be the start of the edge's own triangle in `indices`; otherwise the edge
// finds itself.
bool MeshX::CheckIfEdgeIsDuplicated(int i0, int i1, const std::vector<int>& indices, int triangleIdx) {
  return AnyOtherEdge(indices, triangleIdx, [=](int j0, int j1) { return CheckIfEdgeIsDuplicate(i0, i1, j0, j1); });
}

bool MeshX::CheckIfEdgeIsDuplicated(Vector3 p, Vector3 q, const std::vector<int>& indices,
                                    const std::vector<Vector3>& vertices, int triangleIdx) {
  return AnyOtherEdge(indices, triangleIdx,
                      [&](int j0, int j1) { return CheckIfEdgeIsDuplicate(p, q, vertices.at(j0), vertices.at(j1)); });
}
