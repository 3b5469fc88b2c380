// Making a routine, controlling it and asking about it. skein_execution.cpp runs it.

#include "routine/core/skein.h"

#include <bit>

#include "routine/core/clause.h"
#include "routine/core/front_end.h"
#include "routine/core/inspection.h"
#include "routine/core/panic.h"
#include "routine/events/skein_behaviour_time.h"

namespace {

// Starting size of the owned-event list, which Own enlarges when it is full.
constexpr size_t InitialOwnedEvents = 6;

/// The routine's own name is the one value that a given name may fill in, so a placeholder of another, or a brace left
/// open or unpaired, is refused rather than kept as written.
void RequireOnlyOwnName(std::string_view given) {
  // Walks "Run {0,5}" brace by brace. A doubled brace is literal text and is passed over as a
  // pair; a single one must open a placeholder that closes.
  for (size_t at = 0; at < given.size(); ++at) {
    const char letter = given[at];
    if ((letter == '{' || letter == '}') && at + 1 < given.size() && given[at + 1] == letter) {
      ++at;
      continue;
    }
    if (letter == '}') throw TracedError(Format("The routine name \"{0}\" has a brace that closes nothing", given));
    if (letter != '{') continue;
    const size_t close = given.find('}', at);
    if (close == std::string_view::npos) {
      throw TracedError(Format("The routine name \"{0}\" has a brace that is never closed", given));
    }
    std::string_view index = given.substr(at + 1, close - at - 1);
    // Drops alignment and format, so "0,5:x" leaves "0". Zeros alone pass the test below, while
    // "", "1" and " 0" are refused.
    index = index.substr(0, index.find_first_of(",:"));
    while (index.ends_with(' ')) index.remove_suffix(1);
    if (index.empty() || index.find_first_not_of('0') != std::string_view::npos) {
      throw TracedError(Format("The routine name \"{0}\" asks for more than its own name", given));
    }
    at = close;
  }
}

// With the default "Patrol", "Walk {0}" becomes "Walk Patrol". A name without the exact text "{0}"
// is taken as it stands, so other braces in it are neither checked nor filled.
std::string ChooseName(std::string_view given, const std::string& defaultName) {
  if (given.empty()) return defaultName.empty() ? "Unnamed" : defaultName;
  if (given.find("{0}") == std::string_view::npos) return std::string(given);
  RequireOnlyOwnName(given);
  return Format(given, defaultName);
}

}  // namespace

void Routine::ThrowEmptyHandle() { throw TracedError("Used a routine or event that is missing or destroyed"); }

// The check throws outside every routine, so the null pointer is never dereferenced.
Skein& Routine::Current() {
  Panic::Skein::ValidateInRoutine();
  return *Skein::current();
}

// Members are built in the order the class declares them: the support object must exist before the
// clause capacity and the name are read from it, and the name before the state value that extends
// it.
Skein::Skein(Parts parts, const Routine::CreateOptions& options)
    : editorGroup(options.editorGroup),
      _owner(parts.owner),
      _support(std::move(parts.support)),
      _iterator(std::move(parts.iterator)),
      _clauses(std::clamp(options.initWaitCap.value_or(_support->initialWaitCapacity), 0, MaxClauses)),
      _ownedEvents(InitialOwnedEvents),
      _name(ChooseName(options.name, _support->defaultName)),
      _state(State::Stopped, _name + " State", this) {
  // Stays null for a routine without gotos; latestGoto() then answers 0.
  if (_support->usesGoto()) _latestGoto = std::make_unique<SkeinValue<int>>(0, _name + " Last Goto", this);
}

// Defined here because destroying the clause vector needs the full Clause type, which the header
// only declares.
Skein::~Skein() = default;

// One event shared by all routines, created on first use.
Event<const ISkein<>&, const std::exception&, const Skein::Inspection&>& Skein::onAnyException() {
  static Event<const ISkein<>&, const std::exception&, const Inspection&> event;
  return event;
}

Wait Skein::Start(const Routine::StartOptions& options) {
  if (TakesArguments(options)) ResetArgs();
  return Launch(options);
}

Wait Skein::Call(const Routine::CallOptions& options) {
  if (TakesArguments(options)) ResetArgs();
  return Launch(options);
}

// A running routine that is not restarted keeps the arguments it is working with.
bool Skein::TakesArguments(const Routine::StartOptions& options) const { return !running() || options.resetIfStarted; }

bool Skein::TakesArguments(const Routine::CallOptions& options) const {
  // Inside a routine a call takes new arguments even if the callee is running; outside, the rule
  // is the same as for a start.
  return options.total != 0 && (inOne() || !running() || options.reset);
}

Wait Skein::Launch(const Routine::StartOptions& options) {
  const ISkein<> self(this);

  // The reset point must be applied before Begin runs the body. A routine already running without
  // resetIfStarted is left alone, and only the wait is answered.
  if (!running()) {
    ApplyResetPoint();
    Begin(options.skip);
  } else if (options.resetIfStarted) {
    Reset();
  }
  if (!options.waitUntilCompleted) return Wait::None;
  // The routine may have run to its end already (a start or a restart can finish it at once), and a wait for that
  // change would then never be met.
  return SkeinX::Completed(self, {.allowPreMetNow = true});
}

