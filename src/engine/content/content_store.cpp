/*
 * Indexes the content folder and loads resources from it on demand. Mount records which files
 * belong to which path. A resource then goes through Written (its own YAML), Inherited (bases
 * merged in), FilledDefinition (variables put in) and Load (the object); all but the filled
 * definition are cached in the Resource. Assets are owned by _assets, while resources hold mere
 * handles. Attempt wraps steps that read content, so that a mistake is logged and the rest goes
 * on.
 */
#include "engine/content/content_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/definition.h"
#include "engine/content/object_reader.h"
#include "engine/content/value_reader.h"
#include "engine/core/log.h"

REFLECT(Asset) { table.createObject = nullptr; }

namespace {

namespace fs = std::filesystem;

constexpr std::string_view yamlEnding = ".yaml";
constexpr std::string_view setEnding = ".set.yaml";

// "UI\Menu" and "ui/menu" both give "ui/menu". The cast to uint8_t matters because tolower is
// undefined for negative char values.
std::string KeyOf(std::string_view path) {
  std::string key(path);
  for (char& letter : key)
    letter = letter == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<uint8_t>(letter)));
  return key;
}

ContentNode ParseFile(const std::string& file) {
  std::ifstream stream(file);
  if (!stream) throw ContentError(Format("{0}: The file cannot be read", file));
  std::ostringstream text;
  text << stream.rdbuf();
  const size_t folder = file.rfind("/content/");
  return ContentNode::Parse(text.view(), folder == file.npos ? file : file.substr(folder + 1));
}

}  // namespace

// Built on first use, because FileType objects may register during static initialisation, and
// never deleted, so it is still there while other statics are destroyed.
ContentStore& ContentStore::Get() {
  static auto* store = new ContentStore;
  return *store;
}

void ContentStore::Mount(const std::string& folder) {
  if (!fs::is_directory(folder)) throw ContentError(Format("There is no content folder at {0}", folder));
  _isMounted = true;
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().string());
  }
  for (const std::string& file : files) {
    const fs::path relative = file.substr(file.find_first_not_of('/', folder.size()));
    // Tested before the general case, which would make a resource "weapons.set" of
    // "weapons.set.yaml". A set in "items" that has the key "sword" defines "items/sword".
    if (file.ends_with(setEnding)) {
      Attempt([&] { IndexSet(file, relative.parent_path().string()); });
      continue;
    }
    Resource& resource = Entry(fs::path(relative).replace_extension().string());
    resource.files[relative.extension().string()] = file;
  }
  // Checked once all files are indexed, since a set may come before or after the file it clashes
  // with. The definition already written stays in use.
  for (auto& [key, resource] : _resources) {
    if (resource.written && resource.files.contains(yamlEnding)) {
      Attempt([&] { resource.written->Fail(Format("{0} also has a file of its own", resource.path)); });
    }
  }
}

void ContentStore::MountDefaultFolder() {
  if (_isMounted) return;
  const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path installed = programFolder / "../share/hearthward/content";
  Mount(fs::is_directory(installed) ? installed : programFolder / "content");
}

void ContentStore::IndexSet(const std::string& file, const std::string& folder) {
  const ContentNode set = ParseFile(file);
  for (const auto& [name, written] : set.entries()) {
    Resource& resource = Entry((fs::path(folder) / name.text()).string());
    if (resource.written) Attempt([&] { name.Fail(Format("It is also defined at {0}", resource.written->where())); });
    resource.written = written;
  }
}

void ContentStore::Define(std::string_view path, ContentNode written) {
  MountDefaultFolder();
  Resource& resource = Entry(path);
  // Path and files stay, while the cached merge, the loaded mark and the object are reset, so the
  // next Load reads the new definition.
  resource = {resource.path, resource.files, std::move(written)};
}

ContentStore::Resource& ContentStore::Entry(std::string_view path) {
  return _resources.try_emplace(KeyOf(path), Resource{std::string(path)}).first->second;
}

ContentStore::Resource* ContentStore::Find(std::string_view path) {
  MountDefaultFolder();
  const auto found = _resources.find(KeyOf(path));
  return found == _resources.end() ? nullptr : &found->second;
}

std::vector<ContentStore::Resource*> ContentStore::InFolder(std::string_view folder) {
  MountDefaultFolder();
  std::string prefix = KeyOf(folder);
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  std::vector<Resource*> found;
  for (auto at = _resources.lower_bound(prefix); at != _resources.end() && at->first.starts_with(prefix); ++at) {
    Attempt([&] {
      // Asks the resource's own YAML and not the merged one, so what extends an abstract resource
      // is still listed.
      if (Written(at->second)["abstract"].text() != "true") found.push_back(&at->second);
    });
  }
  return found;
}

std::vector<ContentStore::Resource*> ContentStore::Loaded() {
  std::vector<Resource*> found;
  for (auto& [key, resource] : _resources) {
    if (resource.hasBeenLoaded && resource.object) found.push_back(&resource);
  }
  return found;
}

