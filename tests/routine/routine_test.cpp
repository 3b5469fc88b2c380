/*
 * Runs small routines on the live frame driver and checks how they start, wait, call one another,
 * skip, stop, fail, jump between states and wake on events or argument values. Drill holds the
 * bodies together with the handles and counters they use; the RoutineTest fixture spawns one for a
 * test, which then creates the handles it needs, starts them and lets frames run. Bodies report
 * through the shared list heard, which a test empties as it checks it. A handle that a body calls
 * through has to be created before that body starts.
 */
#include "routine/routine.h"

#include <bit>
#include <optional>
#include <thread>
#include <tuple>

#include "engine/canvas/canvas_group.h"
#include "routine/core/inspection.h"
#include "routine/events/skein_behaviour_time.h"
#include "routine/ready_made/exact_arguments.h"
#include "routine/ready_made/skein_ui.h"
#include "routine/support/dynamic_property.h"
#include "support/testing.h"

using testing::ElementsAre;

namespace {

// Shared by the bodies and the tests, so what one test leaves here would show up in the next; the
// fixture empties it before a test begins.
std::vector<std::string> heard;

// Hands over the list and leaves an empty one behind, so a second check sees just what came after
// the first.
std::vector<std::string> TakeHeard() { return std::exchange(heard, {}); }

/// Counts its live copies, so that a frame torn down twice shows as a negative count.
struct Tracked {
  Tracked() { ++live; }
  // Declaring a copy constructor leaves the type without a move constructor, so a move copies as
  // well and is counted. Otherwise the destructor would count down for objects that had not been
  // counted up.
  Tracked(const Tracked& other) : text(other.text) { ++live; }
  ~Tracked() { --live; }
  // A text of this length normally takes memory of its own, which a second teardown would release
  // twice.
  std::string text = "a text too long to be kept inside the string itself";
  static inline int live = 0;
};

// The bodies below pass the places 1 to 5 as here, so a place of 0 matches none of them and lets a
// body run whole.
[[gnu::noinline]] void FailAt(int place, int here) {
  if (place == here) throw std::runtime_error(Format("broke at {0}", here));
}

/// Makes the run's frame driver once, as the program does at launch.
void EnsureDriver() {
  if (!SkeinBehaviourTime::default_()) SkeinBehaviourTime::CreateDefault();
}

/// A responder that is not a routine, and so may let a failure out of its call.
struct Listener : SkeinEvent::IResponder {
  Listener(std::string label, bool fails) : label(std::move(label)), fails(fails) {}
  void OnEvent() override {
    // Counted before the throw, so a call that fails counts too.
    ++calls;
    if (fails) throw std::runtime_error("the listener broke");
  }
  void OnEventCancel(SkeinEvent&) override {}
  const std::string& name() const override { return label; }

  std::string label;
  bool fails;
  int calls = 0;
};

}  // namespace

/// Holds one routine of each shape that these tests need.
class Drill : public Component {
 public:
  // Single bits, because the states serve as goto ids.
  enum class State { Guard = 1, Chase = 2, Flee = 4 };

  // Plain routines.
  Routine::Steps Spin();
  Routine::Steps Double(int amount, Routine::Return<int>& result);
  Routine::Steps Ask(int amount, Routine::Return<int>& result);
  Routine::Steps Nap(Routine::Return<int>& result);
  Routine::Steps Relay();
  Routine::Steps Timed();
  Routine::Steps SetUpOnce();
  Routine::Steps OrderOfFrame();
  Routine::Steps Loiter();
  Routine::Steps CountUpdates();
  Routine::Steps CountRealUpdates();
  Routine::Steps SkipThrough();
  Routine::Steps StopMyself();
  Routine::Steps Blink();
  Routine::Steps AwaitBlink();
  Routine::Steps Expect(Ref<SceneObject>& seen);
  Routine::Steps SkipThenTrigger();
  Routine::Steps CallNothing();
  Routine::Steps Count();
  Routine::Steps CallCounted();
  Routine::Steps EndSkipAndLoiter();
  Routine::Steps Quick();
  Routine::Steps CallBoth();
  Routine::Steps Host();
  Routine::Steps CallHost();

  ISkein<> host, callHost;
  bool hostStillExecuting = false;

  Routine::Steps QuickSeconds();
  Routine::Steps AwaitLevel();
  Routine::Steps ExpectNumber(int& number);
  Routine::Steps MixWaits();
  // The two start out different, so the test's comparison for equality cannot hold when the body
  // has set neither.
  int quickFrame = -1, secondsFrame = -2;
  SkeinValue<int> level{0, "Level"};
  // Handed to a wait as its check although nothing in these tests fires it, which shows that the
  // wait is woken by something else.
  SkeinTrigger never{"Never"};

  Routine::Steps ExpectBits(uint64_t& bits);
  Routine::Steps ExpectShare(float& share);
  Routine::Steps ExpectObject(Ref<SceneObject>& seen);
  Routine::Steps AwaitHolder();
  SkeinValue<Ref<SceneObject>> holder{nullptr, "Holder"};

  Routine::Steps WhereAmI();

  Routine::Steps Tally(int first, int second, int third);
  Routine::Steps Doze();
  ISkein<int, int, int> tally;
  bool setWhileExecuting = false;  ///< The tally then sets its own arguments as it starts.

  // A body that fails at the place its argument names, with locals alive there, and a caller that waits for it.
  Routine::Steps Fail(int place, std::string text, Routine::Return<int>& result);
  Routine::Steps FailPartway(int place, Tracked held);
  Routine::Steps CallFail(int place);
  ISkeinReturn<int, std::string, int> failing;
  // Kept out of line, so that the question is asked from a function that the body calls; the
  // answer still has to name the routine and not this helper.
  [[gnu::noinline]] void Locate();
  std::optional<Skein::Inspection::LogLine::Frame> located;

  ISkein<> skipThenTrigger, callNothing, counted, countedCaller, skipEnder, quick, callBoth;
  // Starts at a value other than the expected 0, so that an attempt that was not made is noticed.
  int selfTriggerAnswer = -1;
  std::vector<Wait> callAnswers;
  int countedRuns = 0, quickRuns = 0;

  ISkein<> blinker, blinkAwaiter;
  ISkein<Ref<SceneObject>> expecter;
  int blinks = 0;
  Ref<SceneObject> expected;

  struct Watch;
  struct Prelude;
  struct Marker;
  Routine::Steps Settle(Routine::Return<int>& result);

  ISkein<> spin, relay, timed, orderOfFrame, loiter;
  ISkeinReturn<int, int> doubler, asker;
  ISkeinReturn<int> nap;
  ISkein<> watch;
  ISkein<> prelude;
  ISkein<> stopper;

  State wanted = State::Guard;
  bool slowToTurn = false;  ///< The watch acts one update after its selector has chosen.
  int askResult = -1;
  int updates = 0, realUpdates = 0;
  std::vector<double> skippedDeltas;
  int napsTaken = 0;
  int stopperEntries = 0;
  bool timedSeconds = false, timedRealSeconds = false;
};

REFLECT(Drill, Component) {}

ROUTINE(Drill::Spin);
Routine::Steps Drill::Spin() {
  for (;;) co_yield Routine::Yield();  // never waits
}

ROUTINE(Drill::Double).Defaults(0);
Routine::Steps Drill::Double(int amount, Routine::Return<int>& result) {
  // The result is written after the wait, so a caller that went on at once would pop 0 and not the
  // doubled amount.
  co_yield Wait::ForUpdate;
  result = amount * 2;
}

ROUTINE(Drill::Ask).Defaults(0);
Routine::Steps Drill::Ask(int amount, Routine::Return<int>& result) {
  co_yield doubler->Call(amount);
  // Popping takes the result out of the callee, so it is kept in askResult for the test to read as
  // well.
  askResult = doubler->popReturnValue();
  result = askResult + 1;
}

