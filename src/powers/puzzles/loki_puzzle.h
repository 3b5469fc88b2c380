#pragma once

#include "citizens/habits/unit_animator.h"
#include "economy/payable.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Crown;
class ForceField;

struct LokiPuzzleData {
  uint8_t puzzleState = 0;
  PersistentLink crown;
};

/// The reward of Loki's puzzle, which can be taken once it has finished appearing.
class LokiPuzzleStaff : public Payable {
 public:
  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && animationEnd; }
  void Pay() override;
  void OnAnimEnd() { animationEnd = true; }

  /// Only on the host.
  Event<> OnStaffPickedUp;

 private:
  bool animationEnd = false;
};

/// Loki's puzzle: let him have the crown. A crown that comes to rest in the middle of his force field is held there,
/// and its owner has a taste of the staff's power before getting both. Only the host runs it.
class LokiPuzzle : public Component, public Persistent::IBehaviour, public IRPCable, public IAnimReceiver {
 public:
  enum class PuzzleState : uint8_t { None, UnSolved, Solved, PlayerTransformed, StaffSpawned, StaffPickedUp };

  PuzzleState state() const { return puzzleState; }

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { SetPuzzleState(puzzleStateFromLoad, true); }
  void OnDisable() override;

  Ref<ForceField> forceField;
  Ref<LokiPuzzleStaff> staff;
  float crownActivateDistance = 0.09375f;  ///< From the field's centre.
  float crownHoverPause = 2.f;
  float pauseBeforeTransform = 2.f;
  Ref<AudioEmitter> crownCatchSound;
  Ref<AudioEmitter> crownIdleSound;
  Ref<AudioEmitter> solvedIdleSound;
  Ref<AudioEmitter> staffPickupSound;

 private:
  /// `initialState` is for a state that comes from a save or the catch-up.
  void SetPuzzleState(PuzzleState state, bool initialState = false);
  void SetPuzzleStateClient(PuzzleState state, bool initialState);
  void RecvPuzzleState(uint8_t state);

  // One sequence for each state
  Task RunState();
  Task AwaitCrown();
  Task HoldCrown();
  Task TransformOwner();
  Task OfferStaff();

  Ref<Crown> FindCrownAtCentre() const;
  bool IsAtCentre(const SceneMember& body) const;
  void ReleaseCrown();
  void DeactivateForceField();
  void OnStaffPickedUp();

  UnitAnimator animator;
  PuzzleState puzzleState = PuzzleState::None;
  PuzzleState puzzleStateFromLoad = PuzzleState::UnSolved;
  TaskHandle activeStateRoutine;
  Ref<Crown> crown;
  Ref<AudioEmitter> crownIdleEmitter;
  Ref<AudioEmitter> solvedIdleEmitter;

  HostCall<uint8_t> _puzzleState{this, &LokiPuzzle::RecvPuzzleState};
};
