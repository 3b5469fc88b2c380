// The gate that every request passes, and the loop that advances the body until it waits.

#include "common/system/misc.h"
#include "routine/core/clause.h"
#include "routine/core/inspection.h"
#include "routine/core/panic.h"
#include "routine/waits/wait_client.h"

using Routine::SpecialIndex;
using SkeinDynamicSupport::IServer;

/// One execution: the routine is the current one and cannot be freed, and is idle again afterwards, come what may.
class Skein::ExecutionScope {
 public:
  explicit ExecutionScope(Skein& routine)
      : _routine(&routine),
        _previous(Misc::PushTo(&routine, _current)),
        _paramsAfter(routine._moving ? routine._execParams : ExecParams{}) {}
  ExecutionScope(const ExecutionScope&) = delete;

  ~ExecutionScope() {
    _routine.get()->_execParams = _paramsAfter;
    _current = _previous;
  }

 private:
  ISkein<> _routine;
  Skein* _previous;
  ExecParams _paramsAfter;  ///< A caller can reach a routine whose body is running, and that execution must go on.
};

void Skein::TryExecute(const ExecParams& params) {
  const bool fromCaller = (params.contexts & ExecContext::FromCaller) != 0;
  if (!fromCaller && (executing() || !running())) return;

  const ExecutionScope scope(*this);
  if (fromCaller) {
    _execParams.contexts |= params.contexts;
  } else {
    _execParams = params;
  }
  if (OwnerIsGone()) _execParams = {.contexts = ExecContext::Stop};

  if (_caller && !fromCaller) {
    // The request stays stored here while the caller's clause decides whether to drive this routine.
    _caller->TryExecute({.contexts = ExecContext::FromCallee});
  } else {
    HandleRequest();
  }
}

void Skein::HandleRequest() {
  if (Because(ExecContext::Stop | ExecContext::Complete)) {
    Finish(Because(ExecContext::Complete) ? State::Completed : State::Stopped, true);
    return;
  }
  if (Because(ExecContext::Reset)) ApplyResetPoint();

  if (skipping()) {
    SetState(State::Started);
  } else if (Because(ExecContext::Resume)) {
    if (!paused()) return;
    SetState(State::Started);
  }

  if (Because(ExecContext::Goto)) {
    if (!TakeGoto(_execParams.value) || (!onGoto.empty() && !started())) return;
  } else if (_primeClauseIdx != NoClause && !UpdatePrimeClause()) {
    return;
  }
  Execute();
}

/// Whoever hears of the start sees a plain start: a skip joins it only afterwards.
void Skein::Begin(bool skip) {
  const ExecutionScope scope(*this);
  _execParams = {.contexts = ExecContext::Start};
  SetState(State::Started);
  if (skip) _execParams.contexts |= ExecContext::Skip;
  Execute();
}

/// Unlike a start, the state changes first: whoever hears of it may pause or stop the callee before it runs.
void Skein::StartAsCallee() {
  SetState(State::Started);
  if (!started()) return;
  const ExecutionScope scope(*this);
  _execParams = {.contexts = ExecContext::Start};
  Execute();
}

void Skein::Execute() {
  if (_moving) return;
  for (int advances = 0; advances < MaxAdvancesPerExecution; ++advances) {
    // The finished wait keeps its tally, so that the body can ask what ended it.
    ClearPrimeClause(ClearMode::RetainTally);
    if (!Step()) return;
    _execParams.contexts &= ~ExecContext::PostMove;
  }
  HandleException(Panic::Skein::GetHang(*this));
}

/// Runs the body to its next yield and acts on that. False when the execution is over.
bool Skein::Step() {
  if (OwnerIsGone()) {
    Finish(State::Stopped);
    return false;
  }

  Routine::Yield yielded;
  try {
    const bool hasYielded = Advance(yielded);
    if (!running()) return false;
    yielded = hasYielded ? ResolveWait(yielded) : SpecialIndex::RoutineComplete;
  } catch (const std::exception& failure) {
    _moving = false;
    HandleException(failure);
    return false;
  }
  return ActOn(yielded);
}