ROUTINE(Drill::Nap);
Routine::Steps Drill::Nap(Routine::Return<int>& result) {
  co_yield Wait::For().Seconds(1.f);
  result = ++napsTaken;
}

ROUTINE(Drill::Relay);
Routine::Steps Drill::Relay() {
  co_yield nap->Call();
  heard.push_back("relay went on");
}

ROUTINE(Drill::Timed);
Routine::Steps Drill::Timed() {
  // The two waits are kept by name, so that each can be asked after the yield whether it was met.
  const Wait seconds = Wait::For().Seconds(0.5f);
  const Wait realSeconds = Wait::For().RealSeconds(0.5f);
  co_yield seconds | realSeconds;
  timedSeconds = seconds.met();
  timedRealSeconds = realSeconds.met();
}

ROUTINE(Drill::OrderOfFrame);
Routine::Steps Drill::OrderOfFrame() {
  for (;;) {
    // The four waits are made anew in each round. The body wakes at one event, notes it and waits
    // again in time for the next event of the same frame.
    const Wait real = Wait::Until().Happening(SkeinEvent::onRealUpdate());
    const Wait update = Wait::Until().Happening(SkeinEvent::onDefaultUpdate());
    const Wait realLate = Wait::Until().Happening(SkeinEvent::onRealLateUpdate());
    const Wait late = Wait::Until().Happening(SkeinEvent::onDefaultLateUpdate());
    co_yield real | update | realLate | late;
    if (real.met()) heard.push_back("real update");
    if (update.met()) heard.push_back("update");
    if (realLate.met()) heard.push_back("real late update");
    if (late.met()) heard.push_back("late update");
  }
}

ROUTINE(Drill::Loiter);
Routine::Steps Drill::Loiter() { co_yield Wait::For().Seconds(100.f); }

ROUTINE(Drill::CountUpdates);
Routine::Steps Drill::CountUpdates() {
  for (;;) {
    co_yield Wait::ForUpdate;
    ++updates;
  }
}

ROUTINE(Drill::CountRealUpdates);
Routine::Steps Drill::CountRealUpdates() {
  for (;;) {
    co_yield SkeinEvent::onRealUpdate();
    ++realUpdates;
  }
}

ROUTINE(Drill::SkipThrough);
Routine::Steps Drill::SkipThrough() {
  co_yield Wait::For().Seconds(100.f);
  skippedDeltas.push_back(Routine::DeltaTime());
  co_yield Wait::For().Seconds(100.f);
  skippedDeltas.push_back(Routine::DeltaTime());
  co_yield Routine::StopSkipping;
  co_yield Wait::For().Seconds(100.f);
  // Shows in the list if the wait before it was skipped although skipping had been stopped.
  skippedDeltas.push_back(-1.0);
}

ROUTINE(Drill::StopMyself);
Routine::Steps Drill::StopMyself() {
  // A second entry into the body would make this 2.
  ++stopperEntries;
  stopper->Stop();  // a request that reaches a routine while it runs is dropped
  stopper->Stop();
  heard.push_back("went on");
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::Blink);
Routine::Steps Drill::Blink() {
  if (++blinks > 1) co_return;  // a restart runs it to its end at once
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::AwaitBlink);
Routine::Steps Drill::AwaitBlink() {
  // Restarts a routine that is already running and yields the wait that the start gives back. The
  // restarted body ends within the call, so the wait has to count an end that came before it was
  // yielded.
  co_yield blinker->Start({.resetIfStarted = true});
  heard.push_back(blinker->completed() ? "saw the blink end" : "woke early");
}

ROUTINE(Drill::Expect);
// The argument is taken by reference, so after a wake it shows the value set last and not the one
// given at the start.
Routine::Steps Drill::Expect(Ref<SceneObject>& seen) {
  for (;;) {
    co_yield Wait::For().ArgValue(0, expected);
    heard.push_back(seen ? "the expected one" : "none");
    expected = nullptr;  // and then waits for none
  }
}

ROUTINE(Drill::SkipThenTrigger);
Routine::Steps Drill::SkipThenTrigger() {
  co_yield Wait::For().Seconds(100.f);
  co_yield Routine::StopSkipping;
  selfTriggerAnswer = skipThenTrigger->TryTrigger();  // it is still executing, though no longer skipping
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::CallNothing);
Routine::Steps Drill::CallNothing() {
  callAnswers.push_back(loiter->Call({.total = 0}));
  // With waits disabled an ordinary call gives Wait::None, while a call of no times is still
  // pre-met, so the three answers are PreMet, PreMet and None.
  Routine::SetWaitEnabled(false);
  callAnswers.push_back(loiter->Call({.total = 0}));
  callAnswers.push_back(doubler->Call(5));  // written, and nothing starts
  // Enabled again before the routine's own wait below.
  Routine::SetWaitEnabled(true);
  co_yield Wait::ForUpdate;
}

ROUTINE(Drill::Count);
Routine::Steps Drill::Count() {
  ++countedRuns;
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::CallCounted);
Routine::Steps Drill::CallCounted() { co_yield counted->Call(); }

ROUTINE(Drill::EndSkipAndLoiter);
Routine::Steps Drill::EndSkipAndLoiter() {
  // Ends the skip for the callers too. The hundred seconds below are then truly waited for, and
  // CallBoth, which was skipping, stays at its yield.
  co_yield Routine::StopCallStackSkipping;
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::Quick);
Routine::Steps Drill::Quick() {
  ++quickRuns;
  co_return;
}

ROUTINE(Drill::CallBoth);
Routine::Steps Drill::CallBoth() {
  co_yield skipEnder->Call() | quick->Call();
  heard.push_back("went on past both");
}

ROUTINE(Drill::Host);
Routine::Steps Drill::Host() {
  callHost->Trigger();  // which calls this very routine while its body runs
  // Read after the nested call has come back: that call must not have taken this routine for
  // finished.
  hostStillExecuting = host->executing();
  co_yield Wait::For().Seconds(100.f);
}

ROUTINE(Drill::CallHost);
Routine::Steps Drill::CallHost() {
  co_yield Wait::UntilTriggered;
  // The host is in the middle of its body when this runs, so the call joins it as it stands and
  // does not ask for a new beginning.
  co_yield host->Call({.reset = false});
}

ROUTINE(Drill::QuickSeconds);
Routine::Steps Drill::QuickSeconds() {
  co_yield Wait::ForUpdate;
  quickFrame = Time::frameCount();
  co_yield Wait::For().Seconds(0.001f, {.allowPreMetLater = true});  // this frame's time already counts
  secondsFrame = Time::frameCount();
}

ROUTINE(Drill::AwaitLevel);
Routine::Steps Drill::AwaitLevel() {
  // The check event stays silent, so the wait has to be woken by the value's own change to 3.
  co_yield Wait::Until().Entered(level, 3, {.check = never});
  heard.push_back("level 3");
}

ROUTINE(Drill::ExpectNumber).Defaults(0);
Routine::Steps Drill::ExpectNumber(int& number) {
  co_yield Wait::For().ArgValue(0, -5);
  heard.push_back(Format("got {0}", number));
}

ROUTINE(Drill::MixWaits);
Routine::Steps Drill::MixWaits() {
  co_yield Wait(200, 1) | Wait::For().Seconds(1.f);  // a wait that names no clause of this routine
  heard.push_back("mixed");
}

// Both halves of the 64 bits are in use, so an id cut down to 32 bits would not match.
constexpr uint64_t kBits = 0x1234'5678'9ABC'DEF0;

ROUTINE(Drill::ExpectBits).Defaults(uint64_t{0});
Routine::Steps Drill::ExpectBits(uint64_t& bits) {
  // Waits for an id and not for a value: argument 0 has to be announced with exactly these bits.
  co_yield Wait::For().ArgValueWithID(0, bits, primitive(kBits));
  heard.push_back("bits");
}

