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
  if (!portal || portal->type == Portal::Type::Cliff) return Mathf::MaxValue * Sign(side);
  return portal->x() - realm.workPortalDistance * Sign(side);
}

}  // namespace

template <class TActor, class TJob>
void ActorTracker<TActor, TJob>::Reassign() {
  // Both lists are this run's own, because assigning a job can start another run.
  const std::vector<Ref<TJob>> slots = OpenSlots();
  if (slots.empty()) return;
  const std::vector<Ref<TActor>> actors = AvailableActors();
  if (actors.empty()) return;

  const int numSlots = static_cast<int>(slots.size());
  const std::vector<int> slotOfActor = Bearings::Realm().jobAssigner().Compute(
      static_cast<int>(actors.size()), numSlots,
      [&](int actor, int slot) { return actors[actor]->GetJobCost(slots[slot], slots[slot]->ActorsNeeded()); });
  for (size_t actor = 0; actor < actors.size(); ++actor) {
    if (slotOfActor[actor] < numSlots) actors[actor]->AssignJob(slots[slotOfActor[actor]]);
  }
}

template <class TActor, class TJob>
std::vector<Ref<TJob>> ActorTracker<TActor, TJob>::OpenSlots() const {
  const float left = WorkLimit(Side::Left);
  const float right = WorkLimit(Side::Right);
  std::vector<Ref<TJob>> slots;
  for (const Ref<TJob>& job : _totalJobs) {
    if (job && job->x() > left && job->x() < right) slots.insert(slots.end(), std::max(job->ActorsNeeded(), 0), job);
  }
  return slots;
}

template <class TActor, class TJob>
std::vector<Ref<TActor>> ActorTracker<TActor, TJob>::AvailableActors() const {
  std::vector<Ref<TActor>> actors;
  for (const Ref<TActor>& actor : _totalActors) {
    if (actor && actor->IsAvailable()) actors.push_back(actor);
  }
  return actors;
}

template class ActorTracker<Worker, Workable>;
template class ActorTracker<Farmer, Forageable>;
template class ActorTracker<Fisher, Fishable>;
