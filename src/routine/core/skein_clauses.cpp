// The life of a clause: taken, locked in, started, tested, counted and cleared.

#include "routine/core/clause.h"
#include "routine/core/panic.h"

namespace {

/// A clause as a failure message shows it, even when describing it fails.
std::string Describe(const Skein::Clause& clause) {
  try {
    return clause.ToString();
  } catch (const std::exception&) {
    return "[Clause.ToString() failed!]";
  }
}

using Type = Skein::Clause::Type;

// Keeps the first growth from asking for zero slots: with no clauses yet, (0 * 3 + 1) / 2 is 0.
constexpr int MinGrownClauses = 3;

bool IsValueClauseMet(const Skein::Clause& clause) {
  const SkeinValueBase* observed = clause.skVal.get();
  if (!observed) return false;
  const auto& wanted = clause.s.fsv;

  // The clause was not woken by the value's own event, so only the present value can be tested. An
  // enter target takes precedence over an exit target, and a clause with neither throws at
  // value().
  if (clause.event.get() != observed) {
    if (wanted.enterValueID)
      return observed->CompareValueToValueOfID(*wanted.enterValueID) == wanted.enterValueComparison;
    return observed->CompareValueToValueOfID(wanted.exitValueID.value()) != wanted.exitValueComparison;
  }

  // A target left out matches any change, but a target that is set fails when the value announced
  // no ID. Enter and exit must both match.
  const auto matches = [&](std::optional<int> announced, std::optional<int> target, int comparison) {
    return !target || (announced && observed->CompareValuesOfIDs(*announced, *target) == comparison);
  };
  return matches(observed->enterValueID(), wanted.enterValueID, wanted.enterValueComparison) &&
         matches(observed->exitValueID(), wanted.exitValueID, wanted.exitValueComparison);
}

void RestartRealTimer(Skein::Clause& clause) {
  clause.s.seconds.endTime = Time::realTimeAsDouble() + static_cast<double>(clause.s.seconds.totalSecs);
}

}  // namespace

// The slot still counts as free until the caller gives it a type, so a second call before that
// returns the same slot.
uint8_t Skein::GetClearClause() {
  const auto free = std::ranges::find(_clauses, Type::Clear, &Clause::type);
  const int ci = static_cast<int>(free - _clauses.begin());
  if (free == _clauses.end()) {
    Panic::Skein::ValidateClauseRoom(*this, ci);
    // Grows by half, rounded up: 0, 3, 5, 8, 12. Growing can move the clauses, so don't hold a
    // Clause reference across code that may make new ones.
    _clauses.resize(std::clamp((ci * 3 + 1) / 2, MinGrownClauses, MaxClauses));
    LogClauseExpansion(ci, static_cast<int>(_clauses.size()));
  }
  Clause& clause = _clauses[ci];
  // A nonzero rev marks a clause that no running wait uses yet. LockInClause zeroes it, and WaitOn
  // clears those still nonzero.
  ++clause.rev;
  clause.tally = clause.total = 0;
  return static_cast<uint8_t>(ci);
}

void Skein::LockInClause(uint8_t ci) {
  _clauses[ci].rev = 0;
  for (const uint8_t operand : _clauses[ci].operands()) LockInClause(operand);
}

void Skein::ClearClause(uint8_t ci, ClearMode mode, bool propagate) {
  // Stopping comes first because it needs the event, operands and callee that are given up below.
  if (_clauses[ci].Has(Clause::Started)) StopClause(ci);
  Clause& clause = _clauses[ci];
  if (propagate) {
    for (const uint8_t operand : clause.operands()) ClearClause(operand, mode);
  }
  if (clause.type != Type::Clear) {
    if (clause.callee) clause.callee->CancelCall();
    clause.Release();
  }
  clause.rev = mode == ClearMode::Revise ? clause.rev + 1 : 0;
  if (mode != ClearMode::RetainTally) clause.tally = clause.total = 0;
}