ROUTINE(Drill::ExpectShare).Defaults(0.f);
Routine::Steps Drill::ExpectShare(float& share) {
  // The float's bits go into the lower half, and the upper one is zero.
  co_yield Wait::For().ArgValueWithID(0, share, primitive(std::bit_cast<int32_t>(0.75f), 0));
  heard.push_back("share");
}

ROUTINE(Drill::ExpectObject);
Routine::Steps Drill::ExpectObject(Ref<SceneObject>& seen) {
  // Reads the id of the object as the wait is made, so expected has to be set before this routine
  // starts.
  co_yield Wait::For().ArgValueWithID(0, seen, primitive(static_cast<int64_t>(expected->instanceId())));
  heard.push_back("object");
}

ROUTINE(Drill::AwaitHolder);
Routine::Steps Drill::AwaitHolder() {
  co_yield Wait::Until().Entered(holder, expected);
  heard.push_back("held");
  co_yield Wait::Until().Entered(holder, expected, {.allowPreMetNow = true});  // it holds it already
  heard.push_back("already held");
}

ROUTINE(Drill::WhereAmI);
Routine::Steps Drill::WhereAmI() {
  Locate();
  co_yield Wait::ForUpdate;
}

void Drill::Locate() { located = Skein::Inspection::GetCurrentRoutineFrame(); }

ROUTINE(Drill::Tally).Defaults(1, 2, 3);
Routine::Steps Drill::Tally(int first, int second, int third) {
  heard.push_back(Format("run with {0} {1} {2}", first, second, third));
  if (setWhileExecuting) {
    tally->SetArg0(10);            // dropped: the routine is executing
    tally->SetArg2(30, {}, true);  // written all the same
  }
  for (;;) {
    // An argument is announced with an id beside its value. This wait asks for argument 2 under
    // the id 777, whatever the value is, and the line below prints the value that came with it.
    co_yield Wait::For().ArgValueWithID(2, 0, primitive(777));
    heard.push_back(Format("woke with {0}", tally->arg2()));
  }
}

// Declared with no room for waits, so the room has to be made when the body first waits.
ROUTINE(Drill::Doze).Waits(0);
Routine::Steps Drill::Doze() { co_yield Wait::For().Seconds(100.f); }

ROUTINE(Drill::Fail).Defaults(0, std::string());
// The place picks where the body fails: 1 is thrown in the try block and rethrown, 2 fails in the
// first step, 3 and 4 before and after the wait of the nested step, 5 after this body's own wait.
Routine::Steps Drill::Fail(int place, std::string text, Routine::Return<int>& result) {
  const Tracked first;
  std::optional<int> refused;
  try {
    const Tracked inside;
    FailAt(place, 1);
  } catch (const std::exception&) {
    if (place == 1) throw;
    refused = 1;
  }
  FailAt(place, 2);
  // The temporary is copied into the nested step's frame, so that frame holds a counted argument
  // besides its counted local when it fails.
  co_yield FailPartway(place, Tracked());
  const Tracked later;
  co_yield Wait::ForUpdate;
  FailAt(place, 5);
  result = static_cast<int>(text.size());
}

Routine::Steps Drill::FailPartway(int place, Tracked held) {
  const Tracked inner;
  FailAt(place, 3);
  co_yield Wait::ForUpdate;
  FailAt(place, 4);
}

ROUTINE(Drill::CallFail).Defaults(0);
Routine::Steps Drill::CallFail(int place) {
  // When the callee fails, this caller is stopped at its wait, and the next line stays unheard.
  co_yield failing->Call(place, std::string("a text too long to be kept inside the string itself"));
  heard.push_back("caller went on");
}

/// A routine with states, whose every wait also ends when `wanted` names another state.
struct Drill::Watch : Routine::StateObject<Drill> {
  // Kept in the state object and not in a section, so a jump from one section to another does not
  // lose them.
  struct Locals {
    int jumps = 0;
  } locals;

  static void Declare(Routine::Declaration<Watch> routine) {
    // The set-up is declared without an id, so no goto leads back to it. It comes first, and the
    // states follow it.
    routine.Section<&Watch::SetUp>()
        .Section<&Watch::Guard>(State::Guard)
        .Section<&Watch::Chase>(State::Chase)
        .Section<&Watch::Flee>(State::Flee);
  }

  Routine::Steps SetUp() {
    if (self->slowToTurn) {
      // Wraps the routine's waits: a wait of 1000 seconds gives way as soon as the selector picks
      // another state, yet the added update still has to pass before the combined wait is over.
      Wait::setBasis([this](Wait wait) { return (wait | [this] { return self->wanted; }) + Wait::For().Updates(1); });
    } else {
      Routine::SelectWith([this] { return self->wanted; });
    }
    // Ending a section lets the routine go on into the next one.
    co_return;
  }
  Routine::Steps Guard() { co_yield Stay("guard"); }
  Routine::Steps Chase() { co_yield Stay("chase"); }
  Routine::Steps Flee() { co_yield Stay("flee"); }

  Routine::Steps Stay(std::string state) {
    // Prints before it counts, so the first state says 0 and the third says 2.
    heard.push_back(Format("{0} after {1} jumps", state, locals.jumps++));
    co_yield Wait::For().Seconds(1000.f);
  }
};

/// A routine whose set-up runs once: every later start goes on from its start point.
struct Drill::Prelude : Routine::StateObject<Drill> {
  struct Locals {
    int counted = 0;
  } locals;

  static void Declare(Routine::Declaration<Prelude> routine) {
    routine.Section<&Prelude::SetUp>().Section<&Prelude::Body>();
  }

  Routine::Steps SetUp() {
    heard.push_back("set-up");
    locals.counted = 10;
    co_return;
  }
  Routine::Steps Body() {
    // The first start stops here, and later ones go on from here without running the set-up again.
    co_yield Routine::StartsHere;
    // The addition lasts for one run: the next start goes back to what the set-up left and finds
    // 10 again, not 11.
    heard.push_back(Format("body sees {0}", locals.counted++));
    co_yield Wait::ForUpdate;
  }
};

/// A routine that marks a state by yielding its id alone, and jumps there only when it is told to.
struct Drill::Marker : Routine::StateObject<Drill> {
  static void Declare(Routine::Declaration<Marker> routine) {
    routine.Section<&Marker::Rest>(State::Guard)
        .Section<&Marker::Run>(State::Flee, "Run")
        .Section<&Marker::Hide>(8, "Hide");
  }

  Routine::Steps Rest() {
    co_yield static_cast<int>(State::Flee);
    heard.push_back(Format("rest goes on, latest {0}, 8 is {1}", Routine::LatestGoto(), Routine::GetGotoName(8)));
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(State::Flee);
  }
  Routine::Steps Run() {
    heard.push_back("run");
    co_yield Wait::For().Seconds(1000.f);
  }
  // Not entered by the tests; it is there for its id and its name, which Rest looks up.
  Routine::Steps Hide() { co_yield Wait::For().Seconds(1000.f); }
};

ROUTINE(Drill::Settle);
Routine::Steps Drill::Settle(Routine::Return<int>& result) {
  co_yield result;
  heard.push_back("settle went on");
}

class RoutineTest : public testing::Test {
 protected:
  void SetUp() override {
    // The driver comes before the spawn and before anything can start; it is kept from test to
    // test and so made just once.
    EnsureDriver();
    TakeHeard();
    _object = Spawn("components: {Drill: {}}");
    drill = _object->GetComponent<Drill>();
  }
  void TearDown() override {
    if (_object) DestroyImmediate(_object);
    // Some tests stop game time. It is put back here, which is reached even when a failed
    // assertion leaves the test early.
    Time::setTimeScale(1.f);
  }

  Ref<Drill> drill;

 private:
  Ref<SceneObject> _object;
};

