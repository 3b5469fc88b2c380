#pragma once

#include "engine/engine.h"

/// A unit that the realm hands jobs of type T.
template <class T>
class Actor : public Component {
 public:
  virtual bool IsAvailable() const = 0;
  /// Queues the job and wakes the actor's behaviour.
  virtual void AssignJob(Ref<T> job) = 0;
  virtual int GetJobCost(Ref<T> job, int actorsNeeded) const = 0;

 protected:
  /// The whole units to walk, less what the job is worth.
  int CostOfReaching(const T& job) const { return Mathf::ToInt(std::abs(job.x() - x())) - job.GetJobPriority(); }
};