void Skein::ClearPrimeClause(ClearMode mode) {
  // The index is emptied before the clause is cleared, since clearing may stop a callee, and code
  // run by that must not find the old wait.
  if (_primeClauseIdx != NoClause) ClearClause(static_cast<uint8_t>(std::exchange(_primeClauseIdx, NoClause)), mode);
}

void Skein::ClearAllClauses() {
  _primeClauseIdx = NoClause;
  for (size_t ci = 0; ci < _clauses.size(); ++ci) ClearClause(static_cast<uint8_t>(ci), ClearMode::Plain);
}

// Takes a clause through as many rounds as this execution allows. With a total of 3 and
// AllowPreMet, a test that holds at once passes all three rounds in one call; without the flag
// each round is started, left pending and tested in a later execution. didGoto is only ever set
// here, so the caller must begin with false.
Skein::ClauseStatus Skein::UpdateClause(uint8_t ci, bool& didGoto) {
  if (_clauses[ci].atTotal()) return ClauseStatus::AtTotal;

  ClauseStatus status = _clauses[ci].Has(Clause::Started) ? ClauseStatus::Started : ClauseStatus::Ready;
  while (status != ClauseStatus::AtTotal) {
    if (status == ClauseStatus::Ready) status = StartClause(ci);

    bool met = status == ClauseStatus::Started && !skipping() && ClauseShouldExecute(_clauses[ci]) &&
               ExecuteClause(ci, didGoto);
    // The test itself may have begun a skip.
    if (!met && skipping()) met = SkipClause(ci, didGoto);
    if (!met) return ClauseStatus::Pending;

    StopClause(ci);
    status = TallyClause(ci, didGoto);
  }
  return status;
}

Skein::ClauseStatus Skein::StartClause(uint8_t ci) {
  Clause& clause = _clauses[ci];
  clause.flags |= Clause::Started;
  if (SkeinEvent* event = clause.event.get()) event->Push(*this);
  if (clause.type == Type::ForRealSeconds) RestartRealTimer(clause);
  if (clause.isPolled()) PushAsCoroutine();

  if (clause.type == Type::Call) {
    // This extra handle keeps the callee alive while it starts, as its body may run code that
    // clears this clause.
    const ISkein<> callee = clause.callee;
    if (clause.s.cll.reset) callee->ApplyResetPoint();
    callee->StartAsCallee();
    return ClauseStatus::Started;
  }
  return clause.Has(Clause::AllowPreMet) ? ClauseStatus::Started : ClauseStatus::Pending;
}

// Undoes StartClause, so each event push and polling count is matched by one pop. The flag goes
// first, so that nested code finds the clause already stopped.
void Skein::StopClause(uint8_t ci) {
  Clause& clause = _clauses[ci];
  clause.flags &= ~Clause::Started;
  if (SkeinEvent* event = clause.event.get()) event->Pop(*this);
  if (clause.isPolled()) PopAsCoroutine();

  for (const uint8_t operand : clause.operands()) {
    if (_clauses[operand].Has(Clause::Started)) StopClause(operand);
  }
  if (clause.callee && clause.callee->running()) {
    clause.callee->TryExecute({.contexts = ExecContext::FromCaller | ExecContext::Stop});
  }
}

Skein::ClauseStatus Skein::TallyClause(uint8_t ci, bool& didGoto) {
  Clause& clause = _clauses[ci];
  // With a total of 2, the first round gives 1 and readies the clause again; the second gives 2
  // and goes on to the goto and skip.
  if (++clause.tally != clause.total) {
    ResetClause(ci);
    return ClauseStatus::Ready;
  }

  const int target = clause.goto_;
  const bool thenSkip = clause.Has(Clause::ThenSkip);
  // A target of 0 means no jump, and a jump to the latest goto is dropped unless allowLatest is
  // set.
  if (target != 0 && (target != latestGoto() || clause.s.allowLatest)) {
    if (!_latestGoto) throw ClauseFailure{std::make_exception_ptr(Panic::Skein::GetGotosNotUsed(*this))};
    MoveTo(_support->GetGotoPCFromID(target));
    RecordGoto(target);
    didGoto = true;
  }
  if (thenSkip) Skip();
  return ClauseStatus::AtTotal;
}