TEST_F(RoutineTest, ARoutineThatNeverWaitsIsStoppedAsHungAndTheGameGoesOn) {
  LogCapture log(LogCapture::ExpectFaults);
  drill->spin = Skein::Create<&Drill::Spin>(drill.get());
  drill->spin->Start();
  // No frame has run yet: the engine gives up on the body within the call of Start.
  EXPECT_TRUE(drill->spin->stopped());
  EXPECT_EQ(log.Count("Drill.Spin"), 1);
  // Further frames must neither revive the routine nor report it again.
  RunFrames(3);
  EXPECT_TRUE(drill->spin->stopped());
  EXPECT_EQ(log.Count("Drill.Spin"), 1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfTwiceIsNeitherStoppedNorEnteredAgain) {
  drill->stopper = Skein::Create<&Drill::StopMyself>(drill.get());
  drill->stopper->Start();
  RunFrames(3);
  EXPECT_TRUE(drill->stopper->running());
  EXPECT_EQ(drill->stopperEntries, 1);
  EXPECT_THAT(TakeHeard(), ElementsAre("went on"));
  drill->stopper->Stop();  // from outside it stops
  EXPECT_TRUE(drill->stopper->stopped());
}

TEST_F(RoutineTest, ARoutineWithArgumentsAndNoResultAnswersZeroForItsResult) {
  drill->expecter = Skein::Create<&Drill::Expect>(drill.get());
  EXPECT_EQ(static_cast<int>(drill->expecter->peekReturnValue()), 0);
  EXPECT_EQ(static_cast<int>(drill->expecter->popReturnValue()), 0);
}

TEST_F(RoutineTest, ACallerPassesArgumentsAndPopsTheResultOnce) {
  // Ask calls through this handle, so it has to exist before the asker starts.
  drill->doubler = Skein::Create<&Drill::Double>(drill.get());
  drill->asker = Skein::Create<&Drill::Ask>(drill.get());
  drill->asker->Start(20);
  EXPECT_TRUE(drill->asker->running());
  ASSERT_TRUE(RunUntil([&] { return drill->asker->completed(); }, 1.f));
  EXPECT_EQ(drill->askResult, 40);
  // 20 is doubled to 40 and Ask adds one. The pop empties the result, so the next one gives 0.
  EXPECT_EQ(drill->asker->popReturnValue(), 41);
  EXPECT_EQ(drill->asker->popReturnValue(), 0);
}

TEST_F(RoutineTest, ACalleeFollowsItsCallerAndItsStopFailsTheCaller) {
  drill->nap = Skein::Create<&Drill::Nap>(drill.get());
  drill->relay = Skein::Create<&Drill::Relay>(drill.get());

  drill->relay->Start();
  // Start runs the relay up to its call, so the nap has already begun its second when the pause
  // comes. The two seconds that follow would be enough for it to end.
  drill->relay->Pause();
  RunSeconds(2.f);
  EXPECT_EQ(drill->napsTaken, 0) << "a paused caller freezes its callee";
  drill->relay->Resume();
  ASSERT_TRUE(RunUntil([&] { return drill->relay->completed(); }, 3.f));
  EXPECT_EQ(drill->napsTaken, 1);
  EXPECT_THAT(TakeHeard(), ElementsAre("relay went on"));

  drill->relay->Start();
  drill->relay->Stop();
  EXPECT_FALSE(drill->nap->running()) << "stopping the caller stops the callee";

  // Faults are expected from here on: once the callee is stopped from outside, its end can no
  // longer come, and the waiting caller is stopped with a report.
  LogCapture log(LogCapture::ExpectFaults);
  drill->relay->Start();
  drill->nap->Stop();
  RunFrames(2);
  EXPECT_TRUE(drill->relay->stopped());
  EXPECT_TRUE(log.Contains("Callee 'Drill.Nap' of 'Drill.Relay' was stopped!"));
  EXPECT_THAT(TakeHeard(), testing::IsEmpty());
}

TEST_F(RoutineTest, AtTimeScaleZeroGameSecondsStallWhileRealSecondsPass) {
  drill->timed = Skein::Create<&Drill::Timed>(drill.get());
  // Set before the start, so that game time adds nothing to the half second from the first frame
  // on.
  Time::setTimeScale(0.f);
  drill->timed->Start();
  ASSERT_TRUE(RunUntil([&] { return drill->timed->completed(); }, 2.f));
  EXPECT_FALSE(drill->timedSeconds);
  EXPECT_TRUE(drill->timedRealSeconds);
}

TEST_F(RoutineTest, EachFrameFiresRealUpdateUpdateRealLateUpdateAndLateUpdateInThatOrder) {
  drill->orderOfFrame = Skein::Create<&Drill::OrderOfFrame>(drill.get());
  drill->orderOfFrame->Start();
  RunFrames(3);
  drill->orderOfFrame->Stop();
  // Three frames of four events make twelve entries. Comparing the whole list also catches an
  // event that fires twice or in the wrong frame.
  const std::vector<std::string> frame = {"real update", "update", "real late update", "late update"};
  std::vector<std::string> expected;
  for (int count = 0; count < 3; ++count) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(TakeHeard(), expected);
}

TEST_F(RoutineTest, ASelectorLeavesALongWaitAndTheLocalsSurviveTheJump) {
  drill->watch = Skein::Create<Drill::Watch>(drill.get());
  std::vector<std::pair<int, int>> gotos;
  // The listener writes into a local list, so it is removed at the end of the test before that
  // list goes.
  drill->watch->onGoto.Subscribe(this, [&](int from, int to) { gotos.emplace_back(from, to); });

  drill->watch->Start();
  RunFrames(2);
  drill->wanted = Drill::State::Flee;
  RunFrames(2);
  drill->wanted = Drill::State::Chase;
  RunFrames(2);

  EXPECT_THAT(TakeHeard(), ElementsAre("guard after 0 jumps", "flee after 1 jumps", "chase after 2 jumps"));
  EXPECT_EQ(drill->watch->latestGoto<Drill::State>(), Drill::State::Chase);
  // Looked for among the reports and not compared with the whole list, as the start may have added
  // reports of its own.
  EXPECT_THAT(gotos, testing::Contains(std::pair(1, 4)));
  EXPECT_THAT(gotos, testing::Contains(std::pair(4, 2)));
  drill->watch->onGoto.UnsubscribeAll(this);
  drill->watch->Stop();
}

// The jump is taken while the rest of the wait still runs; whoever follows the states hears of it all the same.
TEST_F(RoutineTest, ASelectorThatJumpsInsideALongerWaitIsReportedOnceForEachJump) {
  // Read once, by the set-up, so it has to be set before the start.
  drill->slowToTurn = true;
  drill->watch = Skein::Create<Drill::Watch>(drill.get());
  std::vector<std::pair<int, int>> gotos;
  drill->watch->onGoto.Subscribe(this, [&](int from, int to) { gotos.emplace_back(from, to); });

  drill->watch->Start();
  RunFrames(2);
  // Drops whatever the start reported, so that the check below can name the whole list.
  gotos.clear();
  drill->wanted = Drill::State::Flee;
  // One frame more than in the test above, for the added update.
  RunFrames(3);
  drill->wanted = Drill::State::Chase;
  RunFrames(3);

  EXPECT_THAT(TakeHeard(), ElementsAre("guard after 0 jumps", "flee after 1 jumps", "chase after 2 jumps"));
  EXPECT_THAT(gotos, ElementsAre(std::pair(1, 4), std::pair(4, 2)));
  drill->watch->onGoto.UnsubscribeAll(this);
  drill->watch->Stop();
}

// A state's id yielded alone records it as the latest state and goes on; only a goto jumps. A yielded result slot ends
// the routine as completed, though it still holds its default.
TEST_F(RoutineTest, AYieldedIdMarksItsStateWithoutJumpingAndAYieldedResultCompletes) {
  ISkein<> marker = Skein::Create<Drill::Marker>(drill.get());
  marker->Start();
  EXPECT_THAT(TakeHeard(), ElementsAre("rest goes on, latest 4, 8 is Hide"));
  // An update ends the wait in Rest, and the goto after it leads on to Run.
  RunFrames(2);
  EXPECT_THAT(TakeHeard(), ElementsAre("run"));
  EXPECT_EQ(marker->latestGoto(), 4);
  marker->Stop();

  ISkeinReturn<int> settle = Skein::Create<&Drill::Settle>(drill.get());
  settle->Start();
  EXPECT_TRUE(settle->completed());
  EXPECT_EQ(settle->peekReturnValue(), 0);
  EXPECT_THAT(TakeHeard(), testing::IsEmpty());
}

TEST_F(RoutineTest, SetUpBeforeTheStartPointRunsOnceAndLaterStartsKeepItsLocals) {
  drill->prelude = Skein::Create<Drill::Prelude>(drill.get());
  drill->prelude->Start();
  EXPECT_THAT(TakeHeard(), ElementsAre("set-up")) << "the first start stops at the start point";
  EXPECT_TRUE(drill->prelude->stopped());
  for (int start = 0; start < 2; ++start) {
    drill->prelude->Start();
    RunFrames(2);
  }
  EXPECT_THAT(TakeHeard(), ElementsAre("body sees 10", "body sees 10"));
}

TEST_F(RoutineTest, TheHundredAndFirstWaiterGrowsTheSharedUpdateOnce) {
  LogCapture log;
  // Taken as found, because an earlier test may already have made it grow.
  const int before = SkeinEvent::onDefaultUpdate().responderCapacity();
  std::vector<ISkein<>> waiting;
  // Makes one waiter more than there is room for: with room for 100 that is 101, and the room then
  // grows by half to 150.
  for (int count = 0; count <= before; ++count) {
    waiting.push_back(Skein::Create<&Drill::Loiter>(drill.get()));
    waiting.back()->Start();
  }
  EXPECT_EQ(SkeinEvent::onDefaultUpdate().responderCapacity(), before * 3 / 2);
  EXPECT_EQ(log.Count("automatically increased its responder capacity"), 1);
  // Leaves the shared event without these waiters for the tests that follow.
  for (auto& routine : waiting) routine->Stop();
}

TEST_F(RoutineTest, RoutinesOfADestroyedOwnerStopAtTheirNextRequest) {
  // An object of its own, so that the fixture's stays whole for the rest of the test and the
  // teardown.
  auto other = Spawn("components: {Drill: {}}");
  auto owner = other->GetComponent<Drill>();
  ISkein<> loiter = Skein::Create<&Drill::Loiter>(owner.get());
  loiter->Start();
  DestroyImmediate(other);
  RunFrames(2);
  // The request itself is what counts here: it finds the owner gone and must not set the routine
  // going again.
  loiter->Start();
  EXPECT_FALSE(loiter->running());
}

TEST_F(RoutineTest, ASkippedRoutineRunsThroughItsWaitsUntilItStopsSkipping) {
  ISkein<> skipper = Skein::Create<&Drill::SkipThrough>(drill.get());
  skipper->Start();
  skipper->Skip();
  // A skipped wait passes a single step of a sixtieth of a second. The expected value is computed
  // as a float and then widened, since 1.0 / 60.0 in double is a slightly different number.
  EXPECT_THAT(drill->skippedDeltas, ElementsAre(static_cast<double>(1.f / 60.f), static_cast<double>(1.f / 60.f)));
  EXPECT_TRUE(skipper->running()) << "it waits again once it stops skipping";
  skipper->Stop();
}

TEST_F(RoutineTest, ASkipOfTheDriverFiresTenMinutesOfUpdatesAndNoRealOnes) {
  ISkein<> updates = Skein::Create<&Drill::CountUpdates>(drill.get());
  ISkein<> realUpdates = Skein::Create<&Drill::CountRealUpdates>(drill.get());
  updates->Start();
  realUpdates->Start();
  // At sixty updates a second ten minutes are 36000 updates, and the count pinned below lies a
  // little above that. It depends on the length of the step and of the skip.
  SkeinBehaviourTime::default_()->Skip();
  EXPECT_EQ(drill->updates, 36007);
  EXPECT_EQ(drill->realUpdates, 0);
  updates->Stop();
  realUpdates->Stop();
}

TEST_F(RoutineTest, AFadeGoesByRealTimeAndEndsOnItsAlphaWhileTheGameIsPaused) {
  auto panel = Spawn("components: {RectTransform: {}, CanvasGroup: {alpha: 0.25}}");
  ISkein<SkeinUI::FadeParams> fade = Skein::Create<&SkeinUI::Fade>();
  // Game time stands still, so a fade that counted game seconds would not end within the two
  // seconds allowed below.
  Time::setTimeScale(0.f);
  fade->Start(SkeinUI::FadeParams{
      .canvas = panel->GetComponent<CanvasGroup>(), .startAlpha = 0.25f, .endAlpha = 0.8f, .duration = 0.5f});
  ASSERT_TRUE(RunUntil([&] { return fade->completed(); }, 2.f));
  // Compared exactly: the fade has to end on the alpha given and not merely near it.
  EXPECT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.8f);
}

