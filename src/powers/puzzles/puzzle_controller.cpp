/*
 * Judges a puzzle's pieces together and passes the verdict back to them. CheckIfSolved polls the
 * pieces gathered in OnCreate, moves State to Solved when none objects, and has ShowSolved notify
 * them. Pieces read the shared State through their parent controller, so it has to be set before
 * they are told. Deserializing likewise restores State first and then shows the solved look
 * without the celebration.
 */
#include "powers/puzzles/puzzle_controller.h"

#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "powers/puzzles/puzzle_shard.h"

ENUM_NAMES(PuzzleController::Progress, NotSolved, Solved, RewardTaken);

REFLECT(PuzzleController, Component) {}
REFLECT(PuzzleShard, Payable) {}

void PuzzleController::OnCreate() {
  // Pieces that are inactive now take no part, and the saves rely on this order.
  puzzleShards = GetComponentsInChildren<IPuzzleShard>(false);
}

void PuzzleController::CheckIfSolved() {
  bool allCorrect = true;
  // There is no early exit, so pieces after a wrong one still get their own verdict.
  for (const Ref<IPuzzleShard>& shard : puzzleShards) {
    if (!shard) continue;
    if (shard->IsInCorrectState()) {
      shard->OnCorrect();
    } else {
      shard->OnIncorrect();
      allCorrect = false;
    }
  }
  if (!allCorrect) return;
  State = Progress::Solved;
  ShowSolved(false);
}

bool PuzzleController::AreAllShardsInteractable() const {
  return std::ranges::all_of(puzzleShards,
                             [](const Ref<IPuzzleShard>& shard) { return !shard || shard->IsInteractable(); });
}

void PuzzleController::ShowSolved(bool forceAnimationEnd) {
  for (const Ref<IPuzzleShard>& shard : puzzleShards) {
    if (shard) shard->OnSolved(forceAnimationEnd);
  }
}

void PuzzleController::RestoreState(int state) {
  const auto progress = static_cast<Progress>(state);
  State = IsDefined(progress) ? progress : Progress::NotSolved;
}

void PuzzleController::GetSerializationData() { ByteBuffer::Write(static_cast<int>(State)); }

void PuzzleController::DeserializeFromData() {
  RestoreState(ByteBuffer::Read<int>());
  if (State != Progress::NotSolved) ShowSolved(true);
}

void PuzzleShard::OnCreate() {
  Payable::OnCreate();
  puzzleController = GetComponentInParent<PuzzleController>(true);
  animator = GetComponentInChildren<Animator>(true);
}
