#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"

struct ToolMesh;

/// Helpers that belong nowhere else.
namespace Misc {

bool IsIdentifier(std::string_view str);
void CopyTo(std::istream& input, std::ostream& output, std::span<char> buffer);

// Scene objects.

/// Looks for a child by name or path under `aParent`, then under each of its children in turn.
Ref<SceneObject> FindDeepChild(Ref<SceneObject> aParent, std::string_view aName);
void SetLayerRecursive(Ref<SceneObject> obj, int newLayer);

// Meshes.

void MeshDeepCopy(ToolMesh& destMesh, const ToolMesh& srcMesh);
/// A copy whose second texture channel is scaled by x and y and moved by z and w into its patch of a lightmap.
ToolMesh AllocateLightmappedMesh(const ToolMesh& srcMesh, Vector4 lightmapScaleOffset);

// Files.

/// Copies a file that ships with the game into the player's data folder and gives its new path. Throws, leaving an
/// earlier copy as it was, when the file cannot be read.
std::string ExtractStreamingAssetsToDataPath(const std::string& filepathInStreamingAssets);
/// Developer tools for backing saves up to an anonymous FTP server. Making a folder may fail silently, since it may
/// well be there already; a failed upload throws.
void TryMakeFTPFolder(const std::string& url);
void TryCopyLocalFileToFTP(const std::string& path, const std::string& url);

// Values.

template <class T, class... Candidates>
bool IsOneOf(const T& tThis, const Candidates&... tParams) {
  return ((tThis == tParams) || ...);
}

template <class T>
Ref<T> OrIfNull(Ref<T> objA, Ref<T> objB) {
  return objA ? objA : objB;
}

/// Stores `lt` in `rt` and gives what was there.
template <class T>
T PushTo(T lt, T& rt) {
  return std::exchange(rt, std::move(lt));
}

template <class T>
void Swap(T& a, T& b) {
  std::swap(a, b);
}

}  // namespace Misc
