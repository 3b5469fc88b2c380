#pragma once

#include <optional>

#include "routine/core/clause.h"

/// The routine that waits are built for: the one whose body or basis is running. This is the builders' only way into
/// its clauses.
class WaitClient {
 public:
  using Clause = Skein::Clause;

  /// Makes a routine the client while it lives.
  class Scope {
   public:
    explicit Scope(Skein& routine) : _previous(std::exchange(_routine, &routine)) {}
    Scope(const Scope&) = delete;
    ~Scope() { _routine = _previous; }

   private:
    Skein* _previous;
  };

  static Skein* Push(Skein* routine) { return std::exchange(_routine, routine); }
  static Skein* routine() { return _routine; }

  /// There is a client, and it is not skipping.
  static bool isActive() { return _routine && !_routine->skipping(); }
  static bool canBuild() { return isActive() && _routine->waitEnabled; }

  /// Null for a special wait, and outside a routine.
  static Clause* Find(Wait wait) {
    return _routine && wait.ci < _routine->_clauses.size() ? &_routine->_clauses[wait.ci] : nullptr;
  }

  /// A new clause. Taking one can move the others.
  static Wait Take(Clause::Type type, int total, bool allowPreMet) {
    const uint8_t ci = _routine->GetClearClause();
    Clause& clause = _routine->_clauses[ci];
    clause.type = type;
    clause.total = static_cast<uint16_t>(total);
    clause.flags = allowPreMet ? Clause::AllowPreMet : 0;
    return {ci, clause.rev};
  }

  /// Gives back a wait that will not be yielded.
  static void Drop(Wait wait, bool withOperands = true) {
    if (Find(wait)) _routine->ClearClause(wait.ci, Skein::ClearMode::Revise, withOperands);
  }

  static void SetBasis(std::function<Wait(Wait)> basis) {
    if (_routine) _routine->_waitBasis = std::move(basis);
  }

  // The reason for which the client executes.
  static bool IsTrigger(std::optional<int> arg) { return _routine->IsTrigger(arg); }
  static bool IsArgChange(std::optional<int> arg, std::optional<primitive> id) {
    return _routine->IsArgChange(arg, id);
  }
  static bool IsCoroutineUpdate() { return _routine->Because(Skein::ExecContext::CoroutineUpdate); }

 private:
  static inline thread_local Skein* _routine = nullptr;  // Each thread builds for its own routine, or for none.
};
