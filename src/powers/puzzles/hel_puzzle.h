#pragma once

// Hel's puzzle: light each pillar's fire, and give up a soldier's weapon at it.

#include "powers/puzzles/hel_puzzle_pillar.h"

struct HelPuzzleSaveData {
  int state = 0;
  std::vector<HelPuzzlePillarData> pillars;
};

class HelPuzzleController : public PuzzleController {
 public:
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  /// Only the state: the pillars catch up by themselves.
  void DeserializeFromData() override;
};

/// The reward, which is there only between the solving and the taking.
class HelPuzzleItem : public PuzzleShard {
 public:
  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && progress() == Progress::Solved; }
  void Pay() override;
  void OnSolved(bool forceAnimationEnd) override;

  void OnStart() override;

  Ref<AudioEmitter> pickupSound;
  Ref<AudioEmitter> idleLoopSound;

 private:
  Ref<AudioEmitter> idleLoopEmitter;
};