// Prepares another round. Operand tallies return to zero, but the clause's own tally stays,
// because it counts the rounds.
void Skein::ResetClause(uint8_t ci) {
  Clause& clause = _clauses[ci];
  clause.s.seconds.tallySecs = 0;
  for (const uint8_t operand : clause.operands()) {
    ResetClause(operand);
    _clauses[operand].tally = 0;
  }
  if (clause.callee && !clause.callee->executing()) clause.callee->Reset();
}

/// Whether the reason for this execution concerns the clause.
bool Skein::ClauseShouldExecute(const Clause& clause) const {
  if (Because(ExecContext::FromCallee | ExecContext::Resume)) return clause.type == Type::Call || clause.isOperator();
  if (pausedInCallStack()) return false;
  if (clause.event.isBound()) {
    return Because(ExecContext::Event) && clause.event && clause.event.get() == SkeinEvent::current();
  }

  switch (clause.type) {
    case Type::ForCondValue:
    case Type::ForFuncValue:
    case Type::ForSkeinValue:
    case Type::ForCoroutineUpdate: return Because(ExecContext::CoroutineUpdate);
    case Type::ForSeconds:
    // A wait begun in this same update is not tested yet, or it would be credited with frame time
    // from before it started.
    case Type::ForRealSeconds: return Because(ExecContext::CoroutineUpdate) && !Because(ExecContext::PostMove);
    case Type::UntilArgChange: return IsArgChange(clause.s.arg, clause.s.valWaitID);
    default: return true;
  }
}

bool Skein::IsTrigger(std::optional<int> arg) const { return isBeingTriggered() && (!arg || *arg == triggerArg()); }

bool Skein::IsArgChange(std::optional<int> arg, std::optional<primitive> waitID) const {
  return Because(ExecContext::ArgChange) && (!arg || *arg == _execParams.value) &&
         (!waitID || *waitID == _execParams.argValWaitID);
}

/// True when the clause is met once.
bool Skein::ExecuteClause(uint8_t ci, bool& didGoto) {
  Clause& clause = _clauses[ci];
  switch (clause.type) {
    case Type::ForSeconds:
      // Overshoot is not carried over: steps of 0.4 against 1.0 are met at 1.2, and ResetClause
      // starts the next round from 0.
      clause.s.seconds.tallySecs += clause.event ? clause.event->deltaTime() : Time::deltaTime();
      return clause.s.seconds.tallySecs >= clause.s.seconds.totalSecs;
    case Type::ForRealSeconds: return Time::realTimeAsDouble() >= clause.s.seconds.endTime;
    case Type::ForCondValue: return clause.cond->isTrue() == clause.s.value;
    case Type::ForFuncValue: {
      const bool wanted = clause.s.value;
      return clause.func() == wanted;
    }
    case Type::ForSkeinValue: return IsValueClauseMet(clause);
    case Type::Subtotal:
    case Type::Sequence: return UpdateOperands(ci, didGoto);
    case Type::UntilTriggered: return IsTrigger(clause.s.arg);
    case Type::GotoSelector: return SelectGoto(ci);
    case Type::Call: {
      if (CalleeHasEnded(ci)) return true;
      // A callee with a request calls its caller's TryExecute while itself executing, and gets
      // here. Only that callee is driven, through FromCaller, which makes it handle the stored
      // request; other callees in the same wait are left alone.
      const bool calleeAsks = Because(ExecContext::FromCallee) && clause.callee->executing();
      return (calleeAsks || Because(ExecContext::Resume)) && DriveCallee(ci);
    }
    default: return true;
  }
}

