#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "routine/core/steps.h"
#include "routine/events/primitive.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"
#include "routine/support/descriptor.h"
#include "routine/waits/wait_builders.h"

template <class T>
class DynamicProperty;

namespace Routine {

struct CreateOptions {
  std::string_view name{};  ///< Empty for the default name, which also fills a "{0}".
  bool startNow = false;
  std::optional<int> initWaitCap{};
  std::string_view editorGroup{};
};

struct StartOptions {
  bool resetIfStarted = false;
  bool skip = false;
  bool waitUntilCompleted = true;
};

struct CallOptions {
  int total = 1;  ///< How many times the routine is run.
  bool reset = true;
  bool skip = false;
  bool requireComplete = true;  ///< The caller fails if the routine stops without completing.
};

}  // namespace Routine

/// A routine: a body that runs a step at a time on the main thread, and the waits that decide when it goes on.
/// See docs/routines.md.
class Skein : public SkeinEvent::IResponder, public SkeinEvent::IOwner {
 public:
  enum class State { Stopped, Started, Paused, Completed };

  struct Clause;
  struct ID;
  struct Inspection;
  struct CallStackTraceEntry;

  static constexpr int MaxClauses = static_cast<int>(Routine::SpecialIndex::START);
  static constexpr int MaxAdvancesPerExecution = 1001;

  // Making (defined in routine/support/declaration.h). Each answers a handle typed by the routine's signature.

  template <auto Method, class Owner>
  static auto Create(Owner* owner, const Routine::CreateOptions& options = {});
  template <auto StaticMethod>
  static auto Create(const Routine::CreateOptions& options = {});
  template <class StateObject, class Owner>
  static auto Create(Owner* owner, const Routine::CreateOptions& options = {});
  template <class StateObject>
  static auto Create(const Routine::CreateOptions& options = {});

  ~Skein() override;

  // Control. A request that reaches the routine while it executes is dropped.

  /// Runs a stopped or completed routine from its reset point, with every argument at its default, up to its first
  /// wait. Answers a wait for its completion.
  Wait Start(const Routine::StartOptions& options = {});
  /// Answers a wait that runs this routine as part of the one that yields it: pausing, skipping or stopping the caller
  /// does the same here. Outside every routine it is a plain start.
  Wait Call(const Routine::CallOptions& options = {});
  void CancelCall();
  void Stop(bool complete = false);
  void Pause();
  void Resume();
  /// Sends a running routine back to its reset point.
  void Reset();
  /// Makes the start of the current section the reset point, with the locals as they are now.
  void MarkResetPoint();
  /// Runs through every wait at once, until the routine ends or yields `Routine::StopSkipping`.
  void Skip();
  virtual void ResetArgs() {}

  template <Routine::IntOrEnum T>
  void Goto(T id) {
    TryExecute({.contexts = ExecContext::Goto, .value = static_cast<int>(id)});
  }
  template <Routine::IntOrEnum T = int>
  void Trigger(T arg = {}) {
    TryExecute({.contexts = ExecContext::Trigger, .value = static_cast<int>(arg)});
  }
  /// False, and nothing happens, while the routine executes.
  template <Routine::IntOrEnum T = int>
  bool TryTrigger(T arg = {}) {
    if (executing()) return false;
    Trigger(arg);
    return true;
  }

  // State.

  State state() const { return _state.value(); }
  SkeinValue<State>& iState() { return _state; }
  bool started() const { return state() == State::Started; }
  bool stopped() const { return state() == State::Stopped; }
  bool paused() const { return state() == State::Paused; }
  bool completed() const { return state() == State::Completed; }
  /// Started or paused.
  bool running() const { return started() || paused(); }
  bool pausedInCallStack() const;

  template <Routine::IntOrEnum T = int>
  T latestGoto() const {
    return static_cast<T>(_latestGoto ? _latestGoto->value() : 0);
  }
  /// Null for a routine without named states.
  SkeinValue<int>* iLatestGoto() { return _latestGoto.get(); }
  std::string GetGotoName() const;
  std::string GetGotoName(int id) const;
  bool IsValidGoto(int id) const;
  static bool IsValidGotoID(int id) { return GetStateIDBitIndex(id) >= 0; }
  static int GetStateIDBitIndex(int id);

  // The execution in progress.

  static Skein* current() { return _current; }
  static bool inOne() { return _current != nullptr; }
  static bool In(const ISkein<>& routine) { return routine && routine.get() == _current; }
  bool isCurrent() const { return _current == this; }
  /// A request is being handled.
  bool executing() const { return _execParams.contexts != ExecContext::None; }
  /// The body itself is running.
  bool moving() const { return _moving; }
  bool skipping() const;
  bool isBeingTriggered() const { return Because(ExecContext::Trigger); }
  int triggerArg() const { return _execParams.value; }
  std::optional<int> changingArg() const;
  double deltaTime() const;
  double accumulatedTime() const;

