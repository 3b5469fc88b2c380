/*
 * Turns resource paths into usable objects, while ContentStore holds all the state. A path goes
 * through Find to a resource, through Load to an asset or template, and through Resolve to the
 * part that fits the wanted reference type. The first lookup mounts the default folder if nothing
 * is mounted yet. Mistakes met while loading are logged by the store, whereas those in the text
 * given to Define reach the caller.
 */
#include "engine/content/content.h"

#include "engine/content/content_store.h"
#include "engine/content/definition.h"
#include "engine/content/loaded.h"
#include "engine/content/value_reader.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace Content {

void Mount(const std::string& folder) { ContentStore::Get().Mount(folder); }

void Define(std::string_view path, std::string_view yaml) {
  ContentStore::Get().Define(path, ContentNode::Parse(yaml, Format("{0}.yaml", path)));
}

bool Exists(std::string_view path) { return ContentStore::Get().Find(path) != nullptr; }

std::vector<std::string> List(std::string_view folder) {
  std::vector<std::string> paths;
  for (const ContentStore::Resource* resource : ContentStore::Get().InFolder(folder)) paths.push_back(resource->path);
  return paths;
}

std::string FileOf(std::string_view path, std::string_view ending) {
  const ContentStore::Resource* resource = ContentStore::Get().Find(path);
  if (!resource) return {};
  const auto file = resource->files.find(ending);
  return file == resource->files.end() ? "" : file->second;
}

ContentNode NodeOf(std::string_view path) {
  ContentStore::Resource* resource = ContentStore::Get().Find(path);
  const ContentNode node = resource ? ContentStore::Get().FilledDefinition(*resource) : ContentNode();
  // Without makes an empty map of a null node, and an empty map counts as present, so null is
  // passed on untouched.
  return node ? node.Without(Definition::pathKey) : node;
}

FileType::FileType(const char* ending, const char* className) { ContentStore::Get().AddFileType(ending, className); }

// A '#' splits off the part: "ui/menu#title" loads "ui/menu" and looks for "title" in it. In a
// template the part is followed from the root; an asset answers through FindPart.
Object* Resolve(std::string_view path, const TypeInfo& reference) {
  const size_t mark = path.find('#');
  const std::string_view part = mark == path.npos ? "" : path.substr(mark + 1);
  ContentStore::Resource* resource = ContentStore::Get().Find(path.substr(0, mark));
  Object* whole = resource ? ContentStore::Get().Load(*resource) : nullptr;
  if (auto* root = dynamic_cast<SceneObject*>(whole)) return ValueReader::Follow(root, part, reference);

  auto* asset = static_cast<Asset*>(whole);
  if (asset && (!part.empty() || !reference.view(asset))) asset = asset->FindPart(part).get();
  // FindPart may give an asset of any class, so the result is tested against the reference again.
  return reference.view(asset) ? asset : nullptr;
}

void ReportMissing(std::string_view path, const TypeInfo& reference) {
  Log::Fault("The content has no {0} at '{1}'", reference.element->name, path);
}

std::vector<Ref<Object>> ResolveAll(std::string_view folder, const TypeInfo& reference) {
  std::vector<Ref<Object>> all;
  for (ContentStore::Resource* resource : ContentStore::Get().InFolder(folder)) {
    const TypeInfo* assetClass = ContentStore::Get().AssetClassOf(*resource);
    // The class is known without loading, so assets of other classes stay unloaded. What has no
    // asset class passes only if the reference can point into a scene.
    if (assetClass ? !assetClass->IsA(*reference.element) : !reference.targetsSceneMember) continue;
    if (Object* found = Resolve(resource->path, reference)) all.push_back(found);
  }
  return all;
}

std::vector<Ref<Object>> AllLoaded() {
  std::vector<Ref<Object>> all;
  for (ContentStore::Resource* resource : ContentStore::Get().Loaded()) all.push_back(resource->object);
  return all;
}

void Keep(std::unique_ptr<Asset> asset) { ContentStore::Get().Keep(std::move(asset)); }

Ref<Asset> CopyAsset(const Asset& original) {
  const TypeInfo& type = original.typeInfo();
  if (!type.createObject) throw TracedError(Format("A {0} cannot be copied: it has no field table", type.name));
  // The store owns the copy before its fields are filled, so it stays alive even if OnLoaded
  // throws. Its resource path stays empty, which lets Release give it up later.
  Asset& copy = ContentStore::Get().Keep(std::unique_ptr<Asset>(static_cast<Asset*>(type.createObject())));
  copy.setName(original.name());
  Fields::Copy(type, Fields::AddressOf(copy), Fields::AddressOf(original));
  copy.OnLoaded();
  return &copy;
}

void ReadValue(const ContentNode& node, const TypeInfo& type, void* value, Ref<SceneObject> owner) {
  ValueReader(owner).Read(node, type, value);
}

bool CallMethod(Ref<SceneObject> object, std::string_view name, const ContentNode& argument) {
  bool found = false;
  // The called method may destroy the object or change its components, so both the handle and the
  // count are tested anew on each turn.
  for (size_t index = 0; object && index < object->components().size(); ++index) {
    Component& component = *object->components()[index];
    const MethodInfo* method = component.typeInfo().FindMethod(name);
    if (!method) continue;
    found = true;
    Guarded(&component, [&] {
      if (!method->parameter) return method->Invoke(Fields::AddressOf(component));
      const AnyValue value(*method->parameter);
      if (argument) ReadValue(argument, *method->parameter, value.get(), object);
      method->Invoke(Fields::AddressOf(component), value.get());
    });
  }
  return found;
}

}  // namespace Content
