#include "common/system/misc.h"

#include <istream>
#include <ostream>

#include "common/maths/mesh.h"
#include "common/text/characters.h"
#include "engine/engine.h"
#include "engine/os/files.h"

bool Misc::IsIdentifier(std::string_view str) {
  const std::u32string characters = Characters::Decode(str);
  const auto isAllowed = [](char32_t c) { return c == '_' || Characters::IsLetter(c) || Characters::IsDigit(c); };
  return !characters.empty() && !Characters::IsDigit(characters.front()) && std::ranges::all_of(characters, isAllowed);
}

void Misc::CopyTo(std::istream& input, std::ostream& output, std::span<char> buffer) {
  while (input.read(buffer.data(), std::ssize(buffer)).gcount() > 0) output.write(buffer.data(), input.gcount());
}

Ref<SceneObject> Misc::FindDeepChild(Ref<SceneObject> aParent, std::string_view aName) {
  if (const Ref<SceneObject> child = aParent->FindChild(aName)) return child;
  for (const Ref<SceneObject>& child : aParent->children()) {
    if (const Ref<SceneObject> found = FindDeepChild(child, aName)) return found;
  }
  return nullptr;
}

void Misc::SetLayerRecursive(Ref<SceneObject> obj, int newLayer) {
  obj->ForEachInHierarchy([newLayer](SceneObject& object) { object.setLayer(newLayer); });
}

void Misc::MeshDeepCopy(ToolMesh& destMesh, const ToolMesh& srcMesh) { destMesh = srcMesh; }

ToolMesh Misc::AllocateLightmappedMesh(const ToolMesh& srcMesh, Vector4 lightmapScaleOffset) {
  ToolMesh mesh = srcMesh;
  mesh.name = "LM_" + srcMesh.name;
  mesh.uv[2].clear();
  mesh.uv[3].clear();
  mesh.boneWeights.clear();

  if (mesh.uv[1].empty()) Log::Warning("'{0}' has no UV2's!", srcMesh.name);
  for (Vector4& uv : mesh.uv[1]) {
    uv.x = uv.x * lightmapScaleOffset.x + lightmapScaleOffset.z;
    uv.y = uv.y * lightmapScaleOffset.y + lightmapScaleOffset.w;
  }
  return mesh;
}

std::string Misc::ExtractStreamingAssetsToDataPath(const std::string& filepathInStreamingAssets) {
  // The name is looked up in the content's index, so it can lead nowhere but to a file that the game ships.
  const std::filesystem::path file = filepathInStreamingAssets;
  const std::string source = Content::FileOf((file.parent_path() / file.stem()).string(), file.extension().string());
  if (source.empty()) throw std::runtime_error("The game has no file " + filepathInStreamingAssets);

  const Bytes bytes = Files::Read(source);
  const std::filesystem::path target = Files::Home() / file.relative_path();
  Log::Info("Android unpacked jar path: {0}", target);
  Files::Replace(target, bytes);
  return target;
}
