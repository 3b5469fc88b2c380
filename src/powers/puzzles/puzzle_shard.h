#pragma once

#include "economy/payable.h"
#include "powers/puzzles/puzzle_controller.h"

class Animator;

/// What a puzzle asks of its pieces. The defaults suit one that has no say in the solution.
class IPuzzleShard {
 public:
  virtual ~IPuzzleShard() = default;

  virtual bool IsInteractable() const { return true; }
  virtual bool IsInCorrectState() const { return true; }
  virtual void OnCorrect() {}
  virtual void OnIncorrect() {}
  /// With `forceAnimationEnd` it shows itself solved at once.
  virtual void OnSolved(bool forceAnimationEnd) = 0;
};

/// A piece of a puzzle, which the monarch works by paying into it.
class PuzzleShard : public Payable, public IPuzzleShard {
 public:
  void OnCreate() override;

 protected:
  using Progress = PuzzleController::Progress;

  Progress progress() const { return puzzleController->State; }

  Ref<PuzzleController> puzzleController;
  Ref<Animator> animator;  ///< On the piece or below it.
};
