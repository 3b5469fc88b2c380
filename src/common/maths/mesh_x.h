#pragma once

#include <span>

#include <glm/mat4x4.hpp>

#include "common/maths/mesh.h"
#include "engine/core/flags.h"

/// Operations on meshes. They suit small meshes that are prepared once: merging compares every pair of vertices.
namespace MeshX {

enum class MeshAttribute { None = 0, Normals = 1, Tangents = 2, Colors = 4, TexCoords = 8, TexCoord2s = 16 };
FLAG_OPERATORS(MeshAttribute);

// How far two vertices may differ and still be merged.
inline constexpr float vertDist = 0.005f;
inline constexpr float normalDiff = 0.001f, tangentDiff = 0.001f, colorDist = 0.001f, uvDist = 0.001f, uv2Dist = 0.001f;

inline bool HasAttribs(MeshAttribute a, MeshAttribute b) { return HasFlag(a, b); }

/// The attribute when it has an entry for every vertex of the mesh, else an empty one.
template <class T>
std::vector<T> ValidAtrribArray(const ToolMesh& mesh, const std::vector<T>& attribute) {
  return attribute.size() == mesh.vertices.size() ? attribute : std::vector<T>();
}
/// The same for an attribute kept as a list.
template <class T>
std::vector<T> ValidAtrribList(const ToolMesh& mesh, const std::vector<T>& attribute) {
  return ValidAtrribArray(mesh, attribute);
}

/// Makes the mesh the four side walls of a view frustum, open at both ends.
void FrustumToMesh(const glm::mat4& frustum, ToolMesh& mesh);
/// The mesh with its duplicate vertices merged, carrying only the attributes asked for.
ToolMesh SimplifyMesh(const ToolMesh& source, std::string meshName, MeshAttribute meshAttributes);
/// The same, written over `destination`, which is cleared first.
ToolMesh& SimplifyMesh(const ToolMesh& source, std::string meshName, MeshAttribute meshAttributes,
                       ToolMesh& destination);
/// One normal a vertex, weighted by corner angle and face size. Throws when a vertex belongs to no triangle.
std::vector<Vector3> SmoothNormals(const ToolMesh& mesh);

// Whether two edges are the same in either direction, by index or, within a tolerance, by position.
bool CheckIfEdgeIsDuplicate(int i0, int i1, int j0, int j1);
bool CheckIfEdgeIsDuplicate(Vector3 p, Vector3 q, Vector3 j0, Vector3 j1);

// Whether a triangle other than the one that starts at `triangleIdx` has the edge.
bool CheckIfEdgeIsDuplicated(int i0, int i1, const std::vector<int>& indices, int triangleIdx);
bool CheckIfEdgeIsDuplicated(Vector3 p, Vector3 q, const std::vector<int>& indices,
                             const std::vector<Vector3>& vertices, int triangleIdx);

}  // namespace MeshX
