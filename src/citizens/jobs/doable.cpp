/*
 * Supplies what job sites have in common: their reflected fields, their priorities, which are read
 * from the JobPriorities manager at each call, and the placing of actors. LeadHere brings an actor
 * to its spot, and PinnedPosition says where to draw it there.
 */
#include "citizens/jobs/doable.h"

#include "citizens/jobs/fishable.h"
#include "citizens/jobs/forageable.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/jobs/workable.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"

REFLECT(JobSite, Component) {
  FIELD(jobSoundOverride);
  FIELD(jobIsOffGround);
}
REFLECT(Workable, JobSite) {}
REFLECT(Forageable, JobSite) {}
REFLECT(Fishable, JobSite) {}
ENUM_NAMES(AdjustZ, None, Behind, Front);
ENUM_NAMES(WorkAnimation, None, Hammer, Push, Cut);

// Actor::CostOfReaching subtracts this value, so a higher priority makes the site cheaper to
// choose.
int JobSite::GetJobPriority() const { return Managers::Inst()->jobPriorities->defaultPrio; }
int Forageable::GetJobPriority() const { return Managers::Inst()->jobPriorities->foragePrio; }
int Fishable::GetJobPriority() const { return Managers::Inst()->jobPriorities->fishinPrio; }

Vector3 JobSite::PinnedPosition(float offset, float actorZ) const {
  constexpr float depthStep = 0.01f;
  const AdjustZ adjust = GetAdjustZ();
  // For a site at z = 2, Behind gives 2.01 and Front 1.99, whatever the actor's own depth.
  const float depth = adjust == AdjustZ::None ? actorZ : z() + (adjust == AdjustZ::Behind ? depthStep : -depthStep);
  return {x() + offset, GetWorkHeight(), depth};
}

Wait JobSite::LeadHere(Mover& actor, float offset, float speed) const {
  // A mover gives up on an object that is not active, such as a building that has yet to rise.
  if (!activeInHierarchy()) return actor.SetGoal(x() + offset, speed);
  return actor.SetGoal(object(), speed, offset, Mover::OffsetMode::Formation);
}
