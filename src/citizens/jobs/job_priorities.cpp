/*
 * Registers the priorities with the reflection under their field names; their defaults are set in
 * the class.
 */
#include "citizens/jobs/job_priorities.h"

REFLECT(JobPriorities, Manager) {
  FIELD(defaultPrio);
  FIELD(treePrio);
  FIELD(towerPrio);
  FIELD(catapultHighPrio);
  FIELD(catapultLowPrio);
  FIELD(rollableOilBarrelPrio);
  FIELD(repairWallPrio);
  FIELD(boatBuildPrio);
  FIELD(buildPrio);
  FIELD(currentWorkBonus);
  FIELD(foragePrio);
  FIELD(fishinPrio);
}
