/*
 * Turns changes of activity, enabling and destruction into hook calls in a dependable order.
 * RefreshActivity collects the components whose object changed, sorts them and passes them through
 * Refresh and RefreshEnabled, which compare the wanted state with flags kept in the component.
 * Live components sit in per-hook lists that RunHook walks. Destruction runs the hooks first, then
 * cuts the handles and buries the object; its memory stays until FreeTheDead, so raw pointers held
 * further up the call stack remain readable.
 */
#include "engine/scene/lifecycle.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/task_scheduler.h"

namespace {

using Hook = Component::Hook;

// RunHook uses the enum value itself as the index, so these must stay the first values of Hook, in
// the same order here, in the methods below and in placeInHookList.
constexpr std::array perFrameHooks = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};
constexpr std::array perFrameMethods = {&Component::OnFixedUpdate, &Component::OnUpdate, &Component::OnLateUpdate};
constexpr size_t ComponentsAhead = 4;

/// The live components with one per-frame hook, in the order they joined. One that leaves makes a gap until the next
/// run.
struct HookList {
  // Plain pointers, so a component must leave before its memory is freed. Its placeInHookList
  // holds its index here, which makes leaving possible without a search.
  std::vector<Component*> components;
  bool hasGaps = false;
};

struct Change {
  int order;
  size_t sequence;
  Ref<Component> component;
};

struct PendingDestruction {
  Ref<Object> target;
  double time;
};

struct State {
  std::array<HookList, perFrameHooks.size()> hookLists;
  std::vector<Ref<Component>> waitingToStart;
  std::vector<Change> changes;  // a stack: a hook may activate more objects
  std::vector<PendingDestruction> pendingDestructions;
  // Owns objects whose handles are already dead.
  std::vector<std::unique_ptr<Object>> dead;
};

State& state() {
  static auto* state = new State;
  return *state;
}

}  // namespace

void Lifecycle::RefreshActivity(std::span<const Ref<SceneObject>> roots) {
  std::vector<Change>& changes = state().changes;
  // A hook run below may call this method again. The inner call works above this mark and cuts the
  // stack back to it, which leaves the outer call's entries untouched.
  const size_t first = changes.size();
  for (const Ref<SceneObject>& root : roots) {
    if (root) CollectChanged(*root, root->_parent ? root->_parent->_activeInHierarchy : !root->isTemplate());
  }
  std::sort(changes.begin() + first, changes.end(), [](const Change& a, const Change& b) {
    // The sequence breaks ties, as std::sort alone would not keep equal orders in hierarchy order.
    return std::tie(a.order, a.sequence) < std::tie(b.order, b.sequence);
  });
  // By index, since a nested call may reallocate the vector. An earlier hook may also have
  // destroyed a later component, whose handle is then null.
  for (size_t index = first, end = changes.size(); index < end; ++index) {
    if (Component* component = changes[index].component.get()) Refresh(*component);
  }
  changes.resize(first);
}

void Lifecycle::CollectChanged(SceneObject& object, bool parentIsActive) {
  const bool active = parentIsActive && object._activeSelf && !object._dying;
  // Descendants can be skipped too: their activity derives from this object's, which stays as it
  // was.
  if (active == object._activeInHierarchy) return;
  object._activeInHierarchy = active;
  std::vector<Change>& changes = state().changes;
  // With orders -1000 and 0, activation sorts them as -1000, 0. Deactivation negates them to 1000
  // and 0, so the component of order 0 goes first.
  for (const Ref<Component>& component : object._components) {
    // What comes up first goes down last.
    changes.push_back({component->activationOrder() * (active ? 1 : -1), changes.size(), component});
  }
  for (const Ref<SceneObject>& child : object._children) CollectChanged(*child, active);
}

// Acts on the present state, not on the change that led here, so an entry that a hook has since
// overtaken does no harm. Deactivation ends tasks but leaves delayed calls running.
void Lifecycle::Refresh(Component& component) {
  if (!component.activeInHierarchy()) {
    TaskScheduler::Stop(component, TaskScheduler::Kind::Task);
  } else if (!component._engineState.dying && !std::exchange(component._engineState.created, true)) {
    // A component that enables or disables itself while it is created hears of it once it is made.
    component._engineState.creating = true;
    Guarded(&component, [&] { component.OnCreate(); });
    component._engineState.creating = false;
  }
  // Settles what OnCreate left behind: a component that disabled itself there gets neither
  // OnEnable nor OnDisable.
  RefreshEnabled(component);
}

