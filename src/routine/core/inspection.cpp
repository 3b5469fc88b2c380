/*
 * Describes routines for logs, debugging views and searches. Inspect copies a routine's state,
 * clause tree and log into a snapshot that can be compared later, while the Find functions walk
 * from the top-level routines through the callees held in clauses. Log entries go through History,
 * which stamps them and drops the oldest when full. Stack traces are matched to routines by
 * counting the calls of Skein::Advance passed on the way outwards, since a body itself shows up
 * only as a bare address.
 */
#include "routine/core/inspection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "common/system/paths.h"
#include "engine/os/calendar.h"
#include "routine/core/clause.h"
#include "routine/events/typed_primitive.h"

namespace {

using LogLine = Skein::Inspection::LogLine;

std::string TypeNameOf(const std::exception& failure) {
  const char* mangled = typeid(failure).name();
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                         &std::free);
  return name ? name.get() : mangled;
}

std::string WithoutParameters(std::string function) {
  // Without a parenthesis, find returns npos, the largest size_t, so the minimum keeps the whole
  // name.
  function.resize(std::min(function.find('('), function.size()));
  return function;
}

/// The routine that the function is the body of, or a section or helper of its state object, named as the routine's
/// method and the class that declares it: "Drill::Watch::Guard()" runs the routine "Watch" of "Drill".
std::optional<LogLine::Frame> RoutineFrameOf(const std::string& function) {
  constexpr std::string_view Anonymous = "(anonymous namespace)::";
  std::string dotted = WithoutParameters(function);
  if (dotted.starts_with(Anonymous)) dotted.erase(0, Anonymous.size());
  // The search resumes at the replaced position, so a name with several scopes is converted in one
  // pass.
  for (size_t at = dotted.find("::"); at != std::string::npos; at = dotted.find("::", at)) dotted.replace(at, 2, ".");

  SkeinDynamicSupport::ServerMap servers;
  SkeinDynamicSupportAssembly::GetServers(servers);
  for (const auto& [type, server] : servers) {
    const std::string full = server->fullName();
    for (const std::string& spelled : {full, full + "_"}) {
      // The dot after the spelled name stops a mere prefix from matching: "Drill.Watch.Guard"
      // belongs to "Drill.Watch", but "Drill.Watcher" does not. The spelling with the trailing
      // underscore is tried as well.
      if (dotted == spelled || dotted.starts_with(spelled + "."))
        return LogLine::Frame{server->ownerName, server->methodName};
    }
  }
  return std::nullopt;
}

/// "Peasant::Stun(int)" is the method "Stun" of "Peasant"; a routine's frame is named after the routine.
LogLine::Frame FrameOf(const std::string& function) {
  if (std::optional<LogLine::Frame> routine = RoutineFrameOf(function)) return *std::move(routine);
  const std::string name = WithoutParameters(function);
  // The last separator splits the name, so for "A::B::C" the type is "A::B" and the method is "C".
  const size_t scope = name.rfind("::");
  if (name.empty() || name.starts_with("0x")) return {"[unidentified type]", "[unidentified method]"};
  if (scope == std::string::npos) return {"[unidentified type]", name};
  return {name.substr(0, scope), name.substr(scope + 2)};
}

LogLine::Frame FrameOf(const Skein& routine) { return {routine.support().ownerName, routine.support().methodName}; }

/// A routine's body has no name in the trace: it is the frame that the steps' advance calls.
bool IsBodyFrame(const std::vector<std::string>& frames, size_t frame) {
  // Frames run from the innermost outwards, so the next index is the caller. The bounds test must
  // come first because the last frame has no caller to look at.
  return frame + 1 < frames.size() && frames[frame].starts_with("0x") &&
         frames[frame + 1].starts_with("Routine::Steps::Advance(");
}

bool IsRoutineAdvance(const std::string& function) { return function.starts_with("Skein::Advance("); }

}  // namespace

