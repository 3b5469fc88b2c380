#pragma once

#include "engine/core/event.h"
#include "engine/scene/scene_object.h"

/// A group of objects that is loaded and unloaded together.
class Scene final : public Object {
 public:
  const std::string& name() const override { return _name; }
  const std::vector<Ref<SceneObject>>& roots() const { return _roots; }

 private:
  friend class Scenes;
  friend class SceneObject;
  explicit Scene(std::string name) : _name(std::move(name)) {}

  std::string _name;
  std::vector<Ref<SceneObject>> _roots;  // owned
};

/// A load or unload that is spread over the next frames.
struct SceneOperation {
  float progress = 0.f;
  bool isDone = false;
  /// While this is off, a load waits at progress 0.9 with its objects built and none of their hooks run.
  bool allowActivation = true;
  Event<> OnCompleted;
};

/// The loaded scenes, and searches across them. The scene "main" is the file content/Scenes/main.yaml.
class Scenes {
 public:
  enum class Mode { Single, Additive };  // Single unloads all the others first

  static bool Exists(std::string_view name);
  /// A missing scene logs a fault and gives none.
  static Ref<Scene> Load(std::string_view name, Mode mode = Mode::Single);
  static std::shared_ptr<SceneOperation> LoadAsync(std::string_view name, Mode mode = Mode::Single);
  static Ref<Scene> CreateEmpty(std::string name);

  /// Runs every disable hook, then every destroy hook, and only then do the handles die.
  static void Unload(Ref<Scene> scene);
  static std::shared_ptr<SceneOperation> UnloadAsync(Ref<Scene> scene);
  /// The objects that are kept across loads go too.
  static void UnloadAll();

  static Ref<Scene> Find(std::string_view name);
  /// In the order of loading, with the objects that are kept across loads first.
  static const std::vector<Ref<Scene>>& all();
  /// The first of them that was loaded, leaving out the holder of the objects kept across loads. None when there is
  /// none.
  static Ref<Scene> FirstLoaded();
  /// The scene that new objects go to.
  static Ref<Scene> active();
  static void SetActive(Ref<Scene> scene);

  /// Makes the object a root of `scene`.
  static void MoveToScene(Ref<SceneObject> object, Ref<Scene> scene);
  /// Lets the object's whole hierarchy survive every scene load.
  static void KeepAcrossLoads(Ref<SceneObject> object);

  static Event<Ref<Scene>>& OnLoaded();
  /// Given the scene's name, since the scene is gone.
  static Event<const std::string&>& OnUnloaded();

  // Searches walk every scene depth first: keep what they find. They see active objects unless told otherwise.
  /// By name, or by the end of a path such as "Level/GameLayer". A leading slash starts at a root.
  static Ref<SceneObject> FindObject(std::string_view path, bool includeInactive = false);
  static Ref<SceneObject> FindWithTag(std::string_view tag, bool includeInactive = false);
  static std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag, bool includeInactive = false);
  template <class T>
  static Ref<T> FindComponent(bool includeInactive = false) {
    Ref<T> found;
    Walk(includeInactive, [&](SceneObject& object) { return bool(found = object.GetComponent<T>()); });
    return found;
  }
  template <class T>
  static std::vector<Ref<T>> FindComponents(bool includeInactive = false) {
    std::vector<Ref<T>> found;
    Walk(includeInactive, [&](SceneObject& object) {
      for (const Ref<T>& component : object.GetComponents<T>()) found.push_back(component);
      return false;
    });
    return found;
  }
  /// Visits objects until `visit` answers true. The hierarchy must not change meanwhile.
  static bool Walk(bool includeInactive, FunctionRef<bool(SceneObject&)> visit);

 private:
  friend class Application;
  struct Request;

  static std::vector<Request>& requests();
  static void AdvanceRequests();
  static bool Advance(Request& request);
  static Ref<Scene> Build(std::string_view name);
  static void Activate(Ref<Scene> scene, Mode mode);
};
