/*
 * Runs a puzzle that catches a crown in a force field, lends its owner the staff for one
 * transformation, and then offers the staff for good. SetPuzzleState is the one way from state to
 * state: it stops the old state's task and starts RunState, which picks the coroutine for the new
 * one. Those coroutines end by setting the next state, from UnSolved up to StaffSpawned; paying
 * for the staff brings the last. Only the machine with world authority runs them. The peer
 * receives the state numbers and just shows the matching animation and staff.
 */
#include "powers/puzzles/loki_puzzle.h"

#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "engine/physics/rigidbody.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "powers/items/item_of_power.h"
#include "powers/items/loki_staff.h"
#include "units/droppables/droppable.h"
#include "world/props/force_field.h"
#include "world/world.h"

ENUM_NAMES(LokiPuzzle::PuzzleState, None, UnSolved, Solved, PlayerTransformed, StaffSpawned, StaffPickedUp);

REFLECT(LokiPuzzleData) {
  FIELD(puzzleState);
  FIELD(crown);
}
REFLECT(LokiPuzzleStaff, Payable) { METHOD(OnAnimEnd); }
REFLECT(LokiPuzzle, Component) {
  FIELD(forceField);
  FIELD(staff);
  FIELD(crownActivateDistance);
  FIELD(crownHoverPause);
  FIELD(pauseBeforeTransform);
  FIELD(crownCatchSound);
  FIELD(crownIdleSound);
  FIELD(solvedIdleSound);
  FIELD(staffPickupSound);
}

namespace {

constexpr int APSolved = Animator::StringToHash("Solved");
constexpr int APPreSolved = Animator::StringToHash("PreSolved");

}  // namespace

// ---- The staff

void LokiPuzzleStaff::Pay() {
  // The puzzle listens to this event only while it is enabled, and on the peer it is disabled.
  if (NetworkBigBoss::HasWorldAuth()) OnStaffPickedUp();
  forceBlockPayment = true;
  object()->SetActive(false);
  ItemOfPower::Award(ItemType::LokiItem, interactingPlayer());
}

// ---- Life

