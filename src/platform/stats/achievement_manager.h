#pragma once

#include "common/scene/manager.h"
#include "engine/animation/tween.h"
#include "platform/stats/achievement.h"

class Text;

/// Watches the statistics and announces each achievement as it is earned. The platform's layer reports and shows it.
class AchievementManager : public Manager {
 public:
  static inline Event<Ref<Achievement>> OnAchievementUnlocked;

  /// False on a difficulty that earns neither achievements nor scores.
  static bool DifficultyAllowsAchievements();

  void CheckAchievements(Stat changingStat);
  void UnlockAchievement(Ref<Achievement> achievement);
  void ResetAchievements();
  void SetAchievementsCompleted(FunctionRef<bool(const Achievement&)> isCompleted);
  std::string GetAchievementStatusString() const;

  void Init() override;
  void OnLevelLoaded() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  std::vector<Ref<Achievement>> achievements;
  Ref<Text> logText;
  bool registerAchievements = false;  ///< Off keeps unlocks from the platform.
  bool logOnScreen = false;
  bool hasInitialised = false;

 private:
  void HandleStatChanged(Stat stat);

  Tween _tweener;  ///< A motion of the log text, if one runs.
};