/// Stands in for the test while skipping. False only when a callee has ended the skip.
bool Skein::SkipClause(uint8_t ci, bool& didGoto) {
  const Clause& clause = _clauses[ci];
  if (clause.isOperator()) return UpdateOperands(ci, didGoto, true);
  if (clause.type == Type::Call) return !clause.callee->running() || DriveCallee(ci);
  return true;
}

/// In a skip, an operand that is still pending once the skip has ended leaves the clause pending at once.
bool Skein::UpdateOperands(uint8_t ci, bool& didGoto, bool inSkip) {
  // Works on a copy, since updating operands can run code that moves the clauses.
  const Clause::Specific::OperatorData operation = _clauses[ci].s.opr;
  const bool inOrder = _clauses[ci].type == Type::Sequence;
  // Counted afresh on each pass, as finished operands report AtTotal again. With a subtotal of 2
  // among three operands, the second one found finished ends the loop, and StopClause later stops
  // the third if it has started.
  _clauses[ci].s.opr.subtally = 0;
  for (int slot = 0; slot < operation.count; ++slot) {
    if (UpdateClause(operation.operands[slot], didGoto) == ClauseStatus::AtTotal) {
      // In a Sequence, a pending operand ends the pass, so later operands are not started before
      // it is done.
      if (++_clauses[ci].s.opr.subtally == operation.subtotal) return true;
    } else if (inOrder || (inSkip && !skipping())) {
      break;
    }
  }
  return false;
}

bool Skein::SelectGoto(uint8_t ci) {
  int selected = 0;
  try {
    selected = _clauses[ci].gotoSelector();
  } catch (const std::exception&) {
    // Wrapped so that UpdatePrimeClause can catch it and fail the routine with the original cause.
    throw ClauseFailure{std::current_exception()};
  }
  Clause& clause = _clauses[ci];
  if (!clause.s.allowLatest && selected == latestGoto()) return false;
  clause.goto_ = selected;
  return true;
}

bool Skein::CalleeHasEnded(uint8_t ci) const {
  const Clause& clause = _clauses[ci];
  if (clause.callee->stopped() && clause.s.cll.requireComplete) {
    throw ClauseFailure{std::make_exception_ptr(Panic::Skein::GetCalleeStoppedException(*this, *clause.callee))};
  }
  return !clause.callee->running();
}

/// True when the callee has ended.
bool Skein::DriveCallee(uint8_t ci) {
  _clauses[ci].callee->TryExecute({.contexts = ExecContext::FromCaller});
  if (!_clauses[ci].callee) return false;  // This routine was stopped from above meanwhile.
  if (CalleeHasEnded(ci)) return true;
  // A skip cannot wait, so a callee still running after being driven fails this routine.
  if (skipping()) {
    throw ClauseFailure{std::make_exception_ptr(Panic::Skein::GetSkipFailException(*this, ci, Describe(_clauses[ci])))};
  }
  return false;
}

void Skein::PushAsCoroutine() {
  // One task serves all polled clauses, so only the first starts it. During a coroutine update the
  // task is already in its loop and rechecks the count itself.
  if (_coroutineStack++ > 0 || Because(ExecContext::CoroutineUpdate)) return;
  owner()->StartTask(StepEveryFrame(ISkein<>(this), ++_pollingRun));
}

void Skein::PopAsCoroutine() {
  // Outside an update the task is asleep, so a new run number retires it. If polling ends run 4
  // and restarts before the next frame, the number goes to 5, then 6, and the old task quits on
  // waking.
  if (--_coroutineStack == 0 && !Because(ExecContext::CoroutineUpdate)) ++_pollingRun;
}

// The handle is taken by value, so the coroutine keeps the routine alive between frames.
Task Skein::StepEveryFrame(ISkein<> routine, int run) {
  while (routine->_coroutineStack > 0) {
    co_yield Task::NextFrame();
    if (routine->_pollingRun != run) co_return;
    routine->TryExecute({.contexts = ExecContext::CoroutineUpdate});
  }
}
