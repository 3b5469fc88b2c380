/*
 * Lets a condition be awaited through the wait builder, and holds two constant conditions, made on
 * first use and shared by all callers.
 */
#include "routine/events/skein_condition.h"

#include "routine/waits/wait_builders.h"

SkeinCondition::operator Wait() const { return Wait::Until().True(*this); }

const SkeinCondition& SkeinCondition::True() {
  static const SkeinFlag always(true);
  return always;
}

const SkeinCondition& SkeinCondition::False() {
  static const SkeinFlag never(false);
  return never;
}