/// A routine's log. It is bounded even for a routine that does not ask for one.
struct Skein::History {
  void Add(const Skein& routine, LogLine line) {
    // An entry that brings no frames of its own gets one with the routine's current file and line,
    // so it can still be located.
    if (line.frames.empty()) line.frames.push_back({.fileName = routine.fileName, .lineNum = routine.lineNumber});
    const primitive now = tprimitive(Calendar::Now()).prim;
    line.timeStamp0 = now.int0();
    line.timeStamp1 = now.int1();

    const int declared = routine.support().logMaximumLength;
    // A negative declared length stands for the default. With a maximum of 3 and 3 lines stored,
    // the oldest goes before the new one is added, so the size stays at 3.
    const int maximum = declared < 0 ? SkeinDynamicSupport::IServer::logDefaultMaximumLength : declared;
    if (std::ssize(lines) >= maximum) lines.pop_front();
    lines.push_back(std::move(line));
  }

  std::deque<LogLine> lines;
};

void Skein::LogGeneral(std::string text) {
  if (_log) _log->Add(*this, {.type = LogLine::Type::General, .general = std::move(text)});
}

void Skein::LogGoto(int id) {
  if (!_log) return;
  const std::string name = _support->GetGotoNameFromID(id);
  // An id without a name is logged as its number, so the entry is not blank.
  _log->Add(*this, {.type = LogLine::Type::Goto, .goto_ = name.empty() ? std::to_string(id) : name});
}

void Skein::LogSkipStart() {
  if (_log) _log->Add(*this, {.type = LogLine::Type::SkipStart});
}

void Skein::LogSkipStop() {
  if (_log) _log->Add(*this, {.type = LogLine::Type::SkipStop});
}

void Skein::LogStateChange(State newState) {
  if (_log) _log->Add(*this, {.type = LogLine::Type::StateChange, .newState = newState});
}

void Skein::LogClauseExpansion(int prevSize, int newSize) {
  if (_log) _log->Add(*this, {.type = LogLine::Type::ClauseExpansion, .prevSize = prevSize, .newSize = newSize});
}

void Skein::LogException(const std::exception& failure) {
  // The other Log methods do nothing while there is no log. A failure creates it, so entries of
  // the other kinds are recorded afterwards too.
  if (!_log) _log = std::make_shared<History>();
  const std::string_view message = failure.what();
  LogLine line{.type = LogLine::Type::Exception,
               .general = Format("{0}: {1}", TypeNameOf(failure), message.substr(0, message.find('\n')))};

  // Where the failure was thrown, then where it was caught, without this function, `HandleException` and its caller.
  // Bodies are told apart by the routines' own advances: the innermost one thrown from is this routine's, the others
  // those still running around it.
  if (const auto* traced = dynamic_cast<const TracedError*>(&failure)) {
    const std::vector<std::string> thrown = traced->trace.Functions();
    size_t advances = 0;
    for (size_t frame = 0; frame < thrown.size(); ++frame) {
      // Once an advance has been passed, bodies come from the back of _runningBodies. With 2
      // running bodies, one advance gives index 1 and two give index 0; a third is out of range,
      // and the plain function name is used.
      const bool outer = advances > 0 && advances <= _runningBodies.size();
      if (IsBodyFrame(thrown, frame) && (advances == 0 || outer)) {
        line.frames.push_back(FrameOf(advances == 0 ? *this : *_runningBodies[_runningBodies.size() - advances]));
      } else {
        line.frames.push_back(FrameOf(thrown[frame]));
      }
      // The count goes up after the frame is handled, because a body's frame lies before the
      // advance that runs it.
      if (IsRoutineAdvance(thrown[frame])) ++advances;
    }
  }
  const std::vector<std::string> here = StackTrace::Capture().Functions();
  size_t advances = 0;
  for (size_t frame = 0; frame < here.size(); ++frame) {
    // This routine's body is not expected here, so with no advance passed the last running body is
    // already the right one, hence the extra 1 in the index below.
    const bool known = IsBodyFrame(here, frame) && advances < _runningBodies.size();
    // The first three frames are not logged, yet the loop still visits them so that an advance
    // among them is counted.
    if (frame >= 3) {
      line.frames.push_back(known ? FrameOf(*_runningBodies[_runningBodies.size() - 1 - advances])
                                  : FrameOf(here[frame]));
    }
    if (IsRoutineAdvance(here[frame])) ++advances;
  }
  _log->Add(*this, std::move(line));
}

void Skein::ClearLog() {
  // Only the lines go. The History object stays, so logging continues after a clear.
  if (_log) _log->lines.clear();
}

