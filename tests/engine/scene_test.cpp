/*
 * Runs a probe component through loading, cloning, destruction, reparenting, tasks and events, and
 * compares what it noted with the expected order. The probe's hooks, its tasks and its event
 * handler all append a line to one shared list. That list outlives a single test, so tests drain
 * or clear it before they count on its contents. Fields set from the YAML make a probe disable
 * itself, destroy another object or switch its own object off in the middle of a hook.
 */
#include "support/testing.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::vector<std::string> calls;

// Hands over the list and leaves it empty, so that the next expectation sees only what was noted
// since.
std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

}  // namespace

/// Notes its hooks, and can be told to do something in one of them.
class HookProbe : public Component {
 public:
  void OnCreate() override {
    Note("create");
    // Disabled this early, the probe gets no enable, start or update, yet still its destroy.
    if (shy) setEnabled(false);
  }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  // Notes the first count as soon as it runs and waits after each one, so Count(1) still takes
  // half a second to end.
  Task Count(int times) {
    for (int time = 0; time < times; ++time) {
      calls.push_back(Format("count {0}", time));
      co_yield Task::Seconds(0.5f);
    }
  }

  // Waits for a count both as a nested task and as one started by itself. StopAllTasks also ends
  // the task that calls it, but only at its next yield: "stopped" is still noted, "never" is not.
  Task CountTwiceThenStopItself() {
    co_yield Count(1);
    co_yield StartTask(Count(1));
    StopAllTasks();
    calls.push_back("stopped");
    co_yield Task::NextFrame();
    calls.push_back("never");
  }

  void Hear(int number) { calls.push_back(Format("{0} hears {1}", name(), number)); }

  bool shy = false;
  Ref<HookProbe> other;
  std::string destroysOtherIn;
  std::string switchesItselfOffIn;

 private:
  // Notes the hook before acting on it, so whatever the action sets off comes later in the list.
  void Note(std::string_view hook) {
    calls.push_back(Format("{0} {1}", name(), hook));
    // The reference turns false once its object is destroyed, so an update that comes round again
    // destroys nothing twice.
    if (hook == destroysOtherIn && other) DestroyImmediate(other->object());
    if (hook == switchesItselfOffIn) object()->SetActive(false);
  }
};

// The YAML in the tests sets these fields by the names listed here.
REFLECT(HookProbe, Component) {
  FIELD(shy);
  FIELD(other);
  FIELD(destroysOtherIn);
  FIELD(switchesItselfOffIn);
}

TEST(Scene, HooksRunInOrderFromLoadingToUnloading) {
  Content::Define("Tests/Base", "{components: {HookProbe: {}}, children: [{name: B, components: {HookProbe: {}}}]}");
  Content::Define("Scenes/test", R"(
objects:
  - {name: A, extends: Tests/Base, components: {HookProbe: {other: ./B}}}
  - {name: Shy, components: {HookProbe: {shy: true, other: /A/B}}}
  - {name: Off, active: false, components: {HookProbe: {}}})");
  // Start and update are expected even while game time stands still.
  Time::setTimeScale(0.f);
  const auto loading = Scenes::LoadAsync("test");
  ASSERT_TRUE(RunUntil([&] { return loading->isDone; }));
  // Create and enable come in pairs, parent before child, and all of them precede the first start.
  // Off, being inactive, gets no hook at all.
  EXPECT_THAT(TakeCalls(), ElementsAre("A create", "A enable", "B create", "B enable", "Shy create", "A start",
                                       "B start", "A update", "B update"));

  const auto original = Scenes::FindObject("A")->GetComponent<HookProbe>();
  const auto clone = Instantiate(original, Placement{.active = false});
  // A reference that points inside the cloned hierarchy leads to the clone's own child, not to the
  // original's.
  EXPECT_EQ(clone->other->parent(), clone->object());
  EXPECT_EQ(Scenes::FindObject("Shy")->GetComponent<HookProbe>()->other, original->other);

  Scenes::Unload(Scenes::Find("test"));
  // Every disable comes before the first destroy. The clone was never active, so it leaves no
  // note, though it goes with the scene too.
  EXPECT_THAT(TakeCalls(), ElementsAre("A disable", "B disable", "A destroy", "B destroy", "Shy destroy"));
  EXPECT_FALSE(original || clone);
}