TEST_F(RoutineTest, AGivenNameFillsInTheRoutinesOwn) {
  EXPECT_EQ(Skein::Create<&Drill::Loiter>(drill.get(), {.name = "Boss {0}"})->name(), "Boss Drill.Loiter");
  // Doubled braces stand for plain ones, and the 8 is a least width; Drill.Loiter has 12
  // characters, so nothing is padded.
  EXPECT_EQ(Skein::Create<&Drill::Loiter>(drill.get(), {.name = "{{0}} {0,8}"})->name(), "{0} Drill.Loiter");
  EXPECT_EQ(Skein::Create<&Drill::Loiter>(drill.get())->name(), "Drill.Loiter");
  EXPECT_EQ(Skein::Create<&Drill::Loiter>(drill.get(), {.name = "Boss {0}"})->iState().name, "Boss Drill.Loiter State");
  // The routine's own name is the only value to fill in, so a name that asks for another is refused.
  for (const char* name : {"Boss {0} {1}", "{0} {", "{0} }", "{0} {x}"}) {
    EXPECT_ANY_THROW(Skein::Create<&Drill::Loiter>(drill.get(), {.name = name})) << name;
  }
  EXPECT_EQ(Skein::Create<&Drill::Loiter>(drill.get(), {.name = "Boss {1}"})->name(), "Boss {1}")
      << "a name without {0} is taken as it is";
}

TEST_F(RoutineTest, EachThreadHasItsOwnWaitClient) {
  // Created but not started, as this body would be stopped as hung; the test needs it merely as a
  // client for waits.
  drill->spin = Skein::Create<&Drill::Spin>(drill.get());
  Skein* const routine = drill->spin.get();
  // Push makes the routine this thread's client and returns the one before, which has to be put
  // back at the end.
  Skein* const before = Wait::Push(routine);

  // Starts out as the value that must not be seen, so that a variable left unchanged fails the
  // check.
  Skein* seenElsewhere = routine;
  Wait builtElsewhere;
  std::thread([&] {
    seenElsewhere = Wait::Push(nullptr);
    // This thread has no client and so no routine that could keep the clause; the builder gives
    // Wait::None.
    builtElsewhere = Wait::For().Seconds(2.f);
  }).join();
  EXPECT_EQ(seenElsewhere, nullptr);
  EXPECT_EQ(builtElsewhere, Wait::None);
  // Puts back the former client and shows in the same step that the push in the other thread did
  // not touch this one.
  EXPECT_EQ(Wait::Push(before), routine);
}

TEST_F(RoutineTest, ARoutineNamesItsOwnersParentByItsScenePath) {
  const Ref<SceneObject> top = SceneObject::Create("Top");
  const Ref<SceneObject> middle = SceneObject::Create("Middle", top);
  struct Case {
    Ref<SceneObject> parent;
    const char* ownerPath;
  };
  // A parent at the root is written with a leading slash, a deeper one by its path without one.
  // The routine is created anew after each move.
  for (const Case& c : {Case{middle, "Top/Middle"}, Case{top, "/Top"}}) {
    drill->object()->SetParent(c.parent);
    drill->spin = Skein::Create<&Drill::Spin>(drill.get());
    EXPECT_EQ(drill->spin->id().ownerPath, c.ownerPath);
    EXPECT_EQ(drill->spin->id().TryFindOwner(), drill->object()) << c.ownerPath;
  }
  // Taken out of the tree before its top is destroyed, so that the drill does not go with it and
  // the teardown still finds it.
  drill->object()->SetParent(nullptr);
  DestroyImmediate(top);
}

