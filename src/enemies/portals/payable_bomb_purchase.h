#pragma once

#include "economy/payable.h"
#include "enemies/portals/cave_state.h"
#include "saves/persistent.h"

class Animator;
class Bomb;

/// The shop that sells the bomb for one side's cave, and shows how that bomb has fared.
class PayableBombPurchase : public Payable, public Persistent::IBehaviour, public ICliffPortalStateListener {
 public:
  enum class State { Hidden, Shown, Built, Destroyed };

  Side side = Side::Right;
  Ref<Bomb> bombPrefab;
  State currentState = State::Hidden;

  void SetState(State state);
  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnChangeState(Side changedSide, CaveState oldState, CaveState newState) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  Task ShowOnceTheCavesAreKnown();

  Ref<Animator> _animator;
};

// Two classes, so that a joining client can tell the catch-up records of a castle's two shops apart.
class PayableBombLeft : public PayableBombPurchase {};
class PayableBombRight : public PayableBombPurchase {};

struct PayableBombPurchaseData {
  PayableBombPurchase::State state = PayableBombPurchase::State::Hidden;
};
