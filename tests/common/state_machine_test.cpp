/*
 * Drives a state machine by hand, frame by frame, and checks when it enters and leaves states.
 * Each test registers states and ways out on the machine inside a Driven, runs some frames and
 * asks which state it is in. Update picks the state and StepCoroutine then advances that state's
 * routine, so a routine's end can only be acted on in a later frame. The machine reports its
 * changes to a callback, which stores them as pairs of numbers for the tests to read.
 */
#include "common/units/state_machine.h"
#include "common/units/fixed_transform.h"
#include "support/testing.h"

namespace {

// Idle must stay first: the machine looks up state 0 as the one it leaves at the start, and one
// test fails on purpose by not registering it.
enum class Drill { Idle, Long, Done, Any, Own, After };

// Outlasts every test here: the longest runs 150 frames, 2.5 seconds at 60 a second, against a
// wait of 10.
StateMachine::Steps Forever() {
  while (true) co_yield StateMachine::WaitForSeconds(10.f);
}

StateMachine::Steps Brief() { co_yield StateMachine::NextFrame(); }

// The co_return, though never reached, makes this a coroutine, so the throw comes when the routine
// is stepped and not when it is created.
StateMachine::Steps Breaks() {
  throw std::runtime_error("the routine broke");
  co_return;
}

/// A machine driven as its owner drives it: Update, then StepCoroutine, once a frame.
struct Driven {
  explicit Driven(Drill start)
      : owner(Spawn("components: {FixedTransform: {}}")->GetComponent<FixedTransform>()),
        fsm(start, owner, false, [this](int from, int to) { changes.emplace_back(from, to); }) {}

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      RunFrames();
      fsm.Update();
      fsm.StepCoroutine();
    }
  }

  // Members are built in this order: the machine takes the owner, and its callback writes to the
  // list, so both must exist before it.
  Ref<Component> owner;
  std::vector<std::pair<int, int>> changes;
  StateMachine fsm;
};

TEST(StateMachine, AnUnknownStateFailsAfterTheChangeIsHeardAndFailsAgainAtEveryUpdate) {
  struct Case {
    const char* what;
    Drill start;
    bool registerIdle;
  };
  for (const Case& c :
       {Case{"an unknown start state", Drill::After, true}, Case{"no state 0 to leave", Drill::Own, false}}) {
    Driven drill(c.start);
    if (c.registerIdle) drill.fsm.AddState(Drill::Idle);
    drill.fsm.AddState(Drill::Own);
    for (int update = 0; update < 2; ++update) EXPECT_THROW(drill.fsm.Update(), std::out_of_range) << c.what;
    EXPECT_EQ(drill.changes.size(), 2u) << c.what << ": the change is heard before each failed lookup";
  }
}

}  // namespace

TEST(StateMachine, ARunningStateLooksAtItsWaysOutOnlyOnceASecondAndAnyStateComesFirst) {
  Driven drill(Drill::Long);
  bool leave = false;
  drill.fsm.AddState(Drill::Idle);
  drill.fsm.AddState(Drill::Long, [] { return Forever(); });
  drill.fsm.AddState(Drill::Any);
  drill.fsm.AddState(Drill::Own);
  drill.fsm.AddTransition(Drill::Long, [&] { return leave; }, Drill::Own);
  // Added second and opened by the same flag, so neither the order of adding nor the condition can
  // explain why it wins.
  drill.fsm.AddTransition(StateMachine::AnyState, [&] { return leave; }, Drill::Any);
  drill.Frames(1);
  ASSERT_TRUE(drill.fsm.IsIn(Drill::Long));

  leave = true;
  drill.Frames(50);  // under a second of real time since the state began
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Long));
  // That makes 65 frames since the state began, about 1.08 seconds, just past the next look.
  drill.Frames(15);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Any)) << "the way out from any state is tried before the state's own";
}

TEST(StateMachine, AStateThatCannotBeInterruptedRunsItsRoutineToTheEnd) {
  Driven drill(Drill::Long);
  drill.fsm.AddState(Drill::Idle);
  drill.fsm.AddState(Drill::Long, [] { return Forever(); }, {}, false);
  drill.fsm.AddState(Drill::Any);
  drill.fsm.AddTransition(StateMachine::AnyState, [] { return true; }, Drill::Any);
  drill.Frames(150);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Long));
}

TEST(StateMachine, AFinishedStateLooksEveryFrameAndElseTakesItsNextState) {
  Driven drill(Drill::Done);
  bool leave = false;
  drill.fsm.AddState(Drill::Idle);
  drill.fsm.AddState(Drill::Done, [] { return Brief(); }, Drill::After);
  drill.fsm.AddState(Drill::After);
  drill.fsm.AddState(Drill::Own);
  drill.fsm.AddTransition(Drill::Done, [&] { return leave; }, Drill::Own);
  drill.Frames(3);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::After)) << "with no way out holding, the next state follows the routine's end";

  drill.fsm.GoToState(Drill::Done);
  drill.Frames(3);
  // The same visit to Done now finds its way out open, so the last change is 2 to 4 instead of 2
  // to 5.
  leave = true;
  drill.fsm.GoToState(Drill::Done);
  drill.Frames(3);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Own));
  EXPECT_EQ(drill.changes.back(), std::pair(static_cast<int>(Drill::Done), static_cast<int>(Drill::Own)));
}

namespace {

TEST(StateMachine, AStateAskedForWhileAQueuedOneIsEnteredStaysPending) {
  Driven drill(Drill::Idle);
  drill.fsm.AddState(Drill::Idle);
  drill.fsm.AddState(Drill::Done, [&] { drill.fsm.GoToState(Drill::Own); });
  drill.fsm.AddState(Drill::Own);
  drill.Frames(1);
  drill.fsm.GoToState(Drill::Done);
  drill.Frames(1);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Done));
  drill.Frames(1);
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Own)) << "the request made on entering Done is not lost";
}

}  // namespace

TEST(StateMachine, ARoutineThatFailsCountsAsRunningUntilItsNextStepFindsItEnded) {
  Driven drill(Drill::Long);
  drill.fsm.AddState(Drill::Idle);
  drill.fsm.AddState(Drill::Long, [] { return Breaks(); }, Drill::After);
  drill.fsm.AddState(Drill::After);
  // Leaves out StepCoroutine, so that the test can step the routine itself and catch what it
  // throws.
  const auto update = [&] {
    RunFrames();
    drill.fsm.Update();
  };
  update();
  ASSERT_TRUE(drill.fsm.IsIn(Drill::Long));
  EXPECT_THROW(drill.fsm.StepCoroutine(), std::runtime_error);
  update();
  EXPECT_TRUE(drill.fsm.IsIn(Drill::Long)) << "the failed step stored nothing";
  drill.fsm.StepCoroutine();
  update();
  EXPECT_TRUE(drill.fsm.IsIn(Drill::After));
}