void Lifecycle::RefreshEnabled(Component& component) {
  auto& life = component._engineState;
  if (life.creating) return;
  const bool live = life.created && !life.dying && component.isActiveAndEnabled();
  // The flag changes before the hook runs. A hook that switches the component again therefore
  // compares with the new state, and a repeated request ends here.
  if (std::exchange(life.live, live) == live) return;
  if (!live) {
    LeaveHookLists(component);
    Guarded(&component, [&] { component.OnDisable(); });
    return;
  }
  // Stays out of the hook lists until OnStart has run, so no update can come before it. If it is
  // switched off and on while waiting, it is queued twice; the started flag makes the second entry
  // void.
  if (component.Overrides(Hook::Start) && !life.started) {
    state().waitingToStart.push_back(&component);
  } else {
    JoinHookLists(component);
  }
  Guarded(&component, [&] { component.OnEnable(); });
}

void Lifecycle::JoinHookLists(Component& component) {
  for (size_t hook = 0; hook < perFrameHooks.size(); ++hook) {
    int32_t& place = component._engineState.placeInHookList[hook];
    if (place >= 0 || !component.Overrides(perFrameHooks[hook])) continue;
    std::vector<Component*>& list = state().hookLists[hook].components;
    place = static_cast<int32_t>(list.size());
    list.push_back(&component);
  }
}

void Lifecycle::LeaveHookLists(Component& component) {
  for (size_t hook = 0; hook < perFrameHooks.size(); ++hook) {
    const int32_t place = std::exchange(component._engineState.placeInHookList[hook], -1);
    if (place < 0) continue;
    // Leaves a null instead of erasing, because RunHook may be walking this list and the other
    // components' places must stay true.
    state().hookLists[hook].components[place] = nullptr;
    state().hookLists[hook].hasGaps = true;
  }
}

void Lifecycle::RunStartHooks() {
  std::vector<Ref<Component>>& waiting = state().waitingToStart;
  // The size is read anew each time: what an OnStart enables is started in this same pass.
  for (size_t index = 0; index < waiting.size(); ++index) {
    Component* component = waiting[index].get();
    // Started is set only for a live component. One that was disabled while waiting is passed over
    // here and queued again when it is next enabled.
    if (!component || !component->_engineState.live || std::exchange(component->_engineState.started, true)) continue;
    Guarded(component, [&] { component->OnStart(); });
    // OnStart may have disabled or destroyed the component. The pointer can still be read then, as
    // the dead keep their memory for now.
    if (component->_engineState.live) JoinHookLists(*component);
  }
  waiting.clear();
}

void Lifecycle::RunHook(Hook hook) {
  const auto which = static_cast<size_t>(hook);
  auto& [components, hasGaps] = state().hookLists[which];
  // Closes the gaps before the walk: [a, null, b] becomes [a, b], and the place of b goes from 2
  // to 1.
  if (std::exchange(hasGaps, false)) {
    std::erase(components, nullptr);
    for (size_t place = 0; place < components.size(); ++place) {
      components[place]->_engineState.placeInHookList[which] = static_cast<int32_t>(place);
    }
  }
  const auto method = perFrameMethods[which];
  // The count is fixed at the start, so components that join during the run wait for the next one.
  // Those that leave during it are met as null.
  for (size_t place = 0, count = components.size(); place < count; ++place) {
    // The components lie apart, and a crowd's hooks wait on memory more than they compute.
    if (place + ComponentsAhead < count) __builtin_prefetch(components[place + ComponentsAhead]);
    if (Component* component = components[place]) Guarded(component, [=] { (component->*method)(); });
  }
}