Wait Skein::Launch(const Routine::CallOptions& options) {
  // Calling no times is done already, inside a routine or outside every one.
  if (options.total == 0) return Wait::PreMet;
  // With no caller to hold a clause, only reset and skip carry over, and no wait for completion is
  // built.
  if (!inOne()) {
    return Launch(
        Routine::StartOptions{.resetIfStarted = options.reset, .skip = options.skip, .waitUntilCompleted = false});
  }
  Skein& caller = *current();
  if (!caller.waitEnabled) return Wait::None;

  const uint8_t ci = caller.GetClearClause();
  Clause& clause = caller._clauses[ci];
  clause.type = Clause::Type::Call;
  clause.total = static_cast<uint16_t>(options.total);
  clause.callee = ISkein<>(this);
  clause.s.cll = {options.reset, options.requireComplete};
  // The link upwards lets pausedInCallStack and skipping see the caller's condition.
  _caller = ISkein<>(&caller);
  // The revision goes with the index because a slot can be used again for another wait.
  return {ci, clause.rev};
}

// Undoes what a call set up on this side, the caller link and the arguments, without running or
// stopping the routine.
void Skein::CancelCall() {
  _caller = nullptr;
  ResetArgs();
}

void Skein::Stop(bool complete) { TryExecute({.contexts = complete ? ExecContext::Complete : ExecContext::Stop}); }
// Changes the state directly, where its neighbours go through TryExecute.
void Skein::Pause() { SetState(State::Paused); }
void Skein::Resume() { TryExecute({.contexts = ExecContext::Resume}); }
void Skein::Reset() { TryExecute({.contexts = ExecContext::Reset}); }
void Skein::OnEvent() { TryExecute({.contexts = ExecContext::Event}); }
void Skein::OnEventCancel(SkeinEvent&) { Stop(); }

void Skein::Own(SkeinEvent& event) {
  // Grows by half, rounded up: 6 becomes 9, then 14. The rounding lets a size of 1 grow to 2.
  if (_ownedEventCount == std::ssize(_ownedEvents)) _ownedEvents.resize((_ownedEvents.size() * 3 + 1) / 2);
  _ownedEvents[_ownedEventCount++] = EventRef(event);
}

void Skein::AnnounceArgChange(int index, primitive waitID) {
  TryExecute({.contexts = ExecContext::ArgChange, .value = index, .argValWaitID = waitID});
}

void Skein::Skip() {
  LogSkipStart();
  // A request made now would be dropped, so the reason is added to the execution already in
  // progress.
  if (executing()) {
    _execParams.contexts |= ExecContext::Skip;
  } else if (!running()) {
    Start({.skip = true, .waitUntilCompleted = false});
  } else {
    TryExecute({.contexts = ExecContext::Skip});
  }
}

void Skein::SetState(State state) {
  if (state == _state.value()) return;
  // Logged before the change, while state() still answers the old state.
  LogStateChange(state);
  _state.setValue(state);
}

// Climbs the callers until one is paused or has no caller.
bool Skein::pausedInCallStack() const { return paused() || (_caller && _caller->pausedInCallStack()); }
bool Skein::skipping() const { return Because(ExecContext::Skip) || (_caller && _caller->skipping()); }

std::optional<int> Skein::changingArg() const {
  // The value field also carries goto ids and trigger arguments, so it is an argument index only
  // under this reason.
  return Because(ExecContext::ArgChange) ? std::optional(_execParams.value) : std::nullopt;
}

double Skein::deltaTime() const {
  // Skipping comes first and overrides the frame's or event's own time. An execution with none of
  // these reasons answers 0.
  if (skipping()) return static_cast<double>(SkeinBehaviourTime::skipDeltaTime);
  if (Because(ExecContext::CoroutineUpdate)) return static_cast<double>(Time::deltaTime());
  const SkeinEvent* event = SkeinEvent::current();
  return Because(ExecContext::Event) && event ? static_cast<double>(event->deltaTime()) : 0.0;
}

double Skein::accumulatedTime() const {
  if (Because(ExecContext::CoroutineUpdate)) return Time::timeAsDouble();
  const SkeinEvent* event = SkeinEvent::current();
  return Because(ExecContext::Event) && event ? event->accumulatedTime() : 0.0;
}

std::string Skein::GetGotoName() const { return latestGoto() == 0 ? std::string() : GetGotoName(latestGoto()); }

std::string Skein::GetGotoName(int id) const {
  const std::string name = _support->GetGotoNameFromID(id);
  // An id without a name is shown by its bit: 4 gives "1 << 2".
  return name.empty() ? Format("1 << {0}", GetStateIDBitIndex(id)) : name;
}

bool Skein::IsValidGoto(int id) const { return _support->GetGotoPCFromID(id) != SkeinDynamicSupport::IServer::EndedPC; }

int Skein::GetStateIDBitIndex(int id) {
  const auto bits = static_cast<unsigned>(id);
  // 8 gives 3, while 0, negative ids and ids with several bits, such as 6, give -1.
  return id > 0 && std::has_single_bit(bits) ? std::countr_zero(bits) : -1;
}

namespace SkeinX {

using State = Skein::State;

Wait Started(const ISkein<>& routine, const WaitOptions& options) {
  return Wait::Until().Entered(routine->iState(), State::Started, options);
}

Wait Stopped(const ISkein<>& routine, const WaitOptions& options) {
  return Wait::Until().Entered(routine->iState(), State::Stopped, options);
}

Wait Paused(const ISkein<>& routine, const WaitOptions& options) {
  return Wait::Until().Entered(routine->iState(), State::Paused, options);
}

Wait Unpaused(const ISkein<>& routine, const WaitOptions& options) {
  // Met by leaving the pause, whichever state follows, so a stop ends this wait as a resume does.
  return Wait::Until().Exitted(routine->iState(), State::Paused, options);
}

Wait Completed(const ISkein<>& routine, const WaitOptions& options) {
  // Stopped is a separate state, so a routine that stops without completing does not meet this
  // wait.
  return Wait::Until().Entered(routine->iState(), State::Completed, options);
}

}  // namespace SkeinX
