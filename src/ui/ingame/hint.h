#pragma once

/// What an InfoText says.
enum class Hint {
  Introduction,
  FinalHint,
  Move,
  SkipIntro,
  GreedDefeated,
  CrownLost,
  NewReign,
  ChallengeCompleted,
  ChallengeFailed,
  RulerAbilityControls,
};
