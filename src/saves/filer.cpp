#include "saves/filer.h"

#include "engine/os/files.h"
#include "flow/loading/loader.h"
#include "saves/filer_agents.h"
#include "saves/protected_files.h"
#include "saves/save_call.h"

using Routine::Return;
using Routine::Steps;
using Result = SaveLoadResult;

struct Filer::State {
  static IAgent& agent() { return state().ownAgent ? *state().ownAgent : *state().platformAgent; }

  // The agent is one or the other.
  Ref<IAgent> platformAgent;
  std::unique_ptr<IAgent> ownAgent;

  ISkeinReturn<std::string, LoadResult> TryLoad;
  ISkeinReturn<std::string, std::string, std::string, Bytes, Result> TrySave;
  ISkeinReturn<std::string, Result> TryDelete;
  ISkeinReturn<std::string, bool> TryGetExists;

  std::vector<const Turn*> turns;  ///< The first may use the agent.
};

/// A place in the queue for the agent. It lives in its operation's frame, so it is given up however that ends.
class Filer::Turn {
 public:
  Turn() { state().turns.push_back(this); }
  Turn(const Turn&) = delete;
  ~Turn() { std::erase(state().turns, this); }

  Wait UntilItHasCome() const {
    const auto hasCome = [this] { return state().turns.front() == this; };
    return hasCome() ? Wait::PreMet : Wait::Until().True(hasCome);
  }
};

namespace {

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
    success = true;
    if (Steps preparation = State::agent().Init(success)) {
      success = false;
      co_yield std::move(preparation);
    }
  }
  if (!success.value) co_return;

  state().TryLoad = Skein::Create<&Filer::TryLoad_>();
  state().TrySave = Skein::Create<&Filer::TrySave_>();
  state().TryDelete = Skein::Create<&Filer::TryDelete_>();
  state().TryGetExists = Skein::Create<&Filer::TryGetExists_>();
}

ROUTINE(Filer::TryLoad_).Waits(1).Slots("filename");
Steps Filer::TryLoad_(std::string filename, Return<LoadResult>& result) {
  const Turn turn;
  co_yield turn.UntilItHasCome();
  if (fakeLoadFailure) {
    Log::Warning("Filer set to fake load failure.");
    result = LoadResult{LoadFail(Result::Subsystem)};
    co_return;
  }
  co_yield SaveCall::Await(result.value, State::agent().TryLoadRoutine(), filename);
}

ROUTINE(Filer::TrySave_).Waits(1).Slots("filename", "title", "details", "stream");
Steps Filer::TrySave_(std::string filename, std::string title, std::string details, Bytes stream,
                      Return<Result>& result) {
  const Turn turn;
  co_yield turn.UntilItHasCome();
  if (fakeSaveFailure) {
    Log::Warning("Filer set to fake save failure.");
    result = SaveFail(Result::Subsystem);
    co_return;
  }
  co_yield SaveCall::Await(result.value, State::agent().TrySaveRoutine(), filename, title, details, stream);
  if (result.value == (Result::Save | Result::Success)) OnFileSaved(filename, stream);
}

ROUTINE(Filer::TryDelete_).Waits(1).Slots("filename");
Steps Filer::TryDelete_(std::string filename, Return<Result>& result) {
  const Turn turn;
  co_yield turn.UntilItHasCome();
  co_yield SaveCall::Await(result.value, State::agent().TryDeleteRoutine(), filename);
  if (result.value != (Result::Delete | Result::Success)) co_return;
  ProtectedFiles::Release(filename);
  OnFileDeleted(filename);
}

ROUTINE(Filer::TryGetExists_).Waits(1).Slots("filename");
Steps Filer::TryGetExists_(std::string filename, Return<bool>& result) {
  co_yield SaveCall::Await(result.value, State::agent().TryGetExistsRoutine(), filename);
}

bool Filer::TrySetAside(const std::string& filename) {
  if (!isInitialised() || !State::agent().TrySetAside(filename)) return false;
  ProtectedFiles::Release(filename);
  return true;
}

std::filesystem::path Filer::folder() { return Files::Home() / "Release"; }

void Filer::CopyAll(const std::filesystem::path& source, const std::filesystem::path& target) {
  using std::filesystem::copy_options;
  std::filesystem::create_directories(target);
  std::filesystem::copy(source, target, copy_options::recursive | copy_options::overwrite_existing);
}

Result Filer::LoadFail(Result reason, const std::exception* error) { return Failed(Result::Load, reason, error); }

Result Filer::SaveFail(Result reason, const std::exception* error) { return Failed(Result::Save, reason, error); }

Result Filer::DeleteFail(Result reason, const std::exception* error) { return Failed(Result::Delete, reason, error); }
