#pragma once

#include "common/scene/manager.h"

/// How much each kind of job is worth to the realm, in units of walking: an actor passes a job to take one that is
/// worth ten more, if that lies less than ten units farther on.
class JobPriorities : public Manager {
 public:
  void Init() override {}

  int defaultPrio = 0;
  int treePrio = -75;
  int towerPrio = 100;
  int catapultHighPrio = -50;  ///< While it has to be moved or reloaded.
  int catapultLowPrio = -200;
  int rollableOilBarrelPrio = -75;
  int repairWallPrio = -50;
  int boatBuildPrio = -200;
  int buildPrio = 50;
  int currentWorkBonus = 20;  ///< For the job an actor is already heading for, so that it does not dither.
  int foragePrio = 0;
  int fishinPrio = 0;
};