// Works in rounds. Each marks the objects as dying, collects components that have not had their
// destroy hook, and runs the hooks; the first round that finds none ends the loop. Only then are
// objects unlinked and killed, so during the hooks the whole hierarchy is still in place.
void Lifecycle::DestroyHierarchies(std::vector<Ref<SceneObject>> roots) {
  // A hook that destroys its own object again ends up with no roots here, which stops the
  // recursion.
  std::erase_if(roots, [](const Ref<SceneObject>& root) { return !root || root->_dying; });

  // The hooks may hang more objects into the dying hierarchies, and those are owed their hooks too.
  for (std::vector<Ref<Component>> doomed;; doomed.clear()) {
    for (const Ref<SceneObject>& root : roots) {
      if (!root) continue;
      root->ForEachInHierarchy([&](SceneObject& object) {
        object._dying = true;
        for (const Ref<Component>& component : object._components) {
          if (!component->_engineState.dying) doomed.push_back(component);
        }
      });
    }
    if (doomed.empty()) break;
    // Dying objects count as inactive, so the active ones get their OnDisable here, ahead of the
    // first OnDestroy of this round.
    RefreshActivity(roots);
    // Highest order first, which leaves the engine's own components, at -1000, for last. A
    // component that is already gone counts as 0 and is skipped below.
    std::ranges::stable_sort(doomed, std::greater(),
                             [](const Ref<Component>& one) { return one ? one->activationOrder() : 0; });
    for (const Ref<Component>& component : doomed) {
      if (component) RunDestroyHook(*component);
    }
  }

  for (const Ref<SceneObject>& root : roots) {
    // Null if a hook destroyed an object above this root, which took the root along.
    if (SceneObject* object = root.get()) {
      object->Unlink();
      Kill(*object);
    }
  }
}

void Lifecycle::DestroyComponent(Component& component) {
  if (component._engineState.dying) return;
  const Ref<Component> handle = &component;
  RunDestroyHook(component);
  if (!handle) return;  // its hook destroyed the whole object
  std::erase(component._host->_components, handle);
  std::erase(component._host->_transformWatchers, &component);
  std::erase_if(component._host->_contactListeners,
                [&](const auto& listener) { return listener.component == &component; });
  Kill(component);
}

void Lifecycle::RunDestroyHook(Component& component) {
  // Set before the hooks: it makes RefreshEnabled take the component out of service, and lets a
  // second request from within a hook return at once.
  if (std::exchange(component._engineState.dying, true)) return;
  RefreshEnabled(component);
  if (component._engineState.created) Guarded(&component, [&] { component.OnDestroy(); });
}

void Lifecycle::Kill(SceneObject& object) {
  // The list is emptied before its members are killed, so the object never holds handles to dead
  // children. Components go the same way below.
  for (const Ref<SceneObject>& child : std::exchange(object._children, {})) Kill(*child);
  object._transformWatchers.clear();
  object._contactListeners.clear();
  for (const Ref<Component>& component : std::exchange(object._components, {})) Kill(*component);
  object._activeInHierarchy = false;
  object.KillHandles();
  Bury(std::unique_ptr<Object>(&object));
}

void Lifecycle::Kill(Component& component) {
  // Death ends delayed calls as well, which deactivation spares. Otherwise their actions could
  // reach a freed component.
  TaskScheduler::Stop(component, TaskScheduler::Kind::Task);
  TaskScheduler::Stop(component, TaskScheduler::Kind::DelayedCall);
  component.KillHandles();
  Bury(std::unique_ptr<Object>(&component));
}

void Lifecycle::Bury(std::unique_ptr<Object> object) { state().dead.push_back(std::move(object)); }

void Lifecycle::DestroyLater(Ref<Object> target, float delay) {
  // At game time 12, a delay of 1.5 is due at 13.5. Zero or less is stored as 0, which is due at
  // the next DestroyDue.
  const double time = delay > 0.f ? Time::timeAsDouble() + static_cast<double>(delay) : 0.0;
  state().pendingDestructions.push_back({target, time});
}

void Lifecycle::DestroyDue() {
  std::vector<PendingDestruction>& pending = state().pendingDestructions;
  // Destroy hooks may append entries, so this goes by index and reads the size anew; an entry
  // without delay is then served in the same pass. The target is taken out before the call, and
  // the cleanup below also drops entries whose target died some other way.
  for (size_t index = 0; index < pending.size(); ++index) {
    if (pending[index].time <= Time::timeAsDouble()) DestroyImmediate(std::exchange(pending[index].target, nullptr));
  }
  std::erase_if(pending, [](const PendingDestruction& entry) { return !entry.target; });
}

void Lifecycle::FreeTheDead() {
  std::vector<std::unique_ptr<Object>>& dead = state().dead;
  for (size_t index = 0; index < dead.size(); ++index) dead[index].reset();  // a destructor may bury more
  dead.clear();
}
