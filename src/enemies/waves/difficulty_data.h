#pragma once

#include <string>

enum class DifficultyLevel { Peaceful, Easy, Normal, Hard, VeryHard };

/// How much a campaign's difficulty scales each kind of wave.
struct DifficultyData {
  using DifficultyLevel = ::DifficultyLevel;

  float difficultyMultiplier = 1.f;
  float retaliationMultiplier = 1.f;
  float portalDefenseMultiplier = 1.f;
  std::string difficultyName;
  bool allowAchievements = true;
  DifficultyLevel difficultyLevel = DifficultyLevel::Normal;
};
