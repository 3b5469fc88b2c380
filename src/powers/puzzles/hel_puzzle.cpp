/*
 * Runs a puzzle in which each pillar is paid for, then waits for an archer or a knight to bring
 * his weapon, and a skull appears as the reward. A paid pillar looks for a soldier on every update
 * until one is assigned, and the soldier's arrival comes back through ItemAcquired. That moves the
 * pillar on, asks the controller whether the puzzle is solved, and tells the peer, which repeats
 * the same two steps in RecvItem. The skull reads the controller's progress and can be taken only
 * while it is Solved.
 */
#include "powers/puzzles/hel_puzzle.h"

#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "powers/items/item_of_power.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"

ENUM_NAMES(HelPuzzlePillarState, WaitingForPayment, WaitingForUnitItem, ItemAcquired, Solved);
ENUM_NAMES(HelPuzzlePillar::ExpectedItem, Bow, Axe);

REFLECT(HelPuzzlePillarData) { FIELD(state); }
REFLECT(HelPuzzleSaveData) {
  FIELD(state);
  FIELD(pillars);
}
REFLECT(HelPuzzleController, PuzzleController) {}
REFLECT(HelPuzzlePillar, PuzzleShard) {
  FIELD(itemNeeded);
  FIELD(fire);
  FIELD(activateSound);
  FIELD(activateLoopSound);
  METHOD(OnAnimSyncPillarAnimations);
}
REFLECT(HelPuzzleItem, PuzzleShard) {
  FIELD(pickupSound);
  FIELD(idleLoopSound);
}

namespace {

constexpr int APPillarSolved = Animator::StringToHash("puzzle_pillar_solved");
constexpr int ASPillarSolvedIdle = Animator::StringToHash("puzzle_pillar_solved_idle");
constexpr int APSolved = Animator::StringToHash("puzzle_solved");
constexpr int ASSolvedIdle = Animator::StringToHash("puzzle_solved_idle");

bool IsActive(const Ref<Component>& unit) { return unit && unit->activeInHierarchy(); }

}  // namespace

// ---- The controller

SavedRecord HelPuzzleController::RetrieveData() {
  HelPuzzleSaveData record;
  record.state = static_cast<int>(State);
  SavePillars<HelPuzzlePillar>(record.pillars);
  return record;
}

void HelPuzzleController::ApplyData(const SavedRecord& record) {
  const auto data = record.As<HelPuzzleSaveData>();
  // Must come first: the skull's OnSolved looks at the restored progress to decide whether to show
  // itself.
  RestoreState(data.state);
  LoadPillars<HelPuzzlePillar>(data.pillars);
  for (const Ref<HelPuzzleItem>& skull : ShardsOf<HelPuzzleItem>()) {
    if (State == Progress::RewardTaken) skull->object()->SetActive(false);
    if (State == Progress::Solved) skull->OnSolved(true);
  }
}

void HelPuzzleController::DeserializeFromData() { RestoreState(ByteBuffer::Read<int>()); }

// ---- A pillar

void HelPuzzlePillar::SwapState(State newState, bool forceAnimationEnd) {
  _state = newState;
  switch (newState) {
    case State::WaitingForPayment: break;
    case State::WaitingForUnitItem:
      if (fire) fire->SetActive(true);
      break;
    case State::ItemAcquired:
    case State::Solved:
      if (animator) {
        if (forceAnimationEnd) {
          animator->Play(ASPillarSolvedIdle, 0.f);
        } else {
          animator->SetTrigger(APPillarSolved);
        }
      }
      Sounds::KeepLooping(activateLoopEmitter, activateLoopSound, *this);
      break;
  }
}

void HelPuzzlePillar::OnUpdate() {
  if (_state != State::WaitingForUnitItem) return;
  // A soldier who was lost (killed, or gone back to his pool) is no longer ours: he is neither waited for nor sent
  // here again when his object comes back as somebody else.
  if (assignedArcher && !IsActive(assignedArcher)) {
    // The link is cut only if it still points here, so that a claim by another pillar is left
    // alone.
    if (assignedArcher->helPuzzlePillar == Ref<HelPuzzlePillar>(this)) assignedArcher->helPuzzlePillar = nullptr;
    assignedArcher = nullptr;
  }
  if (assignedKnight && !IsActive(assignedKnight)) {
    if (assignedKnight->helPuzzlePillar == Ref<HelPuzzlePillar>(this)) assignedKnight->helPuzzlePillar = nullptr;
    assignedKnight = nullptr;
  }
  // If nobody suitable was found, both stay null and the search is repeated on the next update.
  if (!assignedArcher && !assignedKnight) RequestItem();
}

