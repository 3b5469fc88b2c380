#pragma once

#include "common/scene/manager.h"

enum class Stat;

/// Makes a rank the monarch's own once it has been shown.
class ChallengeManager : public Manager {
 public:
  static bool CursedCrownChallengesCompleted();

  void Init() override {}
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void HandleStatChanged(Stat stat);
  void AnnounceRank(bool isPlayerTwo);
  void CommitRank(bool isPlayerTwo);
};
