#pragma once

#include "engine/engine.h"

/// The realm's actors and job sites of one kind, and the pairing of the two. It exists for workers, foraging farmers
/// and fishers.
template <class TActor, class TJob>
class ActorTracker {
 public:
  /// Hands the open slots between the portals to the available actors, at the lowest total cost. An actor that gets
  /// none keeps whatever it had queued.
  void Reassign();

  void Reset() {
    _totalActors.clear();
    _totalJobs.clear();
  }

  /// The order of both decides between equally cheap pairings.
  OrderedSet<Ref<TActor>> _totalActors;
  OrderedSet<Ref<TJob>> _totalJobs;

 private:
  /// A site appears once for each actor that it needs.
  std::vector<Ref<TJob>> OpenSlots() const;
  std::vector<Ref<TActor>> AvailableActors() const;
};