TEST_F(RoutineTest, AWaitForARestartedRoutineThatEndsAtOnceIsMet) {
  drill->blinker = Skein::Create<&Drill::Blink>(drill.get());
  drill->blinkAwaiter = Skein::Create<&Drill::AwaitBlink>(drill.get());
  drill->blinker->Start();
  // Asserted because the case is about a restart: if the blinker were idle, the awaiter's start
  // would be a plain one.
  ASSERT_TRUE(drill->blinker->running());
  drill->blinkAwaiter->Start();
  RunFrames(2);
  EXPECT_TRUE(drill->blinker->completed());
  EXPECT_TRUE(drill->blinkAwaiter->completed());
  EXPECT_THAT(TakeHeard(), ElementsAre("saw the blink end"));
}

TEST_F(RoutineTest, AnArgumentSetWithoutAnIdWakesTheWaitsForItsValue) {
  const Ref<SceneObject> one = Spawn("components: {}"), other = Spawn("components: {}");
  drill->expected = one;
  drill->expecter = Skein::Create<&Drill::Expect>(drill.get());
  drill->expecter->Start();
  // Not the expected object, so nothing wakes. The second call brings that one, the body then
  // waits for null, the third call misses again and the fourth meets it.
  drill->expecter->SetArg0(other);
  drill->expecter->SetArg0(one);
  drill->expecter->SetArg0(other);
  drill->expecter->SetArg0(nullptr);  // stored, and told like any other value
  EXPECT_EQ(drill->expecter->arg0(), nullptr);
  EXPECT_THAT(TakeHeard(), ElementsAre("the expected one", "none"));
  DestroyImmediate(one);
  DestroyImmediate(other);
}

TEST_F(RoutineTest, ARoutineThatStopsSkippingIsStillExecutingAndRefusesItsOwnTrigger) {
  drill->skipThenTrigger = Skein::Create<&Drill::SkipThenTrigger>(drill.get());
  drill->skipThenTrigger->Start();
  drill->skipThenTrigger->Skip();
  EXPECT_EQ(drill->selfTriggerAnswer, 0);
  EXPECT_TRUE(drill->skipThenTrigger->running());
  drill->skipThenTrigger->Stop();
}

TEST_F(RoutineTest, ACallOfNoTimesIsMetAtOnceAndNeitherWritesNorStartsAnything) {
  drill->loiter = Skein::Create<&Drill::Loiter>(drill.get());
  drill->doubler = Skein::Create<&Drill::Double>(drill.get());
  drill->callNothing = Skein::Create<&Drill::CallNothing>(drill.get());
  drill->callNothing->Start();
  EXPECT_THAT(drill->callAnswers, ElementsAre(Wait::PreMet, Wait::PreMet, Wait::None));
  EXPECT_FALSE(drill->loiter->running());
  EXPECT_FALSE(drill->doubler->running()) << "a routine whose waits are disabled calls nothing";
  // The 5 was written by the call made with waits disabled. The call of no times with 7, below,
  // has to leave it in place.
  EXPECT_EQ(drill->doubler->arg0(), 5);

  // Outside every routine as well.
  EXPECT_EQ(drill->loiter->Call({.total = 0}), Wait::PreMet);
  EXPECT_EQ(drill->doubler->Call(7, {.total = 0}), Wait::PreMet);
  EXPECT_FALSE(drill->loiter->running());
  EXPECT_FALSE(drill->doubler->running());
  EXPECT_EQ(drill->doubler->arg0(), 5);
  drill->callNothing->Stop();
}

TEST_F(RoutineTest, ACalleePausedAsItStartsDoesNotRun) {
  drill->counted = Skein::Create<&Drill::Count>(drill.get());
  drill->countedCaller = Skein::Create<&Drill::CallCounted>(drill.get());
  // Pauses the callee when its state has become Started and its body has not yet run, which is the
  // moment under test.
  drill->counted->onPostStateChange().Subscribe(this, [&](Skein::State state) {
    if (state == Skein::State::Started) drill->counted->Pause();
  });
  drill->countedCaller->Start();
  EXPECT_EQ(drill->countedRuns, 0);
  EXPECT_TRUE(drill->counted->paused());
  drill->counted->onPostStateChange().UnsubscribeAll(this);
  drill->countedCaller->Stop();
}

TEST_F(RoutineTest, ACalleeThatEndsTheSkipKeepsItsCallersEitherWaitPending) {
  drill->skipEnder = Skein::Create<&Drill::EndSkipAndLoiter>(drill.get());
  drill->quick = Skein::Create<&Drill::Quick>(drill.get());
  drill->callBoth = Skein::Create<&Drill::CallBoth>(drill.get());
  // The skip also starts the routine, which had not been started before.
  drill->callBoth->Skip();
  EXPECT_TRUE(drill->callBoth->running());
  EXPECT_EQ(drill->quickRuns, 0) << "the second operand is not reached once the skip has ended";
  EXPECT_THAT(TakeHeard(), testing::IsEmpty());
  drill->callBoth->Stop();
  EXPECT_FALSE(drill->skipEnder->running());
}

TEST_F(RoutineTest, ARoutineCalledWhileItsBodyRunsGoesOnWithItsOwnStep) {
  drill->host = Skein::Create<&Drill::Host>(drill.get());
  drill->callHost = Skein::Create<&Drill::CallHost>(drill.get());
  // The caller goes first and waits for its trigger, which the host then pulls from within its own
  // body.
  drill->callHost->Start();
  drill->host->Start();
  EXPECT_TRUE(drill->hostStillExecuting);
  // The call took hold although the host was already running: the host now has a caller, and
  // stopping that caller below stops it too.
  EXPECT_EQ(drill->host->caller(), drill->callHost);
  drill->callHost->Stop();
  EXPECT_FALSE(drill->host->running());
}

TEST_F(RoutineTest, TheCurrentRoutineFrameNamesTheRoutineWhoseBodyAsks) {
  ISkein<> whereAmI = Skein::Create<&Drill::WhereAmI>(drill.get());
  whereAmI->Start();
  ASSERT_TRUE(drill->located);
  EXPECT_EQ(drill->located->declaringTypeName, "Drill");
  EXPECT_EQ(drill->located->methodName, "WhereAmI");
  whereAmI->Stop();

  // The same question asked with no body around it replaces the earlier answer with none.
  drill->Locate();
  EXPECT_FALSE(drill->located) << "outside every routine";
}

TEST_F(RoutineTest, ASecondsWaitThatMayBeMetAtOnceCountsTheFrameItWasYieldedIn) {
  ISkein<> quick = Skein::Create<&Drill::QuickSeconds>(drill.get());
  quick->Start();
  RunFrames(3);
  EXPECT_TRUE(quick->completed());
  // A thousandth of a second is shorter than a frame, and the frame already under way counts, so
  // the wait takes no further frame.
  EXPECT_EQ(drill->secondsFrame, drill->quickFrame);
}

TEST_F(RoutineTest, AnEnteredWaitIsWokenByItsValueWhateverCheckItIsGiven) {
  ISkein<> await = Skein::Create<&Drill::AwaitLevel>(drill.get());
  await->Start();
  // No frame is run before the check: the change itself has to wake the wait.
  drill->level.setValue(3);
  EXPECT_THAT(TakeHeard(), ElementsAre("level 3"));
}