  // Identity.

  const std::string& name() const override { return _name; }
  void setName(std::string name) { _name = std::move(name); }
  const std::string& ToString() const { return _name; }
  Ref<Component> owner() const { return _owner.As<Component>(); }
  ISkein<> caller() const { return _caller; }
  const SkeinDynamicSupport::IServer& support() const { return *_support; }
  int argCount() const { return _support->argCount; }

  // Diagnostics (the records are in routine/core/inspection.h). The log exists only once the routine has failed.

  ID id() const;
  std::vector<ID> callStackIDs() const;
  std::string GetNameStack() const;
  Inspection Inspect() const;
  int directCalleeCount() const;
  ISkein<> FindFirstCallee(const ID& id, bool recursive) const;
  void CallStackTrace(std::vector<CallStackTraceEntry>& trace, int& count, int& matchCount) const;
  static std::vector<ISkein<>>& allTopLevel();
  static ISkein<> FindFirstStarted(const ID& id);
  static ISkein<> FindFirstStarted(std::span<const ID> stack);

  bool IsValidClause(uint8_t /*ci*/, uint8_t /*rev*/) const { return true; }
  uint8_t GetClauseFlags(uint8_t ci) const;
  std::string GetClauseDescription(uint8_t ci) const;

  template <class... Args>
  void Log(std::string_view format, const Args&... args) {
    LogGeneral(Format(format, args...));  // formatted even without a log, so that a bad format is found at once
  }
  void ClearLog();

  /// A handle on a local that the routine's declaration names (defined in routine/support/dynamic_property.h).
  template <class T>
  DynamicProperty<T> GetLocalVar(std::string_view name, bool required = true);
  Routine::Instance& iterator() { return *_iterator; }

  // Events.

  Event<State>& onPostStateChange() { return _state.onPostValueChange; }
  Event<int, int> onGoto;  ///< The previous and the latest goto.
  Event<const std::exception&, const Inspection&> onException;
  Event<const ISkein<>&, const std::exception&> onCalleeException;
  static Event<const ISkein<>&, const std::exception&, const Inspection&>& onAnyException();

  /// While false, the routine builds no waits and so runs straight through.
  bool waitEnabled = true;
  std::string editorGroup;
  std::string fileName;
  int lineNumber = 0;

  /// What `Create` hands to the constructor.
  struct Parts {
    std::unique_ptr<Routine::Instance> iterator;
    std::shared_ptr<const SkeinDynamicSupport::IServer> support;
    Ref<Object> owner;
  };
  Skein(Parts parts, const Routine::CreateOptions& options);

 protected:
  /// Whether a start or call with these options replaces the arguments.
  bool TakesArguments(const Routine::StartOptions& options) const;
  bool TakesArguments(const Routine::CallOptions& options) const;
  /// A start or call whose arguments are already in place.
  Wait Launch(const Routine::StartOptions& options);
  Wait Launch(const Routine::CallOptions& options);
  void AnnounceArgChange(int index, primitive waitID);

 private:
  friend class WaitClient;

  /// The reasons for one execution; they combine.
  struct ExecContext {
    enum : uint16_t {
      None = 0,
      Start = 1 << 0,
      Stop = 1 << 1,
      Complete = 1 << 2,
      Event = 1 << 3,
      Trigger = 1 << 4,
      CoroutineUpdate = 1 << 5,
      PostMove = 1 << 6,  ///< The wait under test was yielded in this very execution.
      Skip = 1 << 7,
      SkipClause = 1 << 8,  ///< Skip one given clause. Nothing sends it.
      FromCallee = 1 << 9,
      FromCaller = 1 << 10,
      Resume = 1 << 11,
      Reset = 1 << 12,
      Goto = 1 << 13,
      ArgChange = 1 << 14,
      AfterSkip = 1 << 15,  ///< A skip ended during this execution, which goes on.
    };
  };

  struct ExecParams {
    uint16_t contexts = ExecContext::None;
    int value = 0;  ///< The goto id, trigger argument or argument index that goes with the reason.
    primitive argValWaitID{};
  };

  enum class ClauseStatus { Ready, Started, Pending, AtTotal };
  enum class ClearMode { Plain, Revise, RetainTally };
  class ExecutionScope;
  struct ClauseFailure;
  struct History;

  static constexpr int NoClause = -1;

  bool Because(uint16_t contexts) const { return (_execParams.contexts & contexts) != 0; }
  bool OwnerIsGone() const { return _owner.wasSet() && !_owner; }

