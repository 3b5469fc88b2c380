#pragma once

#include "citizens/jobs/doable.h"

class Fisher;

/// A job site for pikemen and ninjas who have nothing to fight.
class Fishable : public Doable<Fisher> {
 public:
  int GetJobPriority() const override;
};