bool Skein::Advance(Routine::Yield& yielded) {
  const WaitClient::Scope client(*this);
  while (true) {
    if (std::exchange(_stepsStale, false)) _steps = {};
    if (!_steps) {
      if (_pc == IServer::EndedPC || _pc / 2 >= std::ssize(_support->sections)) return false;
      const SkeinDynamicSupport::Section& section = _support->sections[_pc / 2];
      const bool enteredFromAbove = _pc % 2 == 0;
      _pc |= 1;
      if (enteredFromAbove && section.id != 0) {
        yielded = {SpecialIndex::MarkGoto, section.id};
        return true;
      }
      _steps = section.begin(*_iterator);
    }

    _moving = true;
    _runningBodies.push_back(this);
    bool hasYielded = false;
    try {
      hasYielded = _steps.Advance(yielded);
    } catch (...) {
      _runningBodies.pop_back();
      throw;
    }
    _runningBodies.pop_back();
    _moving = false;
    if (hasYielded) return true;
    if (!_stepsStale) MoveTo(_pc + 1);
  }
}

/// Builds the wait that a code stands for and applies the basis. Codes that are no waits pass through.
Routine::Yield Skein::ResolveWait(Routine::Yield yielded) {
  const WaitClient::Scope client(*this);
  Wait wait(yielded.ci, yielded.rev);
  if (wait.isSpecial()) {
    switch (yielded.si()) {
      case SpecialIndex::WaitUntilTriggered: wait = Wait::Until().Triggered(); break;
      case SpecialIndex::WaitForUpdate: wait = Wait::For().Updates(1); break;
      case SpecialIndex::WaitForLateUpdate: wait = Wait::For().LateUpdates(1); break;
      case SpecialIndex::WaitForFixedUpdate: wait = Wait::For().FixedUpdates(1); break;
      case SpecialIndex::WaitForCoroutineUpdate: wait = Wait::For().Updates(1, {.asCoroutine = true}); break;
      case SpecialIndex::WaitUntilArgChange: wait = Wait::Until().ArgChange(); break;
      case SpecialIndex::WaitNone:
      case SpecialIndex::WaitPreMet:
      case SpecialIndex::WaitForever: ClearAllClauses(); break;
      default: return yielded;
    }
  } else if (wait.ci >= _clauses.size()) {
    throw Panic::Skein::GetInvalidWait(*this);
  }
  return _waitBasis ? _waitBasis(wait) : wait;
}

bool Skein::ActOn(Routine::Yield yielded) {
  if (yielded.si() < SpecialIndex::START) return WaitOn(yielded.ci);

  switch (yielded.si()) {
    case SpecialIndex::RoutineReset: ApplyResetPoint(); return true;
    case SpecialIndex::RoutineResetToHere:
      ClearAllClauses();
      MarkResetPoint();
      return true;
    case SpecialIndex::RoutineStartsHere: return ReachStartPoint();
    case SpecialIndex::RoutineStop:
    case SpecialIndex::WaitForever: Finish(State::Stopped); return false;
    case SpecialIndex::RoutineComplete: Finish(State::Completed); return false;
    case SpecialIndex::MarkGoto: return TakeGoto(yielded.gotoID, false);
    case SpecialIndex::Goto: return TakeGoto(yielded.gotoID);
    case SpecialIndex::GotoNext: return TakeGoto(latestGoto() << 1);
    case SpecialIndex::StopSkipping: EndSkipping(); return true;
    case SpecialIndex::StopCallStackSkipping:
      for (Skein* routine = _caller.get(); routine; routine = routine->_caller.get()) routine->EndSkipping();
      EndSkipping();
      return true;
    default: ClearAllClauses(); return true;
  }
}

