/*
 * Runs a puzzle in which pillars each take a gem during their own phase of the day, and a horn is
 * the reward. Paying at a pillar moves it to GemAcquired and asks the controller whether the
 * puzzle is solved; OnSolved then moves a pillar to Solved and brings out the horn. The shared
 * progress lives in the controller, and the horn reads it to decide what to show, play and allow.
 * Saves and network data go through SwapState with a forced animation, which jumps to the resting
 * clip instead of playing the transition.
 */
#include "powers/puzzles/heimdall_puzzle.h"

#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/byte_buffer.h"
#include "powers/items/item_of_power.h"
#include "realm/clock/times_of_day.h"
#include "realm/director.h"

ENUM_NAMES(HeimdallPuzzlePillarState, WaitingForGem, GemAcquired, Solved);

REFLECT(HeimdallPuzzlePillarData) { FIELD(State); }
REFLECT(HeimdallPuzzleControllerData) {
  FIELD(State);
  FIELD(pillarData);
}
REFLECT(HeimdallPuzzleController, PuzzleController) {}
REFLECT(HeimdallPuzzlePillar, PuzzleShard) {
  FIELD(gem);
  FIELD(highlight);
  FIELD(gemIdleSound);
  FIELD(_activationDayPhase);
  METHOD(OnAnimSyncPillarAnimations);
}
REFLECT(HeimdallPuzzleHorn, PuzzleShard) {
  FIELD(horn);
  FIELD(middlePillar);
  FIELD(waterfallLoopSound);
  FIELD(waterfallStopSound);
  FIELD(solvedIdleSound);
  FIELD(solvedSound);
  METHOD(OnAnimationEndEnableHorn);
}

