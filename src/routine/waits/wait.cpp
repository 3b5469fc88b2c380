/*
 * Carries out what a wait handle is asked or told by looking up its clause through `WaitClient`.
 * The special waits have no clause, so they are settled by comparison or by the lookup that finds
 * nothing. Modifiers write into the clause and hand back the same handle, which lets calls be
 * chained before the yield.
 */
#include "routine/waits/wait.h"

#include "routine/waits/wait_client.h"

using Clause = Skein::Clause;

Skein* Wait::Push(Skein* client) { return WaitClient::Push(client); }
void Wait::setBasis(std::function<Wait(Wait)> basis) { WaitClient::SetBasis(std::move(basis)); }

Wait Wait::FromPredicate(std::function<bool()> predicate) { return Until().True(std::move(predicate)); }
Wait Wait::FromSelector(std::function<int()> selector) {
  return Routine::Detail::WaitForSelector(std::move(selector), {});
}

Wait Wait::SetGoto(int id, bool allowGotoLatest) const {
  if (!WaitClient::isActive() || *this == None) return None;
  if (*this == PreMet) return PreMet;
  // Id 0 is exempt from this test. With state 4 current, `Goto(4, false)` gives up the clause and
  // answers `None`, so the routine goes on instead of starting state 4 again.
  if (!allowGotoLatest && id != 0 && id == WaitClient::routine()->latestGoto()) {
    WaitClient::Drop(*this);
    return None;
  }
  if (Clause* clause = WaitClient::Find(*this)) clause->goto_ = id;
  return *this;
}

Wait Wait::RestrictToGotos(int states) const {
  if (!WaitClient::isActive() || *this == None) return None;
  // A bit test: `states` 6 keeps the wait in state 2 or 4 and drops it in state 1, or while the
  // latest goto is 0.
  if (*this == PreMet || (states & WaitClient::routine()->latestGoto()) != 0) return *this;
  WaitClient::Drop(*this);
  return None;
}

Wait Wait::ThenSkip() const {
  if (!WaitClient::isActive() || *this == None) return None;
  if (*this == PreMet) {
    // There is no clause to carry the flag, so skipping starts at once.
    WaitClient::routine()->Skip();
    return None;
  }
  if (Clause* clause = WaitClient::Find(*this)) clause->flags |= Clause::ThenSkip;
  return *this;
}

Wait Wait::Isolate() const {
  if (!WaitClient::routine()) return None;
  if (Clause* clause = WaitClient::Find(*this)) clause->flags |= Clause::Isolate;
  return *this;
}

bool Wait::met() const {
  const Clause* clause = WaitClient::Find(*this);
  return clause ? clause->atTotal() : *this == PreMet;
}

uint16_t Wait::tally() const {
  const Clause* clause = WaitClient::Find(*this);
  return clause ? clause->tally : 0;
}

uint16_t Wait::total() const {
  const Clause* clause = WaitClient::Find(*this);
  return clause ? clause->total : 0;
}

float Wait::tallySeconds() const {
  const Clause* clause = WaitClient::Find(*this);
  return clause ? clause->s.seconds.tallySecs : 0.f;
}

uint32_t Wait::GetHashCode() const {
  constexpr auto Seed = static_cast<uint32_t>(-195525156);
  constexpr auto Factor = static_cast<uint32_t>(-1521134295);
  return ((Seed * Factor + ci) * Factor + ci) * Factor + rev;
}

std::string Wait::ToString() const { return Format("{0:D2} (r{1})", ci, rev); }