  void SetState(State state);

  void OnEvent() override;
  void OnEventCancel(SkeinEvent& event) override;
  void Own(SkeinEvent& event) override;

  // skein_execution.cpp
  void TryExecute(const ExecParams& params);
  void HandleRequest();
  void Begin(bool skip);
  void StartAsCallee();
  void Execute();
  bool Step();
  bool Advance(Routine::Yield& yielded);
  Routine::Yield ResolveWait(Routine::Yield yielded);
  bool ActOn(Routine::Yield yielded);
  bool WaitOn(uint8_t ci);
  bool UpdatePrimeClause();
  bool ReachStartPoint();
  void EndSkipping();
  bool TakeGoto(int id, bool jump = true);
  void RecordGoto(int id);
  void MoveTo(int pc);
  void ApplyResetPoint();
  /// Clears every clause, or only the prime clause for a stop or completion that was requested from outside.
  void Finish(State state, bool primeOnly = false);
  void HandleException(const std::exception& failure);

  // skein_clauses.cpp
  uint8_t GetClearClause();
  void LockInClause(uint8_t ci);
  void ClearClause(uint8_t ci, ClearMode mode, bool propagate = true);
  void ClearPrimeClause(ClearMode mode);
  void ClearAllClauses();
  ClauseStatus UpdateClause(uint8_t ci, bool& didGoto);
  ClauseStatus StartClause(uint8_t ci);
  void StopClause(uint8_t ci);
  void ResetClause(uint8_t ci);
  ClauseStatus TallyClause(uint8_t ci, bool& didGoto);
  bool ClauseShouldExecute(const Clause& clause) const;
  bool IsTrigger(std::optional<int> arg) const;
  bool IsArgChange(std::optional<int> arg, std::optional<primitive> waitID) const;
  bool ExecuteClause(uint8_t ci, bool& didGoto);
  bool SkipClause(uint8_t ci, bool& didGoto);
  bool UpdateOperands(uint8_t ci, bool& didGoto, bool inSkip = false);
  bool CalleeHasEnded(uint8_t ci) const;
  bool DriveCallee(uint8_t ci);
  bool SelectGoto(uint8_t ci);
  void PushAsCoroutine();
  void PopAsCoroutine();
  static Task StepEveryFrame(ISkein<> routine, int run);

  // inspection.cpp
  void LogGeneral(std::string text);
  void LogGoto(int id);
  void LogSkipStart();
  void LogSkipStop();
  void LogStateChange(State newState);
  void LogClauseExpansion(int prevSize, int newSize);
  void LogException(const std::exception& failure);
  ISkein<> FindCalleeUnder(uint8_t ci, const ID& id, bool recursive) const;
  void SetOperandDepth(Inspection& inspection, uint8_t ci, int depth, int& depthOrder) const;

  static inline Skein* _current = nullptr;
  /// The routines whose bodies are on the call stack, innermost last; the stack trace cannot name their frames.
  static inline std::vector<const Skein*> _runningBodies;

  ExecParams _execParams;
  bool _moving = false;
  bool _passedStartPoint = false;
  int16_t _primeClauseIdx = NoClause;  ///< The clause yielded last: the root of what the routine waits on.
  Ref<Object> _owner;
  ISkein<> _caller;

  std::shared_ptr<const SkeinDynamicSupport::IServer> _support;
  std::unique_ptr<Routine::Instance> _iterator;
  Routine::Steps _steps;     ///< The frame of the current section.
  bool _stepsStale = false;  ///< The resume point has moved, so the frame is dropped at the next step.
  int _pc = SkeinDynamicSupport::IServer::EndedPC;
  int _resetPoint = 0;

  std::vector<Clause> _clauses;
  std::function<Wait(Wait)> _waitBasis;
  int _coroutineStack = 0;  ///< Started clauses that must be polled.
  int _pollingRun = 0;      ///< Tells the task that polls now from those that did before.

  std::vector<EventRef> _ownedEvents;  ///< In creation order. Declared before the events that the routine owns.
  int _ownedEventCount = 0;
  std::string _name;
  SkeinValue<State> _state;
  std::unique_ptr<SkeinValue<int>> _latestGoto;
  std::shared_ptr<History> _log;
};

/// Waits on the state of another routine.
namespace SkeinX {
Wait Started(const ISkein<>& routine, const WaitOptions& options = {});
Wait Stopped(const ISkein<>& routine, const WaitOptions& options = {});
Wait Paused(const ISkein<>& routine, const WaitOptions& options = {});
Wait Unpaused(const ISkein<>& routine, const WaitOptions& options = {});
Wait Completed(const ISkein<>& routine, const WaitOptions& options = {});
}  // namespace SkeinX
