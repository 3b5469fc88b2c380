/*
 * Checks the puzzles' state machines by paying pillars, statues and staffs directly, with no
 * monarch, coins or soldiers involved. Pillars change their own state, the controller or puzzle
 * derives the overall progress from them, and that progress decides whether the prize object is
 * active. Saves are tested both ways, by reading the record of one puzzle and applying records to
 * freshly spawned ones. Small YAML puzzles change at once, while those built from the game's
 * prefabs also need time for their clips to play.
 */
#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "powers/puzzles/heimdall_puzzle.h"
#include "powers/puzzles/hel_puzzle.h"
#include "powers/puzzles/loki_puzzle.h"
#include "powers/puzzles/thor_puzzle.h"
#include "support/testing.h"

namespace {

using Progress = PuzzleController::Progress;

// Two pillars whose second sign is the right one, the statue and the hammer.
constexpr std::string_view ThorPuzzleYaml = R"(
components: {ThorPuzzleController: {}}
children:
  - {name: Left, components: {ThorPuzzlePillar: {pillarStates: [{IsCorrect: false}, {IsCorrect: true}]}}}
  - {name: Right, components: {ThorPuzzlePillar: {pillarStates: [{IsCorrect: false}, {IsCorrect: true}, {}]}}}
  - {name: Statue, components: {ThorPuzzleStatue: {}}}
  - {name: Hammer, components: {ThorPuzzleHammer: {}}}
)";

// Spawns a puzzle of its own for each instance, so one test can save from one and load into
// another without shared pillars. Frames run before the constructor returns, so tests act on
// components that have already had their first updates.
struct ThorPuzzle {
  Ref<ThorPuzzleController> controller;
  Ref<ThorPuzzlePillar> left, right;
  Ref<ThorPuzzleStatue> statue;
  Ref<SceneObject> hammer;

  ThorPuzzle() {
    const Ref<SceneObject> root = Spawn(ThorPuzzleYaml);
    controller = root->GetComponent<ThorPuzzleController>();
    left = root->FindChild("Left")->GetComponent<ThorPuzzlePillar>();
    right = root->FindChild("Right")->GetComponent<ThorPuzzlePillar>();
    statue = root->FindChild("Statue")->GetComponent<ThorPuzzleStatue>();
    hammer = root->FindChild("Hammer");
    RunFrames();
  }
};

TEST(ThorPuzzle, TurnsEachPillarInOrderAndIsSolvedOnlyByATryWithEveryRuneRight) {
  ThorPuzzle puzzle;
  EXPECT_FALSE(puzzle.hammer->activeSelf());  // nothing to take before the solving
  // Both signs are set explicitly, so the payments below start from known places: left 0, right 2.
  puzzle.left->ChangeState(0);
  puzzle.right->ChangeState(2);

  // The right pillar has three signs, so paying at index 2 leads to 0. The left one then goes from
  // 0 to its correct sign 1, which leaves one pillar right and one wrong for the first try at the
  // statue.
  puzzle.right->Pay();  // the last sign wraps round to the first
  EXPECT_EQ(puzzle.right->GetStateIndex(), 0);
  puzzle.left->Pay();
  puzzle.statue->Pay();
  EXPECT_EQ(puzzle.controller->State, Progress::NotSolved);

  // This turns the right pillar from 0 to 1, its correct sign. The puzzle is still only judged
  // when the statue is paid.
  puzzle.right->Pay();
  puzzle.statue->Pay();
  EXPECT_EQ(puzzle.controller->State, Progress::Solved);
  EXPECT_TRUE(puzzle.hammer->activeSelf());
}

