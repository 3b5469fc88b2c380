/*
 * Keeps the list of loaded scenes, takes them through building, activation and unloading, and
 * searches the objects in them. Load builds and activates in one call, while LoadAsync and
 * UnloadAsync only queue a request that AdvanceRequests carries out step by step. A built scene
 * stays out of the list until Activate enters it, refreshes its objects' activity and raises
 * OnLoaded. All of this works on shared static state without locks, so calls belong on one thread.
 */
#include "engine/scene/scenes.h"

#include "engine/content/content.h"
#include "engine/content/object_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/lifecycle.h"

/// A load that has a name, or else an unload.
struct Scenes::Request {
  std::string name;
  Mode mode = Mode::Single;
  // The scene to remove, or for a load none until Build has run, which is how Advance tells its
  // two steps apart.
  Ref<Scene> scene;
  std::shared_ptr<SceneOperation> operation = std::make_shared<SceneOperation>();
};

namespace {

constexpr float progressWhenBuilt = 0.9f;

struct State {
  std::vector<Ref<Scene>> loaded;
  Ref<Scene> active;
  Ref<Scene> kept;
  Event<Ref<Scene>> onLoaded;
  Event<const std::string&> onUnloaded;
};

State& state() {
  static auto* state = new State;
  return *state;
}

std::string ResourceOf(std::string_view sceneName) { return Format("Scenes/{0}", sceneName); }

bool WalkBelow(const std::vector<Ref<SceneObject>>& objects, bool includeInactive,
               FunctionRef<bool(SceneObject&)> visit) {
  return std::ranges::any_of(objects, [&](const Ref<SceneObject>& object) {
    // An inactive object hides its whole subtree, since nothing below it can be active in the
    // hierarchy.
    if (!includeInactive && !object->activeInHierarchy()) return false;
    return visit(*object) || WalkBelow(object->children(), includeInactive, visit);
  });
}

bool PathEndsAt(const SceneObject& object, std::string_view path) {
  const size_t slash = path.rfind('/');
  // Without a slash, npos + 1 wraps to 0 and the whole path is taken as the name.
  if (object.name() != path.substr(slash + 1)) return false;
  if (slash == path.npos) return true;
  if (slash == 0) return !object.parent();
  // For "Level/GameLayer", the object has matched GameLayer and its parent is now tested against
  // Level; what lies above that is free.
  return object.parent() && PathEndsAt(*object.parent(), path.substr(0, slash));
}

}  // namespace

std::vector<Scenes::Request>& Scenes::requests() {
  static auto* requests = new std::vector<Request>;
  return *requests;
}

bool Scenes::Exists(std::string_view name) { return Content::Exists(ResourceOf(name)); }

Ref<Scene> Scenes::Load(std::string_view name, Mode mode) {
  const Ref<Scene> scene = Build(name);
  // The other scenes are unloaded only in Activate, so a missing scene leaves them as they are.
  if (scene) Activate(scene, mode);
  return scene;
}

std::shared_ptr<SceneOperation> Scenes::LoadAsync(std::string_view name, Mode mode) {
  return requests().emplace_back(Request{std::string(name), mode}).operation;
}

std::shared_ptr<SceneOperation> Scenes::UnloadAsync(Ref<Scene> scene) {
  return requests().emplace_back(Request{.scene = scene}).operation;
}

Ref<Scene> Scenes::CreateEmpty(std::string name) { return state().loaded.emplace_back(new Scene(std::move(name))); }

Ref<Scene> Scenes::Build(std::string_view name) {
  if (!Exists(name)) {
    Log::Fault("There is no scene '{0}'", name);
    return nullptr;
  }
  auto* scene = new Scene(std::string(name));
  ObjectReader::ReadScene(Content::NodeOf(ResourceOf(name)), *scene);
  return scene;
}

void Scenes::Activate(Ref<Scene> scene, Mode mode) {
  if (mode == Mode::Single) {
    // Walks a copy, because Unload erases from the loaded list.
    for (const Ref<Scene>& other : std::vector(state().loaded)) {
      if (other != state().kept) Unload(other);
    }
    state().active = scene;
    Time::_sceneLoadTime = Time::timeAsDouble();
  }
  // Listed before its activity is refreshed, so that searches made by the hooks find its objects.
  state().loaded.push_back(scene);
  Lifecycle::RefreshActivity(scene->_roots);
  OnLoaded()(scene);
}