/// True when the clause is met at once.
bool Skein::WaitOn(uint8_t ci) {
  _primeClauseIdx = ci;
  LockInClause(ci);
  for (size_t other = 0; other < _clauses.size(); ++other) {
    if (_clauses[other].rev != 0) ClearClause(static_cast<uint8_t>(other), ClearMode::Plain);
  }
  _execParams.contexts |= ExecContext::PostMove;
  return UpdatePrimeClause();
}

/// True when the wait is over and the routine goes on. A jump taken by one part of the wait is reported at once, also
/// while the rest of the wait still runs (a selector followed by one more update, say): it will not be taken again.
bool Skein::UpdatePrimeClause() {
  const int previousGoto = latestGoto();
  bool didGoto = false;
  ClauseStatus status = ClauseStatus::Pending;
  try {
    status = UpdateClause(static_cast<uint8_t>(_primeClauseIdx), didGoto);
  } catch (const ClauseFailure& failure) {
    try {
      std::rethrow_exception(failure.cause);
    } catch (const std::exception& cause) {
      HandleException(cause);
    }
    return false;
  }
  if (didGoto && started()) onGoto(previousGoto, latestGoto());
  return status != ClauseStatus::Pending && started();
}

/// The first run stops here. Later ones begin in this very section, and so pass the mark again.
bool Skein::ReachStartPoint() {
  if (std::exchange(_passedStartPoint, true)) return true;
  MarkResetPoint();
  Finish(State::Stopped);
  return false;
}

void Skein::EndSkipping() {
  if (!Because(ExecContext::Skip)) return;
  // A routine with no reason left would count as idle, and could be entered again while its body runs.
  _execParams.contexts = (_execParams.contexts & ~ExecContext::Skip) | ExecContext::AfterSkip;
  LogSkipStop();
}

/// False when the routine has no states, which fails it.
bool Skein::TakeGoto(int id, bool jump) {
  if (!_latestGoto) {
    HandleException(Panic::Skein::GetGotosNotUsed(*this));
    return false;
  }
  const int previous = latestGoto();
  ClearAllClauses();
  if (jump) MoveTo(_support->GetGotoPCFromID(id));
  RecordGoto(id);
  onGoto(previous, latestGoto());
  return true;
}

void Skein::RecordGoto(int id) {
  LogGoto(id);
  _latestGoto->setValue(id);
}

/// The frame stays until the next step: its body may be running, and wait callbacks may refer to its variables.
void Skein::MoveTo(int pc) {
  _pc = pc;
  _stepsStale = true;
}

void Skein::MarkResetPoint() {
  _resetPoint = std::max(_pc, 0) / 2 * 2;
  _iterator->RecordLocals();
}

void Skein::ApplyResetPoint() {
  ClearAllClauses();
  MoveTo(_resetPoint);
  if (_latestGoto) _latestGoto->setValue(0);
  try {
    _iterator->RestoreLocals();
  } catch (const std::exception& failure) {
    if (SkeinDynamicSupport::assembliesInUse()) Panic::Skein::WarnAssemblyInvalid(*this, failure);
    throw;
  }
}

/// The state changes last, because whoever hears of it may start the routine again.
void Skein::Finish(State state, bool primeOnly) {
  if (primeOnly) {
    ClearPrimeClause(ClearMode::Plain);
  } else {
    ClearAllClauses();
  }
  MoveTo(IServer::EndedPC);
  if (!_moving) _steps = {};
  if (state == State::Completed) _iterator->ResetLocals();
  SetState(state);
}

void Skein::HandleException(const std::exception& failure) {
  Log::Exception(Panic::Get(failure, "Routine '{0}' failed: {1}", _name, failure), _owner);
  LogException(failure);
  const Inspection inspection = Inspect();
  Finish(State::Stopped);

  const ISkein<> self(this);
  onException(failure, inspection);
  if (_caller) _caller->onCalleeException(self, failure);
  onAnyException()(self, failure, inspection);
}
