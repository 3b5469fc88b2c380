#pragma once

#include "common/scene/manager.h"

/// The PlayStation's trophies. It has no service to report them to.
class PS4AchievementManager : public Manager {
 public:
  void Init() override {}

  uint32_t trophyServiceID = 1;
};
