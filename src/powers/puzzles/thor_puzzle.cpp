/*
 * Runs Thor's puzzle from the first turned rune to the award of the hammer. A payment into a
 * pillar advances its index and starts the turning clip, which calls SwapRune to show the new
 * rune. A payment into the statue has the controller judge the pillars, and success reaches all
 * pieces through OnSolved, which brings out the hammer. Paying the hammer moves the shared State
 * on to RewardTaken. Loading replays the same steps from the saved State and rune indices.
 */
#include "powers/puzzles/thor_puzzle.h"

#include "citizens/habits/sounds.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "powers/items/item_of_power.h"

REFLECT(ThorPuzzlePillarData) { FIELD(CurrentSignIndex); }
REFLECT(ThorPuzzleSaveData) {
  FIELD(pillarsData);
  FIELD(state);
}
REFLECT(ThorPuzzleController, PuzzleController) {}
REFLECT(ThorPuzzlePillar::PillarState) {
  FIELD(Sign);
  FIELD(SignHighlighted);
  FIELD(IsCorrect);
}
REFLECT(ThorPuzzlePillar, PuzzleShard) {
  FIELD(pillarStates);
  FIELD(runeSpriteRenderer);
  FIELD(runeHighlightSpriteRenderer);
  FIELD(rotateSound);
  METHOD(SwapRune);
}
REFLECT(ThorPuzzleStatue, PuzzleShard) {
  FIELD(middlePillar);
  FIELD(lightningStrike);
  FIELD(failedSound);
  FIELD(successSound);
  FIELD(solvedIdleStatueSound);
  FIELD(solvedIdleStoneSound);
  METHOD(LightingStrike);
  METHOD(IdleSFX);
}
REFLECT(ThorPuzzleHammer, PuzzleShard) { FIELD(PickUpSound); }

namespace {

constexpr int APRotate = Animator::StringToHash("puzzle_rotate");
constexpr int APCorrect = Animator::StringToHash("puzzle_correct");
constexpr int APIncorrect = Animator::StringToHash("puzzle_incorrect");
constexpr int APSolved = Animator::StringToHash("puzzle_solved");
constexpr int APTrySolution = Animator::StringToHash("statue_try_solution");

/// Shows a solved piece: at the end of its clip when `forceAnimationEnd`, else from the start.
void PlaySolved(const Ref<Animator>& animator, bool forceAnimationEnd) {
  if (!animator) return;
  // An animator that lacks the state gets just the trigger, as in the unforced case.
  if (forceAnimationEnd && animator->HasState(APSolved)) animator->Play(APSolved, 1.f);
  animator->SetTrigger(APSolved);
}

}  // namespace

// ---- The controller

SavedRecord ThorPuzzleController::RetrieveData() {
  ThorPuzzleSaveData record;
  record.state = static_cast<int>(State);
  SavePillars<ThorPuzzlePillar>(record.pillarsData);
  return record;
}

void ThorPuzzleController::ApplyData(const SavedRecord& record) {
  const auto data = record.As<ThorPuzzleSaveData>();
  // State comes first, because the pillars' ApplyData and the hammer's OnSolved read it through
  // progress().
  RestoreState(data.state);
  LoadPillars<ThorPuzzlePillar>(data.pillarsData);
  for (const Ref<ThorPuzzleStatue>& statue : ShardsOf<ThorPuzzleStatue>()) {
    if (State != Progress::NotSolved) statue->OnSolved(true);
  }
  for (const Ref<ThorPuzzleHammer>& hammer : ShardsOf<ThorPuzzleHammer>()) {
    if (State != Progress::NotSolved) {
      hammer->OnSolved(true);
    } else {
      hammer->object()->SetActive(false);
    }
  }
}

// ---- A pillar

void ThorPuzzlePillar::OnCreate() {
  PuzzleShard::OnCreate();
  // An index that is already set is kept. The draw shows just the plain rune; the highlighted one
  // is filled in by the first SwapRune.
  if (_stateIndex < 0 && !pillarStates.empty()) {
    _stateIndex = Random::Range(0, static_cast<int>(pillarStates.size()));
    if (runeSpriteRenderer) runeSpriteRenderer->sprite = pillarStates[_stateIndex].Sign;
  }
}

bool ThorPuzzlePillar::CanPay(Ref<Player> player) {
  return Payable::CanPay(player) && progress() == Progress::NotSolved && _isInteractable;
}

void ThorPuzzlePillar::Pay() {
  if (pillarStates.empty()) return;
  _isInteractable = false;
  const int count = static_cast<int>(pillarStates.size());
  // With four runes, index 3 gives 4 % 4 = 0 and wraps to the first; an unset index of -1 also
  // gives 0.
  ChangeState((std::max(_stateIndex, -1) + 1) % count);
}

