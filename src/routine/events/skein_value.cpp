#include "routine/events/skein_value.h"

bool SkeinValueBase::Announce(std::optional<int> exitID, std::optional<int> enterID) {
  const EventRef self = *this;
  _changing = true;
  _exitValueID = exitID;
  _enterValueID = enterID;
  Happen(0, false);
  if (!self) return false;

  _enterValueID.reset();
  _exitValueID.reset();
  _changing = false;
  return true;
}