std::optional<LogLine::Frame> Skein::Inspection::GetCurrentRoutineFrame() {
  const std::vector<std::string> frames = StackTrace::Capture().Functions();
  size_t advances = 0;
  for (size_t frame = 0; frame < frames.size(); ++frame) {
    std::optional<LogLine::Frame> routine;
    // A bare body frame is resolved by its position among the running bodies, any other frame by
    // its name. The two frames left out still take part in counting the advances.
    if (IsBodyFrame(frames, frame) && advances < _runningBodies.size()) {
      routine = FrameOf(*_runningBodies[_runningBodies.size() - 1 - advances]);
    } else {
      routine = RoutineFrameOf(frames[frame]);
    }
    if (IsRoutineAdvance(frames[frame])) ++advances;
    if (frame >= 2 && routine) return routine;
  }
  return std::nullopt;
}

Skein::ID Skein::id() const {
  ID identity{.name = _name};
  // A routine without an owner keeps empty owner fields and is told apart by its name alone. The
  // editorGroup is not filled in here, so an ID that has one does not equal this result.
  if (const Ref<Component> component = owner()) {
    identity.ownerPath = Paths::GetScenePath(component->object(), false, false, true).value_or("");
    identity.ownerName = component->name();
    identity.ownerInstID = component->instanceId();
  }
  return identity;
}

size_t Skein::ID::GetHashCode() const {
  // The hash takes in the same five fields that operator== compares. A field added to one but not
  // the other could give equal IDs different hashes or weaken the hash.
  return std::hash<std::string>()(Format("{0}|{1}|{2}|{3}|{4}", name, editorGroup, ownerPath, ownerName, ownerInstID));
}

Ref<SceneObject> Skein::ID::TryFindOwner() const {
  return Scenes::FindObject(ownerPath.empty() ? ownerName : ownerPath + "/" + ownerName);
}

std::vector<Skein::ID> Skein::callStackIDs() const {
  // The recursion puts the outermost caller first and this routine last, which is the order that
  // the stack overload of FindFirstStarted expects.
  std::vector<ID> stack = _caller ? _caller->callStackIDs() : std::vector<ID>();
  stack.push_back(id());
  return stack;
}

std::string Skein::GetNameStack() const {
  std::vector<std::string> names;
  for (const ID& identity : callStackIDs()) names.push_back(identity.name);
  return Paths::Make(names);
}

// An index past the end gives 0, so a flag test on it simply fails.
uint8_t Skein::GetClauseFlags(uint8_t ci) const { return ci < _clauses.size() ? _clauses[ci].flags : 0; }

std::string Skein::GetClauseDescription(uint8_t ci) const {
  return ci < _clauses.size() ? _clauses[ci].ToString() : std::string();
}

Skein::Inspection Skein::Inspect() const {
  Inspection inspection{.callStackIDs = callStackIDs(),
                        .fileName = fileName,
                        .lastGotoName = GetGotoName(),
                        .state = state(),
                        .pausedInCallStack = pausedInCallStack(),
                        .pc = _pc,
                        .lineNumber = lineNumber,
                        .logInitCap = _support->logInitialCapacity,
                        .logMaxLength = _support->logMaximumLength};
  if (_log) inspection.log.assign(_log->lines.begin(), _log->lines.end());
  // Without a prime clause there is no tree to number, so the snapshot's clause list stays empty.
  if (_primeClauseIdx == NoClause) return inspection;

  for (const Clause& clause : _clauses) {
    // The size is read before the push, so the number in the label is the slot's own index, the
    // same number that operators use to name their operands.
    inspection.clauses.push_back({.str = Format("[{0:D2}] {1}", inspection.clauses.size(), clause),
                                  .calleeID = clause.callee ? clause.callee->id() : ID()});
  }
  int depthOrder = 0;
  // The slots must all be copied first, because the walk writes to them by index.
  SetOperandDepth(inspection, static_cast<uint8_t>(_primeClauseIdx), 0, depthOrder);
  return inspection;
}

void Skein::SetOperandDepth(Inspection& inspection, uint8_t ci, int depth, int& depthOrder) const {
  // Numbers the tree in preorder. If prime clause 2 has operands 0 and 1, slot 2 gets depth 0 and
  // order 0, slot 0 gets depth 1 and order 1, and slot 1 gets depth 1 and order 2. The walk ends
  // because the operands form a tree; Panic::Skein::ValidateOperands refuses an operand that is
  // already in use.
  inspection.clauses[ci].depth = depth;
  inspection.clauses[ci].depthOrder = depthOrder++;
  for (const uint8_t operand : _clauses[ci].operands()) SetOperandDepth(inspection, operand, depth + 1, depthOrder);
}