const ContentNode& ContentStore::Written(Resource& resource) {
  if (!resource.written) {
    const auto file = resource.files.find(yamlEnding);
    resource.written = file == resource.files.end() ? ContentNode() : ParseFile(file->second);
  }
  return *resource.written;
}

const ContentNode& ContentStore::Inherited(Resource& resource) {
  if (resource.inherited) return *resource.inherited;
  const ContentNode& written = Written(resource);
  // With a extending b and b extending a, the second visit to a finds the mark set and fails
  // instead of recursing forever. A mistake clears the mark, so a later try reports that same
  // mistake.
  if (std::exchange(resource.isInheriting, true)) written.Fail(Format("{0} extends itself", resource.path));
  try {
    resource.inherited = written ? Definition::Inherit(written, resource.path) : written;
  } catch (...) {
    resource.isInheriting = false;
    throw;
  }
  return *resource.inherited;
}

const ContentNode& ContentStore::InheritedDefinition(const ContentNode& path) {
  Resource* resource = Find(path.text());
  if (!resource || !Written(*resource)) path.Fail(Format("There is no '{0}' to extend", path.text()));
  return Inherited(*resource);
}

ContentNode ContentStore::FilledDefinition(Resource& resource) {
  ContentNode filled;
  Attempt([&] {
    if (Inherited(resource)) filled = Definition::Fill(Inherited(resource));
  });
  return filled;
}

const TypeInfo* ContentStore::AssetClassOf(Resource& resource) {
  const TypeInfo* type = nullptr;
  // A class named in the YAML overrides the one from the ending; if the YAML has a mistake, the
  // ending's class stands.
  for (const auto& [ending, className] : _classByEnding) {
    if (resource.files.contains(ending)) type = TypeInfo::Find(className);
  }
  Attempt([&] {
    if (const ContentNode& name = Definition::ClassOf(Inherited(resource))) type = &ValueReader::ClassNamed(name);
  });
  return type;
}

Object* ContentStore::Load(Resource& resource) {
  // Marked before reading, so that a resource which is referred back to while it loads gives the
  // object made so far, and one that failed is not read again.
  if (std::exchange(resource.hasBeenLoaded, true)) return resource.object.get();
  const ContentNode definition = FilledDefinition(resource);
  Attempt([&] {
    // A definition with neither a class nor objects is a template; one with objects and no class
    // leaves the object null.
    if (const TypeInfo* type = AssetClassOf(resource)) {
      ReadAsset(definition, *type, &resource);
    } else if (definition && !Definition::ClassOf(definition) && !definition["objects"]) {
      ObjectReader::ReadTemplate(definition, resource.object);
    }
  });
  return resource.object.get();
}

Asset& ContentStore::ReadAsset(const ContentNode& definition, const TypeInfo& type, Resource* resource) {
  std::unique_ptr<Object> made(type.createObject ? type.createObject() : nullptr);
  if (!dynamic_cast<Asset*>(made.get())) definition.Fail(Format("{0} is not an asset that can be made", type.name));
  Asset& asset = Keep(std::unique_ptr<Asset>(static_cast<Asset*>(made.release())));

  asset._name = Definition::NameOf(definition);
  if (resource) {
    asset._resourcePath = resource->path;
    // "items/sword" is called "sword" unless it names itself. If the class has a name field, a
    // written name belongs to that field and the asset is still called after its path.
    if (asset._name.empty() || type.FindField("name"))
      asset._name = resource->path.substr(resource->path.rfind('/') + 1);
    resource->object = &asset;
  }
  // What is left is read as fields. With class present, type stays in and is read as one too.
  ContentNode fields = definition.Without(definition["class"] ? "class" : "type").Without(Definition::pathKey);
  if (!type.FindField("name")) fields = fields.Without("name");
  ValueReader(nullptr).ReadEachField(fields, asset);
  // A refusal is logged, yet the asset stays in the store and the resource still points at it.
  Attempt([&] { asset.OnLoaded(); }, definition);
  return asset;
}

Asset& ContentStore::Keep(std::unique_ptr<Asset> asset) {
  Asset& kept = *asset;
  _assets[&kept] = std::move(asset);
  return kept;
}

std::unique_ptr<Object> ContentStore::Release(Asset& asset) {
  // Taken out by extract, which hands over the memory without destroying the asset, so its handles
  // can be killed before the caller frees it.
  auto entry = asset._resourcePath.empty() ? _assets.extract(&asset) : decltype(_assets)::node_type();
  if (!entry) return nullptr;
  asset.KillHandles();
  return std::move(entry.mapped());
}

bool ContentStore::Attempt(FunctionRef<void()> step, const ContentNode& near) {
  std::string mistake;
  try {
    step();
    return true;
  } catch (const ContentError& error) {
    mistake = error.what();
  } catch (const std::exception& error) {
    mistake = Format("{0}: {1}", near.where(), error);
  }
  if (_reportedMistakes.insert(mistake).second) Log::Fault(mistake);
  return false;
}