TEST_F(RoutineTest, AnArgumentWaitForANegativeNumberIsMetByThePlainSetter) {
  ISkein<int> expect = Skein::Create<&Drill::ExpectNumber>(drill.get());
  expect->Start(0);
  expect->SetArg0(3);
  expect->SetArg0(-5);
  EXPECT_THAT(TakeHeard(), ElementsAre("got -5"));
}

TEST_F(RoutineTest, CombiningAWaitThatNamesNoClauseFailsTheRoutineAndTheGameGoesOn) {
  LogCapture log(LogCapture::ExpectFaults);
  ISkein<> mix = Skein::Create<&Drill::MixWaits>(drill.get());
  mix->Start();
  EXPECT_TRUE(mix->stopped());
  EXPECT_TRUE(log.Contains("'Drill.MixWaits' used an invalid wait!"));
  EXPECT_THAT(TakeHeard(), testing::IsEmpty());
}

// Wherever a body fails (rethrown from its own catch, in its first step, in a step it yields to, after a wait), the
// failure is a fault, the routine stops, its caller fails in turn, and each of its locals is torn down once.
TEST_F(RoutineTest, ABodyThatFailsIsStoppedAndItsLocalsAreTornDownOnce) {
  drill->failing = Skein::Create<&Drill::Fail>(drill.get());
  const ISkein<int> caller = Skein::Create<&Drill::CallFail>(drill.get());
  for (const int place : {1, 2, 3, 4, 5}) {
    // Started once directly and once through a caller, which has to fail along with it.
    for (const bool called : {false, true}) {
      SCOPED_TRACE(Format("place {0}, called {1}", place, called));
      LogCapture log(LogCapture::ExpectFaults);
      if (called) {
        caller->Start(place);
      } else {
        drill->failing->Start(place, std::string("a text too long to be kept inside the string itself"));
      }
      // The last place is reached after two updates, so four frames are enough for all five.
      RunFrames(4);
      EXPECT_TRUE(drill->failing->stopped());
      EXPECT_TRUE(log.Contains(Format("Routine 'Drill.Fail' failed: broke at {0}", place)));
      // Checked in each round, so that a frame torn down twice or not at all is tied to the place
      // that caused it.
      EXPECT_EQ(Tracked::live, 0);
      if (called) {
        EXPECT_TRUE(caller->stopped());
        EXPECT_TRUE(log.Contains("Callee 'Drill.Fail' of 'Drill.CallFail' was stopped!"));
      }
    }
  }
  EXPECT_THAT(TakeHeard(), testing::IsEmpty());
  // Place 0 fails nowhere, so the handles that were stopped ten times over now have to run to the
  // end.
  caller->Start(0);
  RunFrames(4);
  EXPECT_TRUE(caller->completed()) << "a routine that failed runs whole when started again";
  // The length of the text that the caller passed, which shows that the argument reached the end
  // of the body whole.
  EXPECT_EQ(drill->failing->popReturnValue(), 51);
  EXPECT_THAT(TakeHeard(), ElementsAre("caller went on"));
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(RoutineTest, AResponderThatFailsIsReportedAndTheOthersAreStillCalled) {
  SkeinTrigger bell("Bell");
  const Routine::Shared<Listener> breaks(new Listener("Breaks", true));
  const Routine::Shared<Listener> hears(new Listener("Hears", false));
  // The failing one goes in first, so the other would be missed if the failure ended the round of
  // calls.
  bell.Push(*breaks);
  bell.Push(*hears);
  LogCapture log(LogCapture::ExpectFaults);
  EXPECT_TRUE(bell.Happen(0.f, false));
  EXPECT_EQ(hears->calls, 1);
  EXPECT_TRUE(log.Contains("During 'Bell', 'Breaks' threw"));
  // Both are taken off the event before the handles that hold them go.
  bell.Pop(*breaks);
  bell.Pop(*hears);
}

TEST_F(RoutineTest, AOneShotHookThatFailsIsReportedAndDoesNotRunAgain) {
  SkeinTrigger bell("Bell");
  const Routine::Shared<Listener> hears(new Listener("Hears", false));
  bell.Push(*hears);
  int hookRuns = 0;
  bell.onNextPreHappen.Subscribe(this, [&] {
    // Counted before the throw, so a hook that stayed on the event after its failure would make
    // this 2.
    ++hookRuns;
    throw std::runtime_error("the hook broke");
  });
  LogCapture log(LogCapture::ExpectFaults);
  bell.Happen(0.f, false);
  bell.Happen(0.f, false);
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(hears->calls, 2) << "the happening goes on";
  EXPECT_TRUE(log.Contains("the hook broke"));
  bell.Pop(*hears);
}

TEST_F(RoutineTest, AnObjectValueWaitIsMetByItsOwnChangeAndCountsAnObjectItHoldsAlready) {
  const Ref<SceneObject> one = Spawn("components: {}");
  drill->expected = one;
  ISkein<> await = Skein::Create<&Drill::AwaitHolder>(drill.get());
  await->Start();
  // One change carries the routine to its end: it meets the first wait, and the second accepts the
  // object that the value already holds. No frame is run in between.
  drill->holder.setValue(one);
  EXPECT_THAT(TakeHeard(), ElementsAre("held", "already held"));
  EXPECT_TRUE(await->completed());
  DestroyImmediate(one);
}

TEST_F(RoutineTest, AnExactArgumentIsAnnouncedWithItsWholeBitsOrItsObjectsId) {
  const Ref<SceneObject> one = Spawn("components: {}");
  drill->expected = one;
  ISkein<uint64_t> bits = Skein::Create<&Drill::ExpectBits>(drill.get());
  ISkein<float> share = Skein::Create<&Drill::ExpectShare>(drill.get());
  ISkein<Ref<SceneObject>> object = Skein::Create<&Drill::ExpectObject>(drill.get());
  // Started with values other than the expected ones, so that the setters below are what meets the
  // waits.
  bits->Start(0);
  share->Start(0.f);
  object->Start(nullptr);

  ISkeinX::SetArg0(bits, kBits);
  ISkeinX::SetArg0(share, 0.75f);
  // An exact object argument goes out under its object's id, and a missing object has none to
  // give.
  EXPECT_ANY_THROW(ISkeinX::SetArg0(object, Ref<SceneObject>()));
  EXPECT_EQ(object->arg0(), nullptr) << "a missing object fails before the argument changes";
  ISkeinX::SetArg0(object, one);
  EXPECT_THAT(TakeHeard(), ElementsAre("bits", "share", "object"));
  DestroyImmediate(one);
}

TEST_F(RoutineTest, ASkipThatStartsARoutineJoinsTheStartOnceTheRoutineHasStarted) {
  drill->loiter = Skein::Create<&Drill::Loiter>(drill.get());
  std::vector<bool> skippingWhenStarted;
  drill->loiter->onPostStateChange().Subscribe(drill.get(), [&](Skein::State state) {
    if (state == Skein::State::Started) skippingWhenStarted.push_back(drill->loiter->skipping());
  });
  drill->loiter->Skip();
  EXPECT_THAT(skippingWhenStarted, ElementsAre(false)) << "who hears of the start sees no skip yet";
  EXPECT_TRUE(drill->loiter->completed()) << "the rest of the start skips its hundred seconds";
}

TEST_F(RoutineTest, ACombinedWaitIsItsNewClausesFirstRevisionAndEachAdditionRevisesIt) {
  drill->loiter = Skein::Create<&Drill::Loiter>(drill.get());
  // A wait needs a routine to hold its clauses; pushing one as the client lets the test build
  // waits outside a body.
  Skein* const before = Wait::Push(drill->loiter.get());
  const Wait either = Wait::For().Seconds(1.f) | Wait::For().Seconds(2.f);
  const std::string made = either.ToString();
  const std::string grown = (either | Wait::For().Seconds(3.f)).ToString();
  Wait::Push(before);
  // The two waits for seconds come first, and their combination is clause 02. Adding a third wait
  // to it revises that clause in place, so the number stays and the revision goes from 1 to 2.
  EXPECT_EQ(made, "02 (r1)");
  EXPECT_EQ(grown, "02 (r2)");
}

TEST_F(RoutineTest, AHookAddedTwiceRunsTwiceAndARemovalTakesOutTheLatest) {
  struct Hook {
    void Run() { heard.push_back(label); }
    std::string label;
  };
  Hook first{"first"}, second{"second"};
  SkeinTrigger bell("Bell");
  bell.onPreHappen.Subscribe(&first, &Hook::Run);
  bell.onPreHappen.Subscribe(&second, &Hook::Run);
  bell.onPreHappen.Subscribe(&first, &Hook::Run);
  bell.onPostHappen.Subscribe(&second, &Hook::Run);
  bell.onPostHappen.Subscribe(&second, &Hook::Run);
  // The hooks for before the event run in the order they were added, and after them those for
  // after it.
  bell.Trigger();
  EXPECT_THAT(TakeHeard(), ElementsAre("first", "second", "first", "second", "second"));

  // Of the two entries of first the later one goes. Had the earlier one gone, the order would be
  // second and then first.
  bell.onPreHappen.Unsubscribe(&first, &Hook::Run);
  bell.onPostHappen.Unsubscribe(&second, &Hook::Run);
  bell.Trigger();
  EXPECT_THAT(TakeHeard(), ElementsAre("first", "second", "second"));
}

TEST_F(RoutineTest, AnArgumentThatIsNotRequiredIsReadWhereItIsAndElseLeftWithoutAccessors) {
  drill->doubler = Skein::Create<&Drill::Double>(drill.get());
  drill->doubler->Start(21);
  // A handle without argument types, so the property has to find the argument by its index and
  // type at run time.
  const ISkein<> doubler = drill->doubler;
  const int first = 0;
  EXPECT_EQ(DynamicPropertyX::GetDynamicProperty<int>(doubler, first, false).Get(), 21);
  struct Case {
    const char* what;
    DynamicProperty<int> property;
  };
  // Neither -1 nor 5 is the index of an argument. The property is made all the same but has
  // nothing to read through, so reading it panics.
  for (const Case& c : {Case{"before the first", DynamicPropertyX::GetDynamicProperty<int>(doubler, -1, false)},
                        Case{"beyond the last", DynamicPropertyX::GetDynamicProperty<int>(doubler, 5, false)}}) {
    EXPECT_TRUE(c.property) << c.what;
    EXPECT_FALSE(c.property.hasAccessors()) << c.what;
    EXPECT_THROW(c.property.Get(), PanicException) << c.what;
  }
  EXPECT_FALSE(DynamicPropertyX::GetDynamicProperty<float>(doubler, first, false).hasAccessors()) << "another type";
  EXPECT_THROW(DynamicPropertyX::GetDynamicProperty<int>(doubler, 5), PanicException) << "a required one fails";
  drill->doubler->Stop();
}

TEST_F(RoutineTest, ArgumentSettersActOnlyOnARunningRoutineThatIsNotExecuting) {
  drill->tally = Skein::Create<&Drill::Tally>(drill.get());
  // Reads the three arguments afresh at each call, so one comparison shows both what has changed
  // and what has not.
  const auto arguments = [&] { return std::tuple(drill->tally->arg0(), drill->tally->arg1(), drill->tally->arg2()); };
  EXPECT_TRUE(drill->tally->stopped());
  EXPECT_EQ(arguments(), std::tuple(1, 2, 3)) << "made with its defaults";
  drill->tally->SetArg0(9);
  EXPECT_EQ(arguments(), std::tuple(1, 2, 3)) << "a stopped routine takes no argument";

  drill->setWhileExecuting = true;
  drill->tally->Start(4, 5, 6);
  EXPECT_EQ(arguments(), std::tuple(4, 5, 30)) << "only the forced setter acts while the routine executes";
  drill->tally->SetArg2(777, primitive(5));  // the given id goes out, not the value's
  // The value 5 goes out under the id 777 and wakes the body, which prints the value. The plain
  // setter after it takes the id from its value, 777, and so wakes it again.
  drill->tally->SetArg2(5, primitive(777));
  drill->tally->SetArg2(777);
  EXPECT_THAT(TakeHeard(), ElementsAre("run with 4 5 6", "woke with 5", "woke with 777"));

  // Stopping with true ends the routine as completed and not as stopped.
  drill->tally->Stop(true);
  ASSERT_TRUE(drill->tally->completed());
  drill->tally->SetArg1(8);
  EXPECT_EQ(drill->tally->arg1(), 5) << "nor does a completed one";
}

TEST_F(RoutineTest, AStartOrCallWithArgumentsWritesThemOnlyWhenTheRoutineBeginsAgain) {
  drill->tally = Skein::Create<&Drill::Tally>(drill.get());
  const auto arguments = [&] { return std::tuple(drill->tally->arg0(), drill->tally->arg1(), drill->tally->arg2()); };
  drill->tally->Start(4, 5, 6);
  drill->tally->Start(7, 8, 9);
  EXPECT_EQ(arguments(), std::tuple(4, 5, 6)) << "a running routine keeps its arguments";
  drill->tally->Start(7, 8, 9, {.resetIfStarted = true});
  EXPECT_EQ(arguments(), std::tuple(7, 8, 9));

  // Outside every routine a call is a start, its reset standing for resetIfStarted; left-out arguments take defaults.
  EXPECT_EQ(drill->tally->Call(1, 1, {.reset = false}), Wait::None);
  EXPECT_EQ(arguments(), std::tuple(7, 8, 9));
  // This call resets, so the 5 is written and the other two arguments go back to 2 and 3.
  EXPECT_EQ(drill->tally->Call(5), Wait::None);
  EXPECT_EQ(arguments(), std::tuple(5, 2, 3));

  const ISkein<> plain = drill->tally;
  plain->Stop();
  plain->Start();
  EXPECT_EQ(arguments(), std::tuple(1, 2, 3)) << "a start without arguments puts back every default";
  EXPECT_THAT(TakeHeard(), ElementsAre("run with 4 5 6", "run with 7 8 9", "run with 5 2 3", "run with 1 2 3"));

  // Creates and starts in one step, with the declared defaults as arguments.
  const ISkein<int, int, int> atOnce = Skein::Create<&Drill::Tally>(drill.get(), {.startNow = true});
  EXPECT_TRUE(atOnce->started());
  EXPECT_THAT(TakeHeard(), ElementsAre("run with 1 2 3"));
  atOnce->Stop();
  drill->tally->Stop();
}

TEST_F(RoutineTest, TheClauseRoomComesFromTheCreatorOrTheDeclarationWithinTheEnginesLimit) {
  struct Case {
    const char* what;
    bool declaredWithout;
    std::optional<int> initWaitCap;
    size_t room;
  };
  // Neither 0 nor -4 gives any room, so the first wait makes the room of 3 that is seen
  // afterwards; 1000 is cut down to the engine's limit.
  for (const Case& c : {Case{"the declared default", false, {}, 5}, Case{"a given room", false, 2, 2},
                        Case{"none given, grown at the first wait", false, 0, 3}, Case{"less than none", false, -4, 3},
                        Case{"none declared", true, {}, 3},
                        Case{"more than the engine can index", false, 1000, static_cast<size_t>(Skein::MaxClauses)}}) {
    // Doze and Loiter have the same body and differ in the room they declare, so a difference in
    // the result comes from the declaration.
    const ISkein<> routine = c.declaredWithout
                                 ? Skein::Create<&Drill::Doze>(drill.get(), {.initWaitCap = c.initWaitCap})
                                 : Skein::Create<&Drill::Loiter>(drill.get(), {.initWaitCap = c.initWaitCap});
    routine->Start();
    // Asked after the start, when the first wait has been made and has grown the room where it had
    // to. The size is the room as a whole and not the number of clauses in use.
    EXPECT_EQ(routine->Inspect().clauses.size(), c.room) << c.what;
    routine->Stop();
  }
}
