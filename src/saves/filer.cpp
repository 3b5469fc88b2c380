/*
 * Passes save operations to one storage agent, chosen by Init, and lets loads, saves and deletions
 * use it one at a time. Init picks and prepares the agent, starts the queue and only then
 * publishes the four handles that callers use. A load, save or deletion takes a numbered turn,
 * waits for it, awaits the agent's own routine and then lets the next one in. Checks for existence
 * and setting a file aside go past the queue. All of this shares the single State object.
 */
#include "saves/filer.h"

#include <set>

#include "routine/events/skein_value.h"

#include "engine/os/files.h"
#include "flow/loading/loader.h"
#include "saves/filer_agents.h"
#include "saves/protected_files.h"
#include "saves/save_call.h"

using Routine::Return;
using Routine::Steps;
using Result = SaveLoadResult;

struct Filer::State {
  // Needs ChooseAgent to have run: before that both pointers are empty and there is nothing to
  // refer to.
  static IAgent& agent() { return state().ownAgent ? *state().ownAgent : *state().platformAgent; }

  // The agent is one or the other.
  Ref<IAgent> platformAgent;
  std::unique_ptr<IAgent> ownAgent;

  // These four are set and cleared together, because isInitialised looks at TryLoad alone.
  ISkeinReturn<std::string, LoadResult> TryLoad;
  ISkeinReturn<std::string, std::string, std::string, Bytes, Result> TrySave;
  ISkeinReturn<std::string, Result> TryDelete;
  ISkeinReturn<std::string, bool> TryGetExists;

  // The agent's own routines, made once for each set of the handles above, on their first use.
  ISkeinReturn<std::string, LoadResult> agentLoad;
  ISkeinReturn<std::string, std::string, std::string, Bytes, Result> agentSave;
  ISkeinReturn<std::string, Result> agentDelete;
  ISkeinReturn<std::string, bool> agentGetExists;

  /// The turn now allowed to use the agent, and the next one to hand out. Both go back to 0 when nobody waits.
  std::unique_ptr<SkeinValue<uint64_t>> nextTurn;
  uint64_t nextOpenTurn = 0;
  /// Turns whose operations ended before their turn came; the queue passes over them.
  std::set<uint64_t> abandonedTurns;
};

/// A place in the queue for the agent. It lives in its operation's frame, so it is given up however that ends: an
/// operation that failed or was stopped holds up none of those after it.
class Filer::Turn {
 public:
  // The number is taken on construction, so operations are served in the order in which their
  // bodies reach this point.
  Turn() : _number(state().nextOpenTurn++) {}
  Turn(const Turn&) = delete;
  ~Turn() { Release(); }

  // The condition refers to this object, so the turn must stay alive and in place for as long as
  // the wait lasts.
  Wait UntilItHasCome() const {
    const auto hasCome = [this] { return NextTurn() == _number; };
    return hasCome() ? Wait::PreMet : Wait::Until().True(hasCome);
  }

  // Moves the queue on, once however often it is called. Say turns 0, 1 and 2 are out and 1 is
  // stopped early: it is noted as abandoned. When 0 is released, next becomes 1, is found in the
  // set and steps on to 2, which may then start. When 2 is released, next is 3, the same as
  // nextOpenTurn, so both counters return to 0.
  void Release() {
    if (std::exchange(_released, true)) return;
    State& filer = state();
    // Another operation still holds the agent. Moving the queue here would let a second one in
    // beside it.
    if (NextTurn() != _number) {
      filer.abandonedTurns.insert(_number);
      return;
    }
    uint64_t next = _number + 1;
    while (filer.abandonedTurns.erase(next) != 0) ++next;
    // Every number handed out is finished, and the loop has used up the abandoned ones, so none is
    // left over to swallow a new turn with the same number.
    if (next == filer.nextOpenTurn) {
      filer.nextOpenTurn = 0;
      next = 0;
    }
    if (filer.nextTurn) filer.nextTurn->setValue(next);
  }

