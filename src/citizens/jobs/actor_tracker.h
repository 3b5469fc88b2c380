#pragma once

#include "engine/engine.h"

/// One open place at a job site, as a run of the tracker sees it.
template <class TActor, class TJob>
struct Job {
  Ref<TJob> directJob;
  /// For the k-th place of a site with n open ones, n - k: n for the first down to 1 for the last.
  int actorsNeeded = 0;
};

/// The realm's actors and job sites of one kind, and the pairing of the two. It exists for workers, foraging farmers
/// and fishers.
template <class TActor, class TJob>
class ActorTracker {
 public:
  ActorTracker() { _tempActorCache.reserve(30); }

  /// Hands the open slots between the portals to the available actors, at the lowest total cost. An actor that gets
  /// none keeps whatever it had queued.
  void Reassign();

  void Reset() {
    _totalActors.clear();
    _totalJobs.clear();
    _tempActorCache.clear();
    _tempJobCache.clear();
  }

  /// The order of both decides between equally cheap pairings.
  OrderedSet<Ref<TActor>> _totalActors;
  OrderedSet<Ref<TJob>> _totalJobs;

 private:
  /// A site appears once for each actor that it needs.
  void FindOpenSlots(std::vector<Job<TActor, TJob>>& slots) const;
  void FindAvailableActors(std::vector<Ref<TActor>>& actors) const;

  // Working storage, reused from run to run.
  std::vector<Ref<TActor>> _tempActorCache;
  std::vector<Job<TActor, TJob>> _tempJobCache;
};