TEST(Scene, ObjectsMayDestroyThemselvesAndEachOtherFromAnyHook) {
  for (const char* hook : {"create", "enable", "start", "update", "disable", "destroy"}) {
    // The killer's own object, its parent and its sibling, each tried with all six hooks: eighteen
    // cases.
    for (const char* victim : {".", "..", "../Sibling"}) {
      SCOPED_TRACE(Format("{0} destroys {1}", hook, victim));
      const Ref<SceneObject> root = Spawn(Format(R"(
components: {{HookProbe: }}
children:
  - {{name: Killer, components: {{HookProbe: {{destroysOtherIn: {0}, other: {1} }} }} }}
  - {{name: Sibling, components: {{HookProbe: }} }})",
                                                 hook, victim));
      RunFrames(2);
      // Brings on disable and destroy for a killer still alive; by now it, or the whole root, may
      // already be gone.
      if (root) DestroyImmediate(root->FindChild("Killer"));
      Destroy(root);
      RunFrames();
      const auto count = [](std::string_view what) {
        return std::ranges::count_if(calls, [&](const std::string& call) { return call.ends_with(what); });
      };
      // How many objects got as far as create differs from case to case, so only the balance is
      // checked: what was created is destroyed once, what was enabled is disabled once.
      EXPECT_EQ(count("create"), count("destroy"));
      EXPECT_EQ(count("enable"), count("disable"));
      EXPECT_THAT(Scenes::FindComponents<HookProbe>(true), IsEmpty());
      calls.clear();
    }
  }
}

TEST(Scene, ADeadReferenceIsAFaultOfTheCallbackAndTheGameGoesOn) {
  const LogCapture log(LogCapture::ExpectFaults);
  const Ref<SceneObject> doomed = SceneObject::Create("Doomed");
  const auto user = SceneObject::Create("User")->AddComponent<HookProbe>();
  Destroy(doomed, 1.f);
  int uses = 0;
  // One call falls within Doomed's single second of life; the next, at 1.25 seconds, meets the
  // dead reference. The three seconds leave room for further calls, so a single logged fault shows
  // that it does not repeat.
  user->CallRepeating(0.75f, 0.5f, [&] { uses += doomed->activeSelf(); });
  RunSeconds(3.f);
  EXPECT_EQ(uses, 1);
  ASSERT_EQ(log.Count("NullReferenceException"), 1);
  EXPECT_EQ(log.entries.back().context, "User");
}

TEST(Scene, ReparentingKeepsEitherTheWorldOrTheLocalPlace) {
  const auto rider = Spawn("{position: [10, 1, 2], scale: [-1, 1]}");
  const auto lantern = Spawn("{position: [12, 1, 0], rotation: 30}");
  lantern->SetParent(rider);
  EXPECT_EQ(lantern->position(), Vector3(12, 1, 0));
  // The world offset of 2 in x, divided by the rider's scale of -1, gives -2; the mirroring also
  // turns the rotation of 30 into -30.
  EXPECT_EQ(lantern->localPosition(), Vector3(-2, 0, -2));
  EXPECT_EQ(lantern->localRotation(), -30.f);
  rider->setLocalScaleX(1.f);
  // Now 10 + 1 * -2 = 8: the local place stays and the world place follows the parent.
  EXPECT_EQ(lantern->x(), 8.f);
  // Passing false keeps the local place, so the local -2 becomes the world x.
  lantern->SetParent(nullptr, false);
  EXPECT_EQ(lantern->x(), -2.f);
}

