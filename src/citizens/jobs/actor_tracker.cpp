/*
 * Pairs free actors with open places at job sites. Reassign lists a slot for each missing actor at
 * each site between the portals, lists the available actors, lets the realm's JobAssigner weigh
 * every pair by GetJobCost, and hands out the jobs. Both lists borrow storage that outlives the
 * run.
 */
#include "citizens/jobs/actor_tracker.h"

#include "citizens/farmer.h"
#include "citizens/fisher.h"
#include "citizens/habits/bearings.h"
#include "citizens/jobs/job_assigner.h"
#include "citizens/worker.h"
#include "enemies/portals/portal.h"
#include "realm/dominion.h"

namespace {

// Nobody is sent to work in a portal's shadow. A cliff casts none.
float WorkLimit(Side side) {
  const Dominion& realm = Bearings::Realm();
  const Ref<Portal> portal = realm.closestPortal[side];
  // A portal at x = 60 with a workPortalDistance of 10 puts the right limit at 50; one at -60 puts
  // the left limit at -50.
  if (!portal || portal->type == Portal::Type::Cliff) return Mathf::MaxValue * Sign(side);
  return portal->x() - realm.workPortalDistance * Sign(side);
}

}  // namespace

template <class TActor, class TJob>
void ActorTracker<TActor, TJob>::Reassign() {
  // The run takes the storage for itself, because assigning a job can start an actor's routine, which can start
  // another run: that one finds the storage gone and makes its own.
  std::vector<Ref<TActor>> actors = std::exchange(_tempActorCache, {});
  std::vector<Job<TActor, TJob>> slots = std::exchange(_tempJobCache, {});
  actors.clear();
  slots.clear();
  FindOpenSlots(slots);
  FindAvailableActors(actors);

  if (!actors.empty() && !slots.empty()) {
    const int numSlots = static_cast<int>(slots.size());
    const std::vector<int> slotOfActor =
        Bearings::Realm().jobAssigner().Compute(static_cast<int>(actors.size()), numSlots, [&](int actor, int slot) {
          const Ref<TJob>& site = slots[slot].directJob;
          return actors[actor]->GetJobCost(site, site->ActorsNeeded());
        });
    for (size_t actor = 0; actor < actors.size(); ++actor) {
      // With three actors and two slots, one actor gets index 2, which stands for no job and would
      // lie past the end of slots.
      if (slotOfActor[actor] < numSlots) actors[actor]->AssignJob(slots[slotOfActor[actor]].directJob);
    }
  }
  _tempActorCache = std::move(actors);
  _tempJobCache = std::move(slots);
}

template <class TActor, class TJob>
void ActorTracker<TActor, TJob>::FindOpenSlots(std::vector<Job<TActor, TJob>>& slots) const {
  const float left = WorkLimit(Side::Left);
  const float right = WorkLimit(Side::Right);
  for (const Ref<TJob>& job : _totalJobs) {
    if (!job || !(job->x() > left && job->x() < right)) continue;
    // A count of zero or less, as when a site is overstaffed, adds no slot.
    for (int needed = job->ActorsNeeded(); needed > 0; --needed) slots.push_back({job, needed});
  }
}

template <class TActor, class TJob>
void ActorTracker<TActor, TJob>::FindAvailableActors(std::vector<Ref<TActor>>& actors) const {
  for (const Ref<TActor>& actor : _totalActors) {
    if (actor && actor->IsAvailable()) actors.push_back(actor);
  }
}

// The member templates are defined in this source file, so a new pairing of actor and job needs
// its own line here to link.
template class ActorTracker<Worker, Workable>;
template class ActorTracker<Farmer, Forageable>;
template class ActorTracker<Fisher, Fishable>;