void Scenes::Unload(Ref<Scene> scene) {
  if (!scene) return;
  // The hooks may create more objects in it.
  const auto isSpared = [](const Ref<SceneObject>& root) { return !root->_dying; };
  while (scene && std::ranges::any_of(scene->_roots, isSpared)) Lifecycle::DestroyHierarchies(scene->_roots);

  // A hook may have unloaded this same scene during the loop above, and then the handle is dead.
  Scene* emptied = scene.get();
  if (!emptied) return;
  std::erase(state().loaded, scene);
  emptied->KillHandles();
  Lifecycle::Bury(std::unique_ptr<Object>(emptied));
  // The name can still be read, as buried memory lasts to the end of the frame.
  OnUnloaded()(emptied->_name);
}

void Scenes::UnloadAll() {
  // A built scene that waits for activation is not in the loaded list, so it is unloaded through
  // its request.
  for (const Request& request : std::exchange(requests(), {})) Unload(request.scene);
  while (!state().loaded.empty()) Unload(state().loaded.back());
}

void Scenes::AdvanceRequests() {
  // One step of the oldest request a frame, so that they finish in the order they were made.
  if (requests().empty()) return;
  // Copied and taken off the queue before it runs, since hooks may add requests meanwhile and move
  // the vector's elements.
  Request request = requests().front();
  requests().erase(requests().begin());
  if (!Advance(request)) {
    // Back at the front, so a load held by allowActivation also holds up the requests behind it.
    requests().insert(requests().begin(), request);
    return;
  }
  request.operation->progress = 1.f;
  request.operation->isDone = true;
  request.operation->OnCompleted();
}

bool Scenes::Advance(Request& request) {
  if (request.name.empty()) {
    Unload(request.scene);
    return true;
  }
  if (!request.scene) {
    request.scene = Build(request.name);
    request.operation->progress = progressWhenBuilt;
    // A missing scene ends the request here; a built one is activated by a later call at the
    // earliest.
    return !request.scene;
  }
  if (!request.operation->allowActivation) return false;
  Activate(request.scene, request.mode);
  return true;
}

Ref<Scene> Scenes::Find(std::string_view name) {
  const auto found = std::ranges::find_if(all(), [&](const Ref<Scene>& scene) { return scene->name() == name; });
  return found == all().end() ? nullptr : *found;
}

const std::vector<Ref<Scene>>& Scenes::all() { return state().loaded; }

Ref<Scene> Scenes::FirstLoaded() {
  const auto first = std::ranges::find_if(all(), [](const Ref<Scene>& scene) { return scene != state().kept; });
  return first == all().end() ? nullptr : *first;
}

Ref<Scene> Scenes::active() {
  // Empty at first and after the active scene is unloaded. The answer is then another loaded scene
  // or a new empty one, but never the holder of the kept objects.
  if (!state().active) {
    const auto other = std::ranges::find_if(all(), [](const Ref<Scene>& scene) { return scene != state().kept; });
    state().active = other == all().end() ? CreateEmpty("untitled") : *other;
  }
  return state().active;
}

void Scenes::SetActive(Ref<Scene> scene) { state().active = &*scene; }

void Scenes::MoveToScene(Ref<SceneObject> object, Ref<Scene> scene) {
  object->SetParent(nullptr);
  // Tested only now, since the hooks that SetParent runs may have destroyed the object.
  if (!object || object->_dying || object->isTemplate()) return;
  object->Unlink();
  object->Link(nullptr, &*scene);
}

void Scenes::KeepAcrossLoads(Ref<SceneObject> object) {
  if (!state().kept) {
    state().kept = new Scene("kept across loads");
    state().loaded.insert(state().loaded.begin(), state().kept);
  }
  if (object->scene() != state().kept) MoveToScene(object->root(), state().kept);
}

Event<Ref<Scene>>& Scenes::OnLoaded() { return state().onLoaded; }
Event<const std::string&>& Scenes::OnUnloaded() { return state().onUnloaded; }

bool Scenes::Walk(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) {
  return std::ranges::any_of(all(),
                             [&](const Ref<Scene>& scene) { return WalkBelow(scene->_roots, includeInactive, visit); });
}

Ref<SceneObject> Scenes::FindObject(std::string_view path, bool includeInactive) {
  Ref<SceneObject> found;
  // The assignment is reached only on a match, and its truth then ends the walk.
  Walk(includeInactive, [&](SceneObject& object) { return PathEndsAt(object, path) && (found = &object); });
  return found;
}

Ref<SceneObject> Scenes::FindWithTag(std::string_view tag, bool includeInactive) {
  Ref<SceneObject> found;
  Walk(includeInactive, [&](SceneObject& object) { return object.CompareTag(tag) && (found = &object); });
  return found;
}

std::vector<Ref<SceneObject>> Scenes::FindAllWithTag(std::string_view tag, bool includeInactive) {
  std::vector<Ref<SceneObject>> found;
  Walk(includeInactive, [&](SceneObject& object) {
    if (object.CompareTag(tag)) found.push_back(&object);
    return false;
  });
  return found;
}