// An object whose own flag is off is out of the hierarchy with everything below it, however it got there: switched
// off, cloned off, put under an object that is off, or switching itself off as it comes up, as a pooled one does.
TEST(Scene, AnObjectSwitchedOffIsInactiveWithAllBelowIt) {
  const auto hierarchy = [](std::string_view probe) {
    return Spawn(Format(
        "{{components: {{HookProbe: {0}}}, children: [{{name: Child, children: [{{name: Grandchild}}]}}]}}", probe));
  };
  const auto expectOff = [](Ref<SceneObject> root) {
    EXPECT_FALSE(root->activeSelf());
    for (const Ref<SceneObject>& object : {root, root->FindChild("Child"), root->FindChild("Child/Grandchild")}) {
      EXPECT_FALSE(object->activeInHierarchy()) << object->hierarchyPath();
      // Only the root carries a probe; for the two below it the component is null and the check
      // passes.
      EXPECT_FALSE(object->GetComponent<HookProbe>() && object->GetComponent<HookProbe>()->isActiveAndEnabled());
    }
    EXPECT_TRUE(root->FindChild("Child")->activeSelf()) << "a child keeps its own flag";
  };

  const Ref<SceneObject> switched = hierarchy("{}");
  switched->SetActive(false);
  expectOff(switched);
  switched->SetActive(true);
  EXPECT_TRUE(switched->FindChild("Child/Grandchild")->activeInHierarchy()) << "and comes back with it";

  // The source is active again here, so it is the placement alone that makes the clone inactive.
  expectOff(Instantiate(switched, Placement{.active = false}));

  const Ref<SceneObject> shelf = Spawn("{active: false}");
  const Ref<SceneObject> parked = hierarchy("{}");
  parked->SetParent(shelf, false);
  EXPECT_FALSE(parked->FindChild("Child/Grandchild")->activeInHierarchy()) << "under an object that is off";
  // Its own flag was still on under the shelf. Switched off there, it must stay off once it leaves
  // the inactive parent.
  parked->SetActive(false);
  parked->SetParent(nullptr, false);
  expectOff(parked);

  for (const char* hook : {"create", "enable"}) {
    SCOPED_TRACE(hook);
    calls.clear();
    const Ref<SceneObject> shy = hierarchy(Format("{{switchesItselfOffIn: {0}}}", hook));
    expectOff(shy);
    // Two frames would give a probe wrongly left active the time to start and update.
    RunFrames(2);
    expectOff(shy);
    EXPECT_EQ(std::ranges::count(calls, Format("{0} update", shy->name())), 0);
  }
  calls.clear();
}

TEST(Task, EndsWithItsObjectButNotWithItsComponent) {
  // The component is disabled from the start, yet its task runs. It also notes no enable or
  // disable when its object is switched below.
  const auto probe = Spawn("components: {HookProbe: {enabled: false}}")->GetComponent<HookProbe>();
  calls.clear();
  const TaskHandle task = probe->StartTask(probe->Count(9));
  EXPECT_THAT(TakeCalls(), ElementsAre("count 0"));
  // Half a second is thirty frames here: after 29 nothing has happened, and the next one brings
  // the second count.
  RunFrames(29);
  EXPECT_THAT(calls, IsEmpty());
  RunFrames();
  EXPECT_THAT(TakeCalls(), ElementsAre("count 1"));
  probe->object()->SetActive(false);
  probe->object()->SetActive(true);
  // Switching the object off ended the task, and switching it on again does not revive it.
  EXPECT_FALSE(task);

  probe->StartTask(probe->CountTwiceThenStopItself());
  RunSeconds(2.f);
  EXPECT_THAT(calls, ElementsAre("count 0", "count 0", "stopped"));
}

TEST(Event, ListenersLapseWithTheirOwnerAndMayChangeDuringADispatch) {
  const auto listener = [](const char* name) { return SceneObject::Create(name)->AddComponent<HookProbe>(); };
  const auto twice = listener("Twice"), dead = listener("Dead"), removed = listener("Removed"), late = listener("Late");
  Event<int> event;
  // Runs first in each dispatch. Removed, still waiting its turn, is not called any more, while
  // Late, added during event 1, first hears event 2 and hears it once although it is subscribed
  // again then.
  event.Subscribe(twice, [&](int) {
    event.Unsubscribe(removed, &HookProbe::Hear);
    event.Subscribe(late, &HookProbe::Hear);
  });
  // Twice subscribes the same method two times but hears each event once.
  for (const auto& probe : {twice, twice, dead, removed}) event.Subscribe(probe, &HookProbe::Hear);
  DestroyImmediate(dead);
  calls.clear();
  event(1);
  event(2);
  EXPECT_THAT(calls, ElementsAre("Twice hears 1", "Twice hears 2", "Late hears 2"));
}