namespace {

constexpr int APPuzzleSolved = Animator::StringToHash("PuzzleSolved");
constexpr int APGemAcquired = Animator::StringToHash("PuzzleGemAcquired");
constexpr int APLightbeam = Animator::StringToHash("Lightbeam");
constexpr int APPickUpHorn = Animator::StringToHash("PickUpHorn");
constexpr int ASSolved = Animator::StringToHash("puzzle_solved");
constexpr int ASGemAcquiredIdle = Animator::StringToHash("puzzle_gem_acquired_idle");
constexpr int ASHornPickup = Animator::StringToHash("puzzle_solved_horn_pickup");

Ref<Director> TheDirector() { return Managers::InstExists() ? Managers::Inst()->director : nullptr; }

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- The controller

SavedRecord HeimdallPuzzleController::RetrieveData() {
  HeimdallPuzzleControllerData record;
  // Saved as a bare number, so reordering the values of Progress would change the meaning of
  // existing saves.
  record.State = static_cast<int>(State);
  SavePillars<HeimdallPuzzlePillar>(record.pillarData);
  return record;
}

void HeimdallPuzzleController::ApplyData(const SavedRecord& record) {
  const auto data = record.As<HeimdallPuzzleControllerData>();
  // The progress has to be restored before the horn's OnSolved below, which reads it to choose
  // between the solved clip and the pickup clip.
  RestoreState(data.State);
  LoadPillars<HeimdallPuzzlePillar>(data.pillarData);
  for (const Ref<HeimdallPuzzleHorn>& horn : ShardsOf<HeimdallPuzzleHorn>()) {
    if (State == Progress::NotSolved) continue;
    horn->OnSolved(true);
    if (State == Progress::RewardTaken) SetShown(horn->horn, false);
  }
}

// ---- A pillar

void HeimdallPuzzlePillar::OnCreate() {
  PuzzleShard::OnCreate();
  SetShown(gem, false);
  SetShown(highlight, false);
  if (const Ref<Director> director = TheDirector()) {
    director->OnDayPhaseChange.Subscribe(this, &HeimdallPuzzlePillar::OnDayPhaseChange);
  }
}

void HeimdallPuzzlePillar::OnStart() {
  Payable::OnStart();
  // ApplyData swaps the state without starting any sound, so a pillar that already holds its gem
  // by now gets its hum here.
  if (_state == State::GemAcquired) HumWhileHoldingGem();
}

void HeimdallPuzzlePillar::HumWhileHoldingGem() { Sounds::KeepLooping(_gemIdleSoundInstance, gemIdleSound, *this); }

bool HeimdallPuzzlePillar::IsInteractable() const {
  const Ref<Director> director = TheDirector();
  // A pillar that has its gem is closed for good as far as payment goes, even when its phase comes
  // round again the next day.
  if (!director || !director->CurrentTimesOfDay() || _state != State::WaitingForGem) return false;
  return director->CurrentTimesOfDay()->IsDayPhase(director->currentTime(), _activationDayPhase);
}

bool HeimdallPuzzlePillar::CanPay(Ref<Player> player) {
  if (!player || !player->steed() || player->steed()->steedType != SteedType::DayNight) return false;
  return Payable::CanPay(player) && IsInteractable();
}

void HeimdallPuzzlePillar::Pay() {
  SwapState(State::GemAcquired, false);
  puzzleController->CheckIfSolved();
  // CheckIfSolved may already have moved this pillar on to Solved through OnSolved, which fades
  // the hum out. Without this second look at the state, the last pillar to be paid would start
  // humming again.
  if (_state == State::GemAcquired) HumWhileHoldingGem();
}

// With forceAnimationReset the clip restarts from its beginning, which suits loading and syncing;
// otherwise a trigger lets the animator make its own transition. Entering WaitingForGem changes
// nothing on show, so that state relies on OnCreate having hidden the gem and the highlight.
void HeimdallPuzzlePillar::SwapState(State newState, bool forceAnimationReset) {
  _state = newState;
  switch (newState) {
    case State::Solved:
      if (animator) {
        if (forceAnimationReset) {
          animator->Play(ASSolved, 0.f);
        } else {
          animator->SetTrigger(APPuzzleSolved);
        }
      }
      SetShown(gem, false);
      SetShown(highlight, true);
      break;
    case State::GemAcquired:
      if (animator) {
        if (forceAnimationReset) {
          animator->Play(ASGemAcquiredIdle, 0.f);
        } else {
          animator->SetTrigger(APGemAcquired);
        }
      }
      SetShown(highlight, true);
      SetShown(gem, true);
      break;
    case State::WaitingForGem: break;
  }
}

void HeimdallPuzzlePillar::OnDayPhaseChange(DayPhase phase) {
  // Follows the clock alone, whatever state the pillar is in.
  if (animator) animator->SetBool(APLightbeam, phase == _activationDayPhase);
}

void HeimdallPuzzlePillar::OnSolved(bool forceAnimationEnd) {
  SwapState(State::Solved, forceAnimationEnd);
  OnAnimSyncPillarAnimations();
  Sounds::FadeOut(_gemIdleSoundInstance, 2.f);
}

// Each other pillar re-enters the state it already has, which restarts its clip from 0. If pillar
// A is already Solved when B's OnSolved gets here, A replays puzzle_solved from the start, while a
// pillar still waiting for its gem is left as it is. SwapState never calls OnSolved, so this can't
// go round in circles.
void HeimdallPuzzlePillar::OnAnimSyncPillarAnimations() {
  if (!puzzleController) return;
  for (const Ref<HeimdallPuzzlePillar>& other : puzzleController->ShardsOf<HeimdallPuzzlePillar>()) {
    if (other && other != Ref<HeimdallPuzzlePillar>(this)) other->SwapState(other->_state, true);
  }
}

void HeimdallPuzzlePillar::ApplyData(const HeimdallPuzzlePillarData& data) { SwapState(data.State, true); }

// The state is written as an int and read back as the enum. The widths agree because an enum class
// without a stated underlying type uses int; giving it a smaller one would break the pair.
void HeimdallPuzzlePillar::GetSerializationData() { ByteBuffer::Write(static_cast<int>(_state)); }

void HeimdallPuzzlePillar::DeserializeFromData() { SwapState(ByteBuffer::Read<State>(), true); }

// ---- The horn

void HeimdallPuzzleHorn::OnCreate() {
  PuzzleShard::OnCreate();
  SetShown(horn, false);
}

void HeimdallPuzzleHorn::OnStart() {
  Payable::OnStart();
  // The sounds fall back to the horn itself when no middle pillar is set.
  const Ref<SceneMember> source = middlePillar ? Ref<SceneMember>(middlePillar) : Ref<SceneMember>(this);
  if (progress() == Progress::Solved) Sounds::KeepLooping(_solvedIdleSoundInstance, solvedIdleSound, *source);
  if (progress() == Progress::NotSolved) Sounds::KeepLooping(_waterfallLoopSoundInstance, waterfallLoopSound, *source);
}

// Runs for a fresh solution and also from ApplyData, where the reward may already be gone.
// HornPickedUp tells the two apart: once the reward is taken, the horn stays hidden, the pickup
// clip is used and the idle loop isn't started.
void HeimdallPuzzleHorn::OnSolved(bool forceAnimationEnd) {
  if (!HornPickedUp()) SetShown(horn, true);
  if (animator) {
    if (forceAnimationEnd) {
      // The clip is put at its end, so the horn is opened for taking here rather than waiting for
      // OnAnimationEndEnableHorn.
      animationEnd = true;
      animator->Play(HornPickedUp() ? ASHornPickup : ASSolved, 1.f);
    } else {
      animator->SetTrigger(HornPickedUp() ? APPickUpHorn : APPuzzleSolved);
    }
  } else if (forceAnimationEnd) {
    animationEnd = true;
  }
  const Ref<SceneMember> source = middlePillar ? Ref<SceneMember>(middlePillar) : Ref<SceneMember>(this);
  if (_waterfallLoopSoundInstance) {
    Sounds::FadeOut(_waterfallLoopSoundInstance, 0.5f);
    Sounds::PlayAt(waterfallStopSound, *source);
  }
  if (!HornPickedUp()) Sounds::KeepLooping(_solvedIdleSoundInstance, solvedIdleSound, *source);
  Sounds::PlayAtListener(solvedSound);
}

void HeimdallPuzzleHorn::Pay() {
  // Moving on from Solved makes IsInteractable false, so the horn can't be paid for twice.
  puzzleController->State = Progress::RewardTaken;
  Sounds::FadeOut(_solvedIdleSoundInstance, 0.8f);
  SetShown(horn, false);
  if (animator) animator->SetTrigger(APPickUpHorn);
  ItemOfPower::Award(ItemType::HeimdalItem, interactingPlayer());
}