TEST(ThorPuzzle, ComesBackFromItsSaveAndKeepsTheStartOfPillarsThatTheSaveLacks) {
  ThorPuzzle original;
  original.left->ChangeState(1);
  original.right->ChangeState(2);
  const SavedRecord record = original.controller->RetrieveData();
  const auto saved = record.As<ThorPuzzleSaveData>();
  ASSERT_EQ(saved.pillarsData.size(), 2u);
  EXPECT_EQ(saved.pillarsData[0].CurrentSignIndex, 1);
  EXPECT_EQ(saved.pillarsData[1].CurrentSignIndex, 2);

  // The new puzzle is set to 0 and 0, different from the saved 1 and 2, so matching signs can only
  // come from the record.
  ThorPuzzle loaded;
  loaded.left->ChangeState(0);
  loaded.right->ChangeState(0);
  loaded.controller->ApplyData(record);
  EXPECT_EQ(loaded.left->GetStateIndex(), 1);
  EXPECT_EQ(loaded.right->GetStateIndex(), 2);

  // A short list, or a sign that the pillar does not have, leaves that pillar as it was.
  ThorPuzzle changed;
  changed.left->ChangeState(0);
  changed.right->ChangeState(1);
  // The list has one entry for two pillars. Its sign 7 is out of range for the left pillar, which
  // has only 0 and 1, and the right pillar has no entry at all.
  changed.controller->ApplyData(ThorPuzzleSaveData{{{7}}, 0});
  EXPECT_EQ(changed.left->GetStateIndex(), 0);
  EXPECT_EQ(changed.right->GetStateIndex(), 1);
  EXPECT_EQ(changed.controller->State, Progress::NotSolved);
}

TEST(ThorPuzzle, ASolvedSaveShowsTheHammerAndATakenOneHidesIt) {
  // State 1 is solved with the prize still waiting, state 2 is solved with the prize taken. Both
  // are past solving, so the hammer's visibility has to follow the number and not merely whether
  // the puzzle is solved.
  for (const auto& [state, hammerShown] : {std::pair{1, true}, std::pair{2, false}}) {
    ThorPuzzle puzzle;
    puzzle.controller->ApplyData(ThorPuzzleSaveData{{{1}, {1}}, state});
    EXPECT_EQ(static_cast<int>(puzzle.controller->State), state);
    EXPECT_EQ(puzzle.hammer->activeSelf(), hammerShown) << state;
  }
}

// A state number that names no state, from a save or from the peer, leaves the puzzle unsolved and its hammer hidden.
TEST(ThorPuzzle, AStateThatNamesNoneCountsAsNotSolved) {
  for (const bool fromPeer : {false, true}) {
    for (const int state : {-1, 3, 1000}) {
      ThorPuzzle puzzle;
      if (fromPeer) {
        // The buffer is shared and static, so the order matters: prepare it for writing, write the
        // state, finalise, hand the result back for reading, and only then let the controller read
        // from it.
        ByteBuffer::PrepWriteBuffer();
        ByteBuffer::Write(state);
        ByteBuffer::PrepReadBuffer(ByteBuffer::Finalise());
        puzzle.controller->DeserializeFromData();
      } else {
        // Both pillars are saved on their correct sign 1, which shows that right signs alone do
        // not make up for a bad state number.
        puzzle.controller->ApplyData(ThorPuzzleSaveData{{{1}, {1}}, state});
      }
      EXPECT_EQ(puzzle.controller->State, Progress::NotSolved) << state << (fromPeer ? " from the peer" : " saved");
      EXPECT_FALSE(puzzle.hammer->activeSelf()) << state << (fromPeer ? " from the peer" : " saved");
    }
  }
}