void LokiPuzzle::OnCreate() {
  animator = UnitAnimator(object());
  // The peer only shows the states that the host sends.
  if (!NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

void LokiPuzzle::OnEnable() {
  // Paired with OnDisable, which also switches off the force field.
  if (staff) staff->OnStaffPickedUp.Subscribe(this, &LokiPuzzle::OnStaffPickedUp);
}

void LokiPuzzle::OnDisable() {
  if (staff) staff->OnStaffPickedUp.Unsubscribe(this, &LokiPuzzle::OnStaffPickedUp);
  DeactivateForceField();
}

void LokiPuzzle::DeactivateForceField() {
  if (forceField) forceField->object()->SetActive(false);
}

// ---- States

void LokiPuzzle::SetPuzzleState(PuzzleState state, bool initialState) {
  if (state == puzzleState) return;
  if (state == PuzzleState::Solved) {
    animator.Trigger(APSolved);
  } else if (initialState && state > PuzzleState::Solved) {
    animator.Trigger(APPreSolved);
  }
  puzzleState = state;
  // Everything below drives the puzzle or tells the peer about it, so the peer stops after the
  // animation and the stored state.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent()) _puzzleState.Send(static_cast<uint8_t>(state));

  const bool holdsCrown =
      state == PuzzleState::Solved || state == PuzzleState::PlayerTransformed || state == PuzzleState::StaffSpawned;
  // The crown stays fake from Solved through StaffSpawned, until ReleaseCrown undoes it.
  if (holdsCrown && crown && crown->droppable && !crown->droppable->IsFake()) crown->droppable->SetFake(true);

  // The call often comes from the very task that is stopped here. The coroutines therefore change
  // state as their last act, and nothing that matters may be put after it.
  StopTask(activeStateRoutine);
  activeStateRoutine = nullptr;
  if (activeInHierarchy() && state != PuzzleState::None) activeStateRoutine = StartTask(RunState(), "RunState");
  if (state > PuzzleState::UnSolved) Sounds::KeepLooping(solvedIdleEmitter, solvedIdleSound, *this);
}

void LokiPuzzle::SetPuzzleStateClient(PuzzleState state, bool initialState) {
  SetPuzzleState(state, initialState);
  if (state == PuzzleState::StaffSpawned && staff) staff->object()->SetActive(true);
}

void LokiPuzzle::RecvPuzzleState(uint8_t state) {
  const auto received = static_cast<PuzzleState>(state);
  // The number comes from the network, so it is checked before it can become the state.
  if (!IsDefined(received)) throw BadMessage(Format("No such state of Loki's puzzle: {0}", state));
  SetPuzzleStateClient(received, false);
}

Task LokiPuzzle::RunState() {
  switch (puzzleState) {
    case PuzzleState::UnSolved: co_yield AwaitCrown(); break;
    case PuzzleState::Solved: co_yield HoldCrown(); break;
    case PuzzleState::PlayerTransformed: co_yield TransformOwner(); break;
    case PuzzleState::StaffSpawned: co_yield OfferStaff(); break;
    case PuzzleState::StaffPickedUp:
      Sounds::FadeOut(crownIdleEmitter, 1.f);
      // A staff that was taken before the crown was let go, or a loaded one, leaves nothing held.
      ReleaseCrown();
      DeactivateForceField();
      break;
    case PuzzleState::None: break;
  }
}

// Needs a force field; the callers check for one. The edge counts as inside: with a distance of 5,
// a body 3 across and 4 up from the centre is exactly 5 away and is accepted.
bool LokiPuzzle::IsAtCentre(const SceneMember& body) const {
  const Vector2 centre(forceField->x(), forceField->y());
  return glm::distance(Vector2(body.x(), body.y()), centre) <= crownActivateDistance;
}

Ref<Crown> LokiPuzzle::FindCrownAtCentre() const {
  for (const Ref<Rigidbody>& body : forceField->GetAffectedBodies()) {
    if (!body || !IsAtCentre(*body)) continue;
    if (const Ref<Crown> found = body->GetComponent<Crown>()) return found;
  }
  return nullptr;
}

// Looks for a crown once a frame. One that is found must still be there after the hover pause,
// active, not picked up and near the centre, so a crown merely flying through doesn't solve the
// puzzle. If it has gone, the search starts over.
Task LokiPuzzle::AwaitCrown() {
  while (enabled() && forceField) {
    if (!forceField->GetAffectedBodies().empty() && Time::timeScale() != 0.f && Managers::InstExists() &&
        Managers::Inst()->world) {
      // Held bodies float at full speed; a paused game stays paused.
      Managers::Inst()->world->SetTimeScale(1.f, false);
    }
    const Ref<Crown> candidate = FindCrownAtCentre();
    if (!candidate) {
      co_yield Task::NextFrame();
      continue;
    }
    // Taken before the pause, because the force field may be gone afterwards; the loop tests it
    // again only at the top.
    const Vector2 centre(forceField->x(), forceField->y());
    co_yield Task::Seconds(crownHoverPause);
    const bool stayed = candidate && candidate->activeInHierarchy() &&
                        (!candidate->droppable || !candidate->droppable->pickedUp()) &&
                        glm::distance(Vector2(candidate->x(), candidate->y()), centre) <= crownActivateDistance;
    if (stayed) {
      // Set before the change of state, which marks the crown as fake and starts HoldCrown with
      // it.
      crown = candidate;
      SetPuzzleState(PuzzleState::Solved);
      co_return;
    }
  }
}

Task LokiPuzzle::HoldCrown() {
  if (crown) {
    Sounds::PlayAt(crownCatchSound, *crown);
    Sounds::KeepLooping(crownIdleEmitter, crownIdleSound, *crown);
  }
  co_yield Task::Seconds(pauseBeforeTransform);
  SetPuzzleState(PuzzleState::PlayerTransformed);
}

// Gives the owner the staff, waits for the transformation to begin and to end, and then puts back
// the earlier item. The monarch and the staff can vanish during the waits, so the conditions test
// them for null first and a missing one ends the wait.
Task LokiPuzzle::TransformOwner() {
  const Ref<Player> monarch = crown ? crown->owningPlayer : nullptr;
  const Ref<ItemBasedRulerAbility> ability =
      monarch ? monarch->GetComponentInChildren<ItemBasedRulerAbility>() : nullptr;
  // Without the crown's owner, or a ruler who can hold the staff, there is nobody to give a taste of it.
  if (!ability) {
    SetPuzzleState(PuzzleState::StaffSpawned);
    co_return;
  }
  ItemType remembered = ability->CurrentItemType();
  // A ruler who already holds this staff ends up with none, and has to take the one the puzzle
  // offers.
  if (remembered == ItemType::LokiItem) remembered = ItemType::None;
  ability->SetItem(ItemType::LokiItem);
  const Ref<LokiStaff> lent = ability->CurrentItem().As<LokiStaff>();
  if (lent) {
    lent->TriggerItemAbility();
    // The staff may refuse the change (on its cooldown, or in a cave): its effect then ends with the monarch unchanged.
    co_yield Task::Until([&] { return !monarch || !lent || monarch->IsTransformed() || !lent->isEffectPlaying(); });
    if (monarch && monarch->IsTransformed())
      co_yield Task::Until([&] { return !monarch || !monarch->IsTransformed(); });
  }
  // Checked again, since the waits above may have outlasted the ability.
  if (ability) ability->SetItem(remembered);
  SetPuzzleState(PuzzleState::StaffSpawned);
}

// Shows the staff at once, lets the crown go after one hover pause and drops the field after a
// second. If the staff is taken in between, the change to StaffPickedUp stops this task and
// RunState does the rest of the clearing up.
Task LokiPuzzle::OfferStaff() {
  if (staff) staff->object()->SetActive(true);
  co_yield Task::Seconds(crownHoverPause);
  Sounds::FadeOut(crownIdleEmitter, 2.f);
  ReleaseCrown();
  co_yield Task::Seconds(crownHoverPause);
  DeactivateForceField();
}

void LokiPuzzle::ReleaseCrown() {
  // The member is emptied first, so a second call, as when the staff is taken after the crown was
  // let go, finds nothing and returns.
  const Ref<Crown> held = std::exchange(crown, nullptr);
  if (!held || !held->droppable) return;
  held->droppable->SetFake(false);
  held->droppable->setPickUpPolicy(PickUpPolicy::AnyPlayer);
}

void LokiPuzzle::OnStaffPickedUp() {
  // An unexpected state is logged, but the puzzle still moves on to StaffPickedUp.
  if (puzzleState != PuzzleState::StaffSpawned) Log::Error(this, "Staff picked up when in an invalid state!!");
  Sounds::PlayAt(staffPickupSound, *this);
  SetPuzzleState(PuzzleState::StaffPickedUp);
}

// ---- Saves and the peer

SavedRecord LokiPuzzle::RetrieveData() {
  return LokiPuzzleData{static_cast<uint8_t>(puzzleState), PersistentLink(crown)};
}

void LokiPuzzle::ApplyData(const SavedRecord& record) {
  const auto data = record.As<LokiPuzzleData>();
  if (const Ref<Crown> saved = data.crown.GetComponent<Crown>()) {
    crown = saved;
    // Nobody may pick the loaded crown up until ReleaseCrown opens it to any player.
    if (saved->droppable) saved->droppable->Drop(Vector2(0.f), PickUpPolicy::Nobody);
  }
  const auto state = static_cast<PuzzleState>(data.puzzleState);
  // The state is only remembered here, not entered. An unknown number, or None, counts as
  // UnSolved.
  puzzleStateFromLoad = IsDefined(state) && state != PuzzleState::None ? state : PuzzleState::UnSolved;
}

bool LokiPuzzle::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void LokiPuzzle::GetSerializationData() { ByteBuffer::Write(static_cast<uint8_t>(puzzleState)); }

void LokiPuzzle::DeserializeFromData() {
  const auto state = static_cast<PuzzleState>(ByteBuffer::Read<uint8_t>());
  if (!IsDefined(state)) throw BadMessage("No such state of Loki's puzzle");
  // Passes true, so a puzzle past Solved is shown as already solved.
  SetPuzzleStateClient(state, true);
}
