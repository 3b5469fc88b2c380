#pragma once

#include "engine/content/asset.h"
#include "engine/content/content_node.h"
#include "engine/fields/reflect.h"

class Component;

/// Everything in the content folder, found by resource path and loaded on first use. See docs/content.md.
///
/// A resource path is a file's place in the folder without its ending; case and the kind of slash do not matter. It is
/// only ever looked up in an index, so one from a save or a peer cannot reach the file system. A mistake in a file is
/// logged as a fault with its file and line.
namespace Content {

/// Indexes `folder`; its files replace those of the same path. Without a call, "content" beside the program is used.
void Mount(const std::string& folder);
/// Adds a resource from text, as tests do.
void Define(std::string_view path, std::string_view yaml);

bool Exists(std::string_view path);
/// The resource paths in and below `folder`, sorted, without those marked `abstract`.
std::vector<std::string> List(std::string_view folder = {});
/// Where the resource's file with that ending (".png") is; empty when it has none.
std::string FileOf(std::string_view path, std::string_view ending);
/// The resource's YAML with `extends` and `vars` worked in; null when there is none.
ContentNode NodeOf(std::string_view path);

/// Makes files with that ending assets even with no YAML beside them: `const Content::FileType ogg(".ogg",
/// "AudioClip");`
struct FileType {
  FileType(const char* ending, const char* className);
};

/// The resource as the target of the Ref type `reference`, or null.
Object* Resolve(std::string_view path, const TypeInfo& reference);

/// An asset, a template, or a component of a template's root; none when there is no such thing.
template <class T>
Ref<T> Find(std::string_view path) {
  return Ref<Object>(Resolve(path, TypeOf<Ref<T>>())).template As<T>();
}

/// Like Find, for what must be there: its absence is a fault.
void ReportMissing(std::string_view path, const TypeInfo& reference);
template <class T>
Ref<T> Load(std::string_view path) {
  const Ref<T> found = Find<T>(path);
  if (!found) ReportMissing(path, TypeOf<Ref<T>>());
  return found;
}

/// All of one type in and below `folder`, by path.
std::vector<Ref<Object>> ResolveAll(std::string_view folder, const TypeInfo& reference);
template <class T>
std::vector<Ref<T>> LoadAll(std::string_view folder = {}) {
  std::vector<Ref<T>> all;
  for (const Ref<Object>& found : ResolveAll(folder, TypeOf<Ref<T>>())) all.push_back(found.template As<T>());
  return all;
}

/// A new asset, which lives until it is destroyed.
void Keep(std::unique_ptr<Asset> asset);
template <class T, class... Args>
Ref<T> Create(Args&&... args) {
  auto asset = std::make_unique<T>(std::forward<Args>(args)...);
  const Ref<T> created = asset.get();
  Keep(std::move(asset));
  return created;
}

/// A new asset with the declared fields of `original`.
Ref<Asset> CopyAsset(const Asset& original);
template <class T>
Ref<T> Copy(Ref<T> original) {
  return CopyAsset(*original).template As<T>();
}

/// Reads `node` into a value, or throws ContentError. Relative references start from `owner`.
void ReadValue(const ContentNode& node, const TypeInfo& type, void* value, Ref<SceneObject> owner = nullptr);
template <class T>
T Read(const ContentNode& node, Ref<SceneObject> owner = nullptr) {
  T value{};
  ReadValue(node, TypeOf<T>(), &value, owner);
  return value;
}

/// Calls the declared method of that name on each component of `object` that has one, enabled or not, reading its
/// argument from `argument`. Each call is a boundary. False when no component has the method.
bool CallMethod(Ref<SceneObject> object, std::string_view method, const ContentNode& argument = {});

}  // namespace Content