// Picks the nearest soldier by horizontal distance, passing over those already tied to a pillar.
// With the pillar at 20 and archers at 12 and 25, the distances are 8 and 5, so the one at 25 is
// asked. On a tie the earlier in the list wins, because only a strictly smaller distance replaces
// the best. OnUpdate calls this only when neither soldier is assigned, so a non-null result below
// is one chosen just now.
void HelPuzzlePillar::RequestItem() {
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  const Ref<Dominion> realm = Managers::Inst()->dominion;
  float best = Mathf::MaxValue;
  if (itemNeeded == ExpectedItem::Axe) {
    for (const Ref<Knight>& knight : realm->knights()) {
      if (!knight || knight->helPuzzlePillar) continue;
      const float distance = std::abs(knight->x() - x());
      if (distance < best) {
        best = distance;
        assignedKnight = knight;
      }
    }
    if (assignedKnight) assignedKnight->OfferItem(this);
  } else {
    for (const Ref<Archer>& archer : realm->Archers()) {
      if (!archer || !archer->isAvailable() || archer->helPuzzlePillar) continue;
      const float distance = std::abs(archer->x() - x());
      if (distance < best) {
        best = distance;
        assignedArcher = archer;
      }
    }
    if (assignedArcher) assignedArcher->OfferItem(this);
  }
}

void HelPuzzlePillar::ItemAcquired() {
  // Tested before SwapState, which hands this emitter to the activation loop. The one-off sound is
  // meant for a pillar whose loop isn't running yet.
  if (!activateLoopEmitter) Sounds::PlayAt(activateSound, *this);
  SwapState(State::ItemAcquired, false);
  puzzleController->CheckIfSolved();
  _item.Send();
}

void HelPuzzlePillar::RecvItem() {
  SwapState(State::ItemAcquired, false);
  puzzleController->CheckIfSolved();
}

// Unlike a normal change of state, this goes through the forced branch, so pillars in ItemAcquired
// or Solved start the idle clip again from 0 together. This pillar is included.
void HelPuzzlePillar::OnAnimSyncPillarAnimations() {
  if (!puzzleController) return;
  for (const Ref<HelPuzzlePillar>& pillar : puzzleController->ShardsOf<HelPuzzlePillar>()) {
    if (pillar) pillar->SwapState(pillar->_state, true);
  }
}

bool HelPuzzlePillar::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  // A second registration is refused with false, and the message is logged only when the network
  // log shows Info.
  if (!IsRegistered()) return IRPCable::BeginRegisteringRPCs(headerRef);
  if (NetLog::ShouldDisplay(NetworkingLogLevel::Info)) {
    Log::Error(this, "Attempted to re-register already registered RPC component!");
  }
  return false;
}

void HelPuzzlePillar::ApplyData(const HelPuzzlePillarData& data) { SwapState(data.state, true); }

// Written as an int and read as the enum, whose underlying type is int by default, so both sides
// use the same width.
void HelPuzzlePillar::GetSerializationData() { ByteBuffer::Write(static_cast<int>(_state)); }

void HelPuzzlePillar::DeserializeFromData() { SwapState(ByteBuffer::Read<State>(), true); }

// ---- The skull

void HelPuzzleItem::OnStart() {
  Payable::OnStart();
  // Hides the skull until OnSolved switches it on, but leaves it alone if the puzzle is already
  // solved, as it can be after loading.
  if (progress() != Progress::Solved) object()->SetActive(false);
}

void HelPuzzleItem::OnSolved(bool forceAnimationEnd) {
  if (progress() == Progress::RewardTaken) {
    object()->SetActive(false);
    return;
  }
  if (progress() == Progress::Solved) object()->SetActive(true);
  Sounds::KeepLooping(idleLoopEmitter, idleLoopSound, *this);
  if (!animator) return;
  if (forceAnimationEnd) animator->Play(ASSolvedIdle, 1.f);
  animator->SetTrigger(APSolved);
}

void HelPuzzleItem::Pay() {
  Sounds::FadeOut(idleLoopEmitter, 0.5f);
  Sounds::PlayAt(pickupSound, *this);
  // CanPay asks for Solved, so from here on the skull can't be paid for again.
  puzzleController->State = Progress::RewardTaken;
  object()->SetActive(false);
  ItemOfPower::Award(ItemType::HelItem, interactingPlayer());
}
