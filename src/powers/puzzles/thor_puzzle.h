#pragma once

// Thor's puzzle: turn each pillar to the right rune, then try the row at the statue.

#include "powers/puzzles/puzzle_shard.h"

class Sprite;

struct ThorPuzzlePillarData {
  int CurrentSignIndex = -1;
};

struct ThorPuzzleSaveData {
  std::vector<ThorPuzzlePillarData> pillarsData;
  int state = 0;
};

class ThorPuzzleController : public PuzzleController {
 public:
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
};

/// Shows one of its runes, at first a random one. Each payment turns it to the next.
class ThorPuzzlePillar : public PuzzleShard {
 public:
  struct PillarState {
    Ref<Sprite> Sign;
    Ref<Sprite> SignHighlighted;
    bool IsCorrect = false;
  };

  /// An index that names no rune is ignored.
  void ChangeState(int stateIndex);
  int GetStateIndex() const { return _stateIndex; }
  /// At the moment of the turning clip when the rune is out of sight.
  void SwapRune();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  bool IsInteractable() const override { return _isInteractable; }
  bool IsInCorrectState() const override { return _stateIndex >= 0 && pillarStates[_stateIndex].IsCorrect; }
  void OnCorrect() override;
  void OnIncorrect() override;
  void OnSolved(bool forceAnimationEnd) override;

  ThorPuzzlePillarData RetrieveData() const { return {_stateIndex}; }
  void ApplyData(const ThorPuzzlePillarData& data);
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;

  std::vector<PillarState> pillarStates;
  Ref<SpriteRenderer> runeSpriteRenderer;
  Ref<SpriteRenderer> runeHighlightSpriteRenderer;
  Ref<AudioEmitter> rotateSound;

 private:
  int _stateIndex = -1;
  bool _isInteractable = true;  ///< Not while it turns.
};

/// Paying it tries the runes as they stand.
class ThorPuzzleStatue : public PuzzleShard {
 public:
  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnSolved(bool forceAnimationEnd) override;

  // Events of its clips
  void LightingStrike();
  void IdleSFX();

  Ref<SceneObject> middlePillar;  ///< Where the sounds of the row come from.
  Ref<AudioEmitter> lightningStrike;
  Ref<AudioEmitter> failedSound;
  Ref<AudioEmitter> successSound;
  Ref<AudioEmitter> solvedIdleStatueSound;
  Ref<AudioEmitter> solvedIdleStoneSound;

 private:
  Ref<AudioEmitter> _solvedIdleStatueSound;
  Ref<AudioEmitter> _solvedIdleStoneSound;
};

/// The reward, which is there only between the solving and the taking.
class ThorPuzzleHammer : public PuzzleShard {
 public:
  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && progress() == Progress::Solved; }
  void Pay() override;
  void OnSolved(bool forceAnimationEnd) override;

  void OnStart() override;

  Ref<AudioEmitter> PickUpSound;
};