void ThorPuzzlePillar::ChangeState(int stateIndex) {
  if (stateIndex < 0 || stateIndex >= std::ssize(pillarStates)) {
    // A sign that this pillar does not have, as from a changed template, leaves it as it is.
    _isInteractable = true;
    return;
  }
  // The index moves at once but the sprite waits for SwapRune. After a payment the pillar stays
  // closed in between, so the statue cannot judge a rune that is not yet on show.
  _stateIndex = stateIndex;
  // Without an animator no clip would call SwapRune, and a paid pillar would stay closed.
  if (!animator) {
    SwapRune();
    return;
  }
  animator->SetTrigger(APRotate);
  Sounds::PlayAtListener(rotateSound);
}

void ThorPuzzlePillar::SwapRune() {
  if (_stateIndex >= 0 && _stateIndex < std::ssize(pillarStates)) {
    const PillarState& shown = pillarStates[_stateIndex];
    if (runeSpriteRenderer) runeSpriteRenderer->sprite = shown.Sign;
    if (runeHighlightSpriteRenderer) runeHighlightSpriteRenderer->sprite = shown.SignHighlighted;
  }
  _isInteractable = true;
}

void ThorPuzzlePillar::OnCorrect() {
  if (animator) animator->SetTrigger(APCorrect);
}

void ThorPuzzlePillar::OnIncorrect() {
  if (animator) animator->SetTrigger(APIncorrect);
}

void ThorPuzzlePillar::OnSolved(bool) {
  if (animator) animator->SetTrigger(APSolved);
}

void ThorPuzzlePillar::ApplyData(const ThorPuzzlePillarData& data) {
  ChangeState(data.CurrentSignIndex);
  if (progress() != Progress::NotSolved) OnSolved(false);
}

void ThorPuzzlePillar::GetSerializationData() {
  // A pillar with no rune writes nothing. The reader takes fewer bytes than one int as that case
  // and keeps what it shows.
  if (_stateIndex >= 0) ByteBuffer::Write(_stateIndex);
}

void ThorPuzzlePillar::DeserializeFromData() {
  if (ByteBuffer::PollDataAvailableLength() < static_cast<int>(sizeof(int))) return;
  ChangeState(ByteBuffer::Read<int>());
}

// ---- The statue

bool ThorPuzzleStatue::CanPay(Ref<Player> player) {
  // One turning pillar is enough to refuse the payment. The controller is checked here because
  // progress() dereferences it.
  if (!puzzleController || !puzzleController->AreAllShardsInteractable()) return false;
  return Payable::CanPay(player) && progress() == Progress::NotSolved;
}

void ThorPuzzleStatue::Pay() {
  if (animator) animator->SetTrigger(APTrySolution);
  puzzleController->CheckIfSolved();
  // Progress is read again after CheckIfSolved, which may have changed it: still NotSolved means
  // the try failed.
  const Ref<AudioEmitter> sound = progress() == Progress::NotSolved ? failedSound : successSound;
  if (sound && middlePillar) sound->Play(middlePillar->position());
}

void ThorPuzzleStatue::OnSolved(bool forceAnimationEnd) { PlaySolved(animator, forceAnimationEnd); }

void ThorPuzzleStatue::LightingStrike() { Sounds::PlayAtListener(lightningStrike); }

void ThorPuzzleStatue::IdleSFX() {
  if (progress() != Progress::Solved) return;
  // A clip can raise this event repeatedly, so a sound starts only while no emitter from an
  // earlier call is held.
  if (!_solvedIdleStatueSound && solvedIdleStatueSound) _solvedIdleStatueSound = solvedIdleStatueSound->Play();
  if (!_solvedIdleStoneSound && solvedIdleStoneSound && middlePillar) {
    _solvedIdleStoneSound = solvedIdleStoneSound->Play(middlePillar->position());
  }
}

// ---- The hammer

void ThorPuzzleHammer::OnStart() {
  Payable::OnStart();
  if (progress() != Progress::Solved) object()->SetActive(false);
}

void ThorPuzzleHammer::OnSolved(bool forceAnimationEnd) {
  // Relies on State being set before the call: Solved brings the hammer out, while RewardTaken
  // puts it away although the puzzle counts as solved.
  if (progress() == Progress::RewardTaken) object()->SetActive(false);
  if (progress() == Progress::Solved) object()->SetActive(true);
  PlaySolved(animator, forceAnimationEnd);
}

void ThorPuzzleHammer::Pay() {
  // Set first, so that CanPay refuses a second payment from here on.
  puzzleController->State = Progress::RewardTaken;
  object()->SetActive(false);
  if (PickUpSound) PickUpSound->Play(position());
  ItemOfPower::Award(ItemType::ThorItem, interactingPlayer());
}