// Each pillar that takes its gem restarts the gem clips of the others, which restart it in turn: that goes on quietly
// while the puzzle waits for its last gem.
TEST(HeimdallPuzzle, PillarsHoldingTheirGemsRestartEachOthersClipsWithoutEnd) {
  const Ref<SceneObject> puzzle = Spawn("extends: Prefabs/Powers/HeimdallPuzzle");
  RunFrames();
  const std::vector<Ref<HeimdallPuzzlePillar>> pillars = puzzle->GetComponentsInChildren<HeimdallPuzzlePillar>();
  ASSERT_GE(pillars.size(), 3u);
  // Two gems are the least that lets pillars restart each other, and with three or more pillars at
  // least one stays empty, so the puzzle cannot be solved meanwhile.
  pillars[0]->Pay();
  pillars[1]->Pay();
  // Three seconds give the mutual restarts time to go round; a pillar knocked out of its idle clip
  // or its state by them would show up below.
  RunSeconds(3.f);
  EXPECT_EQ(puzzle->GetComponent<HeimdallPuzzleController>()->State, Progress::NotSolved);
  for (const int held : {0, 1}) {
    EXPECT_EQ(pillars[held]->state(), HeimdallPuzzlePillar::State::GemAcquired);
    EXPECT_TRUE(pillars[held]->GetComponent<Animator>()->GetCurrentStateInfo().IsName("puzzle_gem_acquired_idle"));
  }
  EXPECT_EQ(pillars[2]->state(), HeimdallPuzzlePillar::State::WaitingForGem);
}

TEST(HelPuzzle, IsSolvedWhenEveryPillarHoldsItsWeapon) {
  const Ref<SceneObject> root = Spawn(R"(
components: {HelPuzzleController: {}}
children:
  - {name: Bow, components: {HelPuzzlePillar: {itemNeeded: Bow}}}
  - {name: Axe, components: {HelPuzzlePillar: {itemNeeded: Axe}}}
  - {name: Skull, components: {HelPuzzleItem: {}}}
)");
  RunFrames();
  const Ref<HelPuzzleController> controller = root->GetComponent<HelPuzzleController>();
  const Ref<HelPuzzlePillar> bow = root->FindChild("Bow")->GetComponent<HelPuzzlePillar>();
  const Ref<HelPuzzlePillar> axe = root->FindChild("Axe")->GetComponent<HelPuzzlePillar>();
  EXPECT_FALSE(root->FindChild("Skull")->activeSelf());

  // A pillar is filled in two steps: paying makes it wait for a unit and closes it to further
  // payment, and ItemAcquired then delivers the weapon. No soldiers exist here, so the test makes
  // the delivery itself.
  bow->Pay();
  EXPECT_EQ(bow->state(), HelPuzzlePillar::State::WaitingForUnitItem);
  EXPECT_FALSE(bow->IsInteractable());
  bow->ItemAcquired();
  // The bow's pillar is complete, but the axe's has not even been paid, so one of two is not
  // enough.
  EXPECT_EQ(controller->State, Progress::NotSolved);
  axe->Pay();
  axe->ItemAcquired();
  EXPECT_EQ(controller->State, Progress::Solved);
  EXPECT_EQ(bow->state(), HelPuzzlePillar::State::Solved);
  EXPECT_TRUE(root->FindChild("Skull")->activeSelf());

  const auto saved = controller->RetrieveData().As<HelPuzzleSaveData>();
  EXPECT_EQ(saved.state, 1);
  ASSERT_EQ(saved.pillars.size(), 2u);
  EXPECT_EQ(saved.pillars[1].state, HelPuzzlePillar::State::Solved);
}

}  // namespace

namespace {

TEST(ThorPuzzle, TheIslandsPuzzleTurnsItsRunesInItsClipsAndGivesUpTheHammer) {
  const Ref<SceneObject> root = Spawn("extends: Prefabs/Powers/ThorPuzzle");
  RunFrames();
  const Ref<ThorPuzzleController> controller = root->GetComponent<ThorPuzzleController>();
  const Ref<ThorPuzzleStatue> statue = root->FindChild("Statue")->GetComponent<ThorPuzzleStatue>();
  for (const Ref<ThorPuzzlePillar>& pillar : root->GetComponentsInChildren<ThorPuzzlePillar>()) {
    // With the real prefab a turn takes time, so each payment is followed by a wait before the
    // next. The wait is an ASSERT because a pillar that never opens again would otherwise keep
    // this loop going for ever.
    while (!pillar->IsInCorrectState()) {
      pillar->Pay();
      EXPECT_FALSE(pillar->IsInteractable());  // until the rune has turned out of sight
      // The statue refuses a try while a rune is still turning, even though no payer is named
      // here.
      EXPECT_FALSE(statue->CanPay(nullptr));
      ASSERT_TRUE(RunUntil([&] { return pillar->IsInteractable(); }, 2.f));
    }
  }
  statue->Pay();
  EXPECT_EQ(controller->State, PuzzleController::Progress::Solved);
  EXPECT_TRUE(root->FindChild("Hammer")->activeSelf());
}

}  // namespace

