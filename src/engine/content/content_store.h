#pragma once

#include <map>
#include <set>

#include "engine/content/content.h"

/// The index of resources, and the owner of what has been loaded from them. Internal to the engine.
class ContentStore {
 public:
  struct Resource {
    std::string path;
    std::map<std::string, std::string, std::less<>> files;  ///< By ending.
    std::optional<ContentNode> written;
    std::optional<ContentNode> inherited;
    bool isInheriting = false;
    bool hasBeenLoaded = false;
    Ref<Object> object;
  };

  static ContentStore& Get();

  void Mount(const std::string& folder);
  void Define(std::string_view path, ContentNode written);
  void AddFileType(std::string ending, std::string className) { _classByEnding[ending] = className; }

  Resource* Find(std::string_view path);
  /// Without the abstract ones.
  std::vector<Resource*> InFolder(std::string_view folder);
  /// Those that have been loaded and hold an asset or template, by path. Reads no file.
  std::vector<Resource*> Loaded();

  /// Null for a resource without YAML, or whose YAML has a mistake.
  ContentNode FilledDefinition(Resource& resource);
  /// Of the resource that `path` names; throws when there is none.
  const ContentNode& InheritedDefinition(const ContentNode& path);

  /// The asset or template, which is loaded the first time. Null when the resource is neither.
  Object* Load(Resource& resource);
  /// The class of the resource's asset; null for anything else.
  const TypeInfo* AssetClassOf(Resource& resource);
  /// An asset from its filled definition. `resource` is told of it before its fields are read, so that cycles close.
  Asset& ReadAsset(const ContentNode& definition, const TypeInfo& type, Resource* resource = nullptr);

  Asset& Keep(std::unique_ptr<Asset> asset);
  /// Kills the handles to an asset that was made at run time and gives up its memory. A loaded one stays.
  std::unique_ptr<Object> Release(Asset& asset);

  /// Runs `step`, and logs a mistake that it finds as a fault, once however many resources inherit it.
  bool Attempt(FunctionRef<void()> step, const ContentNode& near = {});

 private:
  void MountDefaultFolder();
  void IndexSet(const std::string& file, const std::string& folder);
  Resource& Entry(std::string_view path);
  const ContentNode& Written(Resource& resource);
  const ContentNode& Inherited(Resource& resource);

  bool _isMounted = false;
  std::map<std::string, Resource> _resources;  // by path in lower case
  std::map<std::string, std::string> _classByEnding;
  std::unordered_map<const Asset*, std::unique_ptr<Asset>> _assets;
  std::set<std::string> _reportedMistakes;
};
