#pragma once

// Heimdall's puzzle: give each pillar a gem at its own time of day, from the back of the day-and-night steed.

#include "powers/puzzles/puzzle_shard.h"
#include "realm/season.h"

enum class HeimdallPuzzlePillarState { WaitingForGem, GemAcquired, Solved };

struct HeimdallPuzzlePillarData {
  HeimdallPuzzlePillarState State = HeimdallPuzzlePillarState::WaitingForGem;
};

struct HeimdallPuzzleControllerData {
  int State = 0;
  std::vector<HeimdallPuzzlePillarData> pillarData;
};

class HeimdallPuzzleController : public PuzzleController {
 public:
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
};

/// Takes one gem, during the phase of the day in which its beam shines.
class HeimdallPuzzlePillar : public PuzzleShard {
  REFLECTED

 public:
  using State = HeimdallPuzzlePillarState;

  State state() const { return _state; }

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  bool IsInteractable() const override;
  bool IsInCorrectState() const override { return _state == State::GemAcquired; }
  void OnSolved(bool forceAnimationEnd) override;

  HeimdallPuzzlePillarData RetrieveData() const { return {_state}; }
  void ApplyData(const HeimdallPuzzlePillarData& data);
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnStart() override;

  Ref<SceneObject> gem;
  Ref<SceneObject> highlight;
  Ref<AudioEmitter> gemIdleSound;

 private:
  void SwapState(State newState, bool forceAnimationReset);
  /// Restarts the clips of the other pillars, so that they pulse together.
  void OnAnimSyncPillarAnimations();
  void OnDayPhaseChange(DayPhase phase);
  void HumWhileHoldingGem();

  DayPhase _activationDayPhase = DayPhase::Dawn;

  State _state = State::WaitingForGem;
  Ref<AudioEmitter> _gemIdleSoundInstance;
};

/// The reward, which can be taken once it has finished rising.
class HeimdallPuzzleHorn : public PuzzleShard {
 public:
  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && IsInteractable(); }
  void Pay() override;
  bool IsInteractable() const override { return progress() == Progress::Solved && animationEnd; }
  void OnSolved(bool forceAnimationEnd) override;
  void OnAnimationEndEnableHorn() { animationEnd = true; }

  void OnCreate() override;
  void OnStart() override;

  Ref<SceneObject> horn;
  Ref<SceneObject> middlePillar;  ///< Where the sounds come from.
  Ref<AudioEmitter> waterfallLoopSound;
  Ref<AudioEmitter> waterfallStopSound;
  Ref<AudioEmitter> solvedIdleSound;
  Ref<AudioEmitter> solvedSound;

 private:
  bool HornPickedUp() const { return progress() == Progress::RewardTaken; }

  bool animationEnd = false;
  Ref<AudioEmitter> _waterfallLoopSoundInstance;
  Ref<AudioEmitter> _solvedIdleSoundInstance;
};
