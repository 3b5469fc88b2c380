/*
 * Sells a bomb for the cave on its side and shows that cave's progress through the stand's
 * animator. While enabled it sits in the cave helper's listener list, so state changes reach
 * OnChangeState. A purchase, a loaded record and the check after the start all end in SetState,
 * which keeps the animator and the saved state in step.
 */
#include "enemies/portals/payable_bomb_purchase.h"

#include "common/scene/managers.h"
#include "enemies/portals/bomb.h"
#include "engine/animation/animator.h"
#include "world/cave/cave_helper.h"

ENUM_NAMES(PayableBombPurchase::State, Hidden, Shown, Built, Destroyed);

REFLECT(PayableBombPurchaseData) { FIELD(state); }

REFLECT(PayableBombPurchase, Payable) {
  FIELD(side);
  FIELD(bombPrefab);
}

REFLECT(PayableBombLeft, PayableBombPurchase) {}
REFLECT(PayableBombRight, PayableBombPurchase) {}

void PayableBombPurchase::OnCreate() {
  Payable::OnCreate();
  _animator = GetComponentInParent<Animator>();
}

void PayableBombPurchase::OnEnable() {
  Payable::OnEnable();
  Managers::Inst()->caveHelper->stateListeners.push_back(this);
}

void PayableBombPurchase::OnStart() {
  Payable::OnStart();
  StartTask(ShowOnceTheCavesAreKnown());
}

void PayableBombPurchase::OnDisable() {
  Payable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) {
    std::erase(managers->caveHelper->stateListeners, Ref<ICliffPortalStateListener>(this));
  }
}

Task PayableBombPurchase::ShowOnceTheCavesAreKnown() {
  // The state is worked out from the cave as it stands a frame after the start, and replaces one
  // set before then.
  co_yield Task::NextFrame();
  const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
  SetState(!cave.bombablePortal ? State::Hidden : cave.bomb ? State::Built : State::Shown);
}

void PayableBombPurchase::SetState(State state) {
  _animator->SetBool("IsShown", state != State::Hidden);
  // Hidden and Shown leave these two flags as they were, so a stand that is hidden after Built
  // still has IsBuilt set.
  if (state == State::Built || state == State::Destroyed) {
    _animator->SetBool("IsBuilt", state == State::Built);
    _animator->SetBool("IsDestroyed", state == State::Destroyed);
  }
  currentState = state;
}

bool PayableBombPurchase::CanPay(Ref<Player> player) {
  if (!Managers::Inst() || !Payable::CanPay(player)) return false;
  const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
  // A bomb bought while an assault that lost its own is not yet over would be cleared away as idle when it ends.
  return cave.CanBuildbomb() && cave.CurrentState() == CaveState::None;
}

void PayableBombPurchase::Pay() {
  Bomb::Build(bombPrefab, this, side, side);
  SetState(State::Built);
}

void PayableBombPurchase::OnChangeState(Side changedSide, CaveState, CaveState newState) {
  // The return to None is passed over, so the stand goes on showing how the last assault left it.
  if (changedSide != side || newState == CaveState::None) return;
  if (newState <= CaveState::WaitingForLight || newState == CaveState::RestoreSavedState) {
    SetState(State::Built);
  } else {
    SetState(newState >= CaveState::ExitCleanly ? State::Hidden : State::Destroyed);
  }
}

SavedRecord PayableBombPurchase::RetrieveData() { return PayableBombPurchaseData{currentState}; }
void PayableBombPurchase::ApplyData(const SavedRecord& record) { SetState(record.As<PayableBombPurchaseData>().state); }
