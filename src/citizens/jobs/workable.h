#pragma once

#include "citizens/jobs/doable.h"

class Worker;

/// What a worker is seen doing at a site.
enum class WorkAnimation { None, Hammer, Push, Cut };

/// A job site for workers: anything that is built, mended, felled, manned or pushed.
class Workable : public Doable<Worker> {
 public:
  virtual WorkAnimation GetWorkAnimation() const { return WorkAnimation::Hammer; }
};
