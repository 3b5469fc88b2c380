#pragma once

#include "citizens/jobs/doable.h"

class Farmer;

/// A job site for farmers who have no field.
class Forageable : public Doable<Farmer> {
 public:
  int GetJobPriority() const override;
};