 private:
  static uint64_t NextTurn() { return state().nextTurn ? state().nextTurn->value() : 0; }

  const uint64_t _number;
  bool _released = false;
};

namespace {

template <class Handle, class Make>
const Handle& Made(Handle& handle, Make make) {
  if (!handle) handle = make();
  return handle;
}

// Joins the flags into one answer: a load that fails for Subsystem gives Load, Failure and
// Subsystem together.
Result Failed(Result operation, Result reason, const std::exception* error) {
  if (error) Log::Error("{0}", *error);
  return operation | Result::Failure | reason;
}

}  // namespace

// Never destroyed, since routines that are still waiting at exit refer to it.
Filer::State& Filer::state() {
  static State& state = *new State;
  return state;
}

ISkeinReturn<bool> Filer::Init() { return Skein::Create<&Filer::Init_>(); }

bool Filer::isInitialised() { return bool(state().TryLoad); }

// Clears only the public handles. The agent and the queue stay until the next Init replaces them.
void Filer::FlushFiler() {
  state().TryLoad = {};
  state().TrySave = {};
  state().TryDelete = {};
  state().TryGetExists = {};
}

const ISkeinReturn<std::string, LoadResult>& Filer::TryLoad() { return state().TryLoad; }
const ISkeinReturn<std::string, std::string, std::string, Bytes, Result>& Filer::TrySave() { return state().TrySave; }
const ISkeinReturn<std::string, Result>& Filer::TryDelete() { return state().TryDelete; }
const ISkeinReturn<std::string, bool>& Filer::TryGetExists() { return state().TryGetExists; }

// The first compatible agent on the Engagement object wins. Otherwise the file agent is used, or
// the dummy agent where saving is blocked or the file agent does not suit the platform.
void Filer::ChooseAgent() {
  state().platformAgent = nullptr;
  state().ownAgent = nullptr;
  const bool isBlocked = Loader::InstExists() && Loader::Inst()->blockSaving();
  if (const Ref<SceneObject> engagement = isBlocked ? nullptr : Scenes::FindObject("Engagement", true)) {
    for (const Ref<IAgent>& candidate : engagement->GetComponents<IAgent>()) {
      if (!candidate->onCompatiblePlatform()) continue;
      state().platformAgent = candidate;
      return;
    }
  }
  state().ownAgent = std::make_unique<FileAgent>();
  if (isBlocked || !state().ownAgent->onCompatiblePlatform()) state().ownAgent = std::make_unique<DummyAgent>();
}

ROUTINE(Filer::Init_).Slots("success");
Steps Filer::Init_(Return<bool>& success) {
  if (isInitialised()) {
    Log::Warning(
        "Ignored Filer Init call - Filer is already initialised (If you'd like to force a re-initialisation, call "
        "'FlushFiler()' before calling this method.");
    success = true;
    co_return;
  }
  success = false;
  ChooseAgent();
  if (const ISkeinReturn<bool> init = State::agent().InitRoutine()) {
    co_yield SaveCall::Await(success.value, init);
  } else {
    // Set beforehand, so that an agent with nothing to wait for succeeds unless it says otherwise.
    // One that returns steps starts from false again and has to report success itself.
    success = true;
    if (Steps preparation = State::agent().Init(success)) {
      success = false;
      co_yield std::move(preparation);
    }
  }
  // The handles are still empty here, so isInitialised stays false and Init can be tried again.
  if (!success.value) co_return;

  state().nextTurn = std::make_unique<SkeinValue<uint64_t>>(0, "Filer Next Turn");
  // These routines belong to the agent chosen before. Made would go on using them if they were not
  // cleared.
  state().agentLoad = {};
  state().agentSave = {};
  state().agentDelete = {};
  state().agentGetExists = {};
  state().TryLoad = Skein::Create<&Filer::TryLoad_>();
  state().TrySave = Skein::Create<&Filer::TrySave_>();
  state().TryDelete = Skein::Create<&Filer::TryDelete_>();
  state().TryGetExists = Skein::Create<&Filer::TryGetExists_>();
}

