#pragma once

#include "powers/puzzles/puzzle_shard.h"

class Archer;
class Knight;

enum class HelPuzzlePillarState { WaitingForPayment, WaitingForUnitItem, ItemAcquired, Solved };

struct HelPuzzlePillarData {
  HelPuzzlePillarState state = HelPuzzlePillarState::WaitingForPayment;
};

/// Once paid, it calls the nearest free soldier of its kind, who leaves his weapon there and goes home a peasant.
class HelPuzzlePillar : public PuzzleShard {
 public:
  using State = HelPuzzlePillarState;
  /// An archer's or a knight's.
  enum class ExpectedItem { Bow, Axe };

  State state() const { return _state; }
  /// The soldier has arrived.
  void ItemAcquired();
  /// Restarts its clip, so that pillars solved together pulse together.
  void OnAnimSyncPillarAnimations();

  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && IsInteractable(); }
  void Pay() override { SwapState(State::WaitingForUnitItem, false); }
  bool IsInteractable() const override { return _state == State::WaitingForPayment; }
  bool IsInCorrectState() const override { return _state == State::ItemAcquired; }
  void OnSolved(bool) override { SwapState(State::Solved, false); }
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  HelPuzzlePillarData RetrieveData() const { return {_state}; }
  void ApplyData(const HelPuzzlePillarData& data);
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnUpdate() override;

  ExpectedItem itemNeeded = ExpectedItem::Bow;
  Ref<SceneObject> fire;
  Ref<AudioEmitter> activateSound;
  Ref<AudioEmitter> activateLoopSound;

 private:
  void SwapState(State newState, bool forceAnimationEnd);
  void RequestItem();
  void RecvItem();

  State _state = State::WaitingForPayment;
  Ref<Archer> assignedArcher;
  Ref<Knight> assignedKnight;
  Ref<AudioEmitter> activateLoopEmitter;

  HostCall<> _item{this, &HelPuzzlePillar::RecvItem};
};