int Skein::directCalleeCount() const {
  // While the routine is moving its clauses may be in the middle of change, so no callees are
  // reported.
  if (_moving || _primeClauseIdx == NoClause) return 0;
  return static_cast<int>(std::ranges::count(_clauses, Clause::Type::Call, &Clause::type));
}

ISkein<> Skein::FindFirstCallee(const ID& id, bool recursive) const {
  return _primeClauseIdx == NoClause ? nullptr : FindCalleeUnder(static_cast<uint8_t>(_primeClauseIdx), id, recursive);
}

ISkein<> Skein::FindCalleeUnder(uint8_t ci, const ID& id, bool recursive) const {
  const Clause& clause = _clauses[ci];
  // A clause with a callee settles its branch here: either the callee matches, or the search goes
  // into the callee's own clauses if it is recursive.
  if (clause.callee) {
    if (clause.callee->id() == id) return clause.callee;
    return recursive ? clause.callee->FindFirstCallee(id, true) : nullptr;
  }
  for (const uint8_t operand : clause.operands()) {
    if (ISkein<> found = FindCalleeUnder(operand, id, recursive)) return found;
  }
  return nullptr;
}

std::vector<ISkein<>>& Skein::allTopLevel() {
  // The list is created on first use and returned by reference, so callers share and can change
  // the same one.
  static std::vector<ISkein<>> routines;
  return routines;
}

ISkein<> Skein::FindFirstStarted(const ID& id) {
  for (const ISkein<>& routine : allTopLevel()) {
    // Each routine is tested before its callees, and the first match in list order wins.
    if (routine->id() == id) return routine;
    if (ISkein<> found = routine->FindFirstCallee(id, true)) return found;
  }
  return nullptr;
}

ISkein<> Skein::FindFirstStarted(std::span<const ID> stack) {
  if (stack.empty()) return nullptr;
  // Taken by value because the inner loop moves this reference down the stack while the list must
  // stay as it is.
  for (ISkein<> routine : allTopLevel()) {
    if (routine->id() != stack.front()) continue;
    // Each level looks only at direct callees. For the stack A, B, C, B must be called by A and C
    // by B; if a step fails, the reference becomes null and the next top-level A is tried.
    for (size_t depth = 1; routine && depth < stack.size(); ++depth)
      routine = routine->FindFirstCallee(stack[depth], false);
    if (routine) return routine;
  }
  return nullptr;
}

Skein::CallStackTraceEntry::CallStackTraceEntry(const Skein& routine, int callDepth)
    : id(routine.id()),
      stateName(routine.GetGotoName()),
      isPaused(routine.pausedInCallStack()),
      depth(callDepth),
      state(routine.latestGoto()) {}

bool Skein::CallStackTraceEntry::Match(const Skein& routine, int callDepth) const {
  // The state is compared by number, so its name needs no test of its own.
  return id == routine.id() && depth == callDepth && state == routine.latestGoto() &&
         isPaused == routine.pausedInCallStack();
}

void Skein::CallStackTrace(std::vector<CallStackTraceEntry>& trace, int& count, int& matchCount) const {
  int depth = 0;
  for (const Skein* above = _caller.get(); above; above = above->_caller.get()) ++depth;

  // The trace is reused between calls, with count as the next position to write. An entry that
  // still matches is kept and counted, a differing one is overwritten, and the list grows only
  // past its end. Entries beyond the final count are left over from an earlier trace, so the
  // caller has to compare count with the size.
  if (count >= std::ssize(trace)) {
    trace.emplace_back(*this, depth);
  } else if (trace[count].Match(*this, depth)) {
    ++matchCount;
  } else {
    trace[count] = {*this, depth};
  }
  ++count;

  for (const Clause& clause : _clauses) {
    // Callees add themselves through the same counters, which lists them depth first right after
    // their caller.
    if (clause.callee && clause.callee->running()) clause.callee->CallStackTrace(trace, count, matchCount);
  }
}