ROUTINE(Filer::TryLoad_).Waits(1).Slots("filename");
Steps Filer::TryLoad_(std::string filename, Return<LoadResult>& result) {
  Turn turn;
  co_yield turn.UntilItHasCome();
  // Leaving early needs no Release, as the turn's destructor gives up the place.
  if (fakeLoadFailure) {
    Log::Warning("Filer set to fake load failure.");
    result = LoadResult{LoadFail(Result::Subsystem)};
    co_return;
  }
  co_yield SaveCall::Await(result.value, Made(state().agentLoad, [] { return State::agent().TryLoadRoutine(); }),
                           filename);
  turn.Release();
}

ROUTINE(Filer::TrySave_).Waits(1).Slots("filename", "title", "details", "stream");
Steps Filer::TrySave_(std::string filename, std::string title, std::string details, Bytes stream,
                      Return<Result>& result) {
  Turn turn;
  co_yield turn.UntilItHasCome();
  if (fakeSaveFailure) {
    Log::Warning("Filer set to fake save failure.");
    result = SaveFail(Result::Subsystem);
    co_return;
  }
  co_yield SaveCall::Await(result.value, Made(state().agentSave, [] { return State::agent().TrySaveRoutine(); }),
                           filename, title, details, stream);
  // The comparison is exact: a result with any further flag is not announced. Listeners are called
  // while this operation still holds its turn, before the next one may use the agent.
  if (result.value == (Result::Save | Result::Success)) OnFileSaved(filename, stream);
  turn.Release();
}

ROUTINE(Filer::TryDelete_).Waits(1).Slots("filename");
Steps Filer::TryDelete_(std::string filename, Return<Result>& result) {
  Turn turn;
  co_yield turn.UntilItHasCome();
  co_yield SaveCall::Await(result.value, Made(state().agentDelete, [] { return State::agent().TryDeleteRoutine(); }),
                           filename);
  if (result.value == (Result::Delete | Result::Success)) {
    // Done before the announcement, so listeners find the name already released.
    ProtectedFiles::Release(filename);
    OnFileDeleted(filename);
  }
  turn.Release();
}

ROUTINE(Filer::TryGetExists_).Waits(1).Slots("filename");
// Takes no turn, so it may run beside a save or deletion, and one still in the queue can make its
// answer out of date.
Steps Filer::TryGetExists_(std::string filename, Return<bool>& result) {
  co_yield SaveCall::Await(result.value,
                           Made(state().agentGetExists, [] { return State::agent().TryGetExistsRoutine(); }), filename);
}

bool Filer::TrySetAside(const std::string& filename) {
  // The order matters, since agent() may be called only after an agent has been chosen. The move
  // happens at once, without waiting for queued operations.
  if (!isInitialised() || !State::agent().TrySetAside(filename)) return false;
  ProtectedFiles::Release(filename);
  return true;
}

std::filesystem::path Filer::folder() { return Files::Home() / "Release"; }
std::filesystem::path Filer::editorFolder() { return Files::Home() / "Editor"; }

// Files of the same name are overwritten, and others already in the target remain. A failure
// throws, unlike the queued operations, which answer with flags.
void Filer::CopyAll(const std::filesystem::path& source, const std::filesystem::path& target) {
  using std::filesystem::copy_options;
  std::filesystem::create_directories(target);
  std::filesystem::copy(source, target, copy_options::recursive | copy_options::overwrite_existing);
}

Result Filer::LoadFail(Result reason, const std::exception* error) { return Failed(Result::Load, reason, error); }

Result Filer::SaveFail(Result reason, const std::exception* error) { return Failed(Result::Save, reason, error); }

Result Filer::DeleteFail(Result reason, const std::exception* error) { return Failed(Result::Delete, reason, error); }