namespace {

struct LokiPuzzleFixture {
  Ref<LokiPuzzle> puzzle;
  Ref<SceneObject> field, staff;

  /// Enters the state as a load does, before the puzzle first starts.
  explicit LokiPuzzleFixture(LokiPuzzle::PuzzleState saved) {
    const Ref<SceneObject> root = Spawn("extends: Prefabs/Powers/LokiPuzzle");
    puzzle = root->GetComponent<LokiPuzzle>();
    field = root->FindChild("Field");
    staff = root->FindChild("Staff");
    // The state has to be applied before the frames run: the puzzle then starts from it, as a
    // loaded one does. The cast gives the raw byte that the save holds, which also lets a test
    // pass a number without a name.
    puzzle->ApplyData(LokiPuzzleData{static_cast<uint8_t>(saved), {}});
    RunFrames();
  }
};

TEST(LokiPuzzle, ATransformationWithoutTheCrownsOwnerGoesStraightOnToTheStaff) {
  // Nobody wears the crown after such a load, so there is no transformation to wait for and the
  // puzzle must move on by itself during the fixture's first frames.
  LokiPuzzleFixture loki(LokiPuzzle::PuzzleState::PlayerTransformed);
  EXPECT_EQ(loki.puzzle->state(), LokiPuzzle::PuzzleState::StaffSpawned);
  EXPECT_TRUE(loki.staff->activeSelf());
  EXPECT_TRUE(loki.field->activeSelf());
  RunSeconds(4.5f);  // the crown would be let go, and then the field
  EXPECT_FALSE(loki.field->activeSelf());
}

TEST(LokiPuzzle, TakingTheStaffEarlyOrFromASaveLeavesNoFieldOn) {
  // Starting at StaffSpawned leaves the field on for some seconds, so paying at once takes the
  // staff before the field would have gone out by itself.
  LokiPuzzleFixture early(LokiPuzzle::PuzzleState::StaffSpawned);
  early.staff->GetComponent<LokiPuzzleStaff>()->Pay();
  RunFrames();
  EXPECT_EQ(early.puzzle->state(), LokiPuzzle::PuzzleState::StaffPickedUp);
  EXPECT_FALSE(early.staff->activeSelf());
  EXPECT_FALSE(early.field->activeSelf());

  // This puzzle is loaded with the staff already gone, so the field has to be off from the start
  // and not after a timed fade.
  LokiPuzzleFixture loaded(LokiPuzzle::PuzzleState::StaffPickedUp);
  EXPECT_FALSE(loaded.field->activeSelf());
  EXPECT_FALSE(loaded.staff->activeSelf());
}

// A new island's puzzle waits for a crown, and so does one whose file holds a state that no puzzle has.
TEST(LokiPuzzle, WaitsForACrownAtTheCentreOfItsField) {
  // 77 is a value the enum can hold but does not name. It must end as UnSolved, just like None, or
  // the puzzle would sit in a state that nothing leads out of.
  for (const auto saved : {LokiPuzzle::PuzzleState::None, LokiPuzzle::PuzzleState{77}}) {
    SCOPED_TRACE(int(saved));
    LokiPuzzleFixture loki(saved);
    EXPECT_EQ(loki.puzzle->state(), LokiPuzzle::PuzzleState::UnSolved);
    // Time alone must not carry the puzzle forward; without a crown it is still unsolved after
    // three seconds.
    RunSeconds(3.f);
    EXPECT_EQ(loki.puzzle->state(), LokiPuzzle::PuzzleState::UnSolved);
    EXPECT_TRUE(loki.field->activeSelf());
  }
}

}  // namespace
