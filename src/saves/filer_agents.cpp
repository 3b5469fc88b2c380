/*
 * Implements two interchangeable stores for save files: one works on a folder of the file system,
 * the other keeps nothing and answers as if no file existed. Each storage coroutine writes its
 * answer through the result reference and ends without a wait. FileAgent takes its folder from
 * Init, which therefore has to run before the first load, save, delete or rename. Inside its
 * methods an exception becomes a failure result, a false or a log entry, so callers judge by the
 * answer.
 */
#include "saves/filer_agents.h"

#include "engine/os/device.h"
#include "engine/os/files.h"
#include "routine/routine.h"

namespace fs = std::filesystem;
using Routine::Return;
using Routine::Steps;
using Result = SaveLoadResult;

// The rows are named as the storage agents of the other platforms are.
ROUTINE(Filer::FileAgent::TryLoad).Named("DotNetAgent.Filer.IAgent.TryLoad").Waits(0).Slots("filename");
ROUTINE(Filer::FileAgent::TrySave)
    .Named("DotNetAgent.Filer.IAgent.TrySave")
    .Waits(0)
    .Slots("filename", "title", "details", "stream");
ROUTINE(Filer::FileAgent::TryDelete).Named("DotNetAgent.Filer.IAgent.TryDelete").Waits(0).Slots("filename");
ROUTINE(Filer::FileAgent::TryGetExists).Named("DotNetAgent.Filer.IAgent.TryGetExists").Waits(0).Slots("filename");
ROUTINE(Filer::DummyAgent::TryLoad).Named("DummyAgent.Filer.IAgent.TryLoad").Waits(0).NoOwner().Slots("filename");
ROUTINE(Filer::DummyAgent::TrySave)
    .Named("DummyAgent.Filer.IAgent.TrySave")
    .Waits(0)
    .NoOwner()
    .Slots("filename", "title", "details", "stream");
ROUTINE(Filer::DummyAgent::TryDelete).Named("DummyAgent.Filer.IAgent.TryDelete").Waits(0).NoOwner().Slots("filename");
ROUTINE(Filer::DummyAgent::TryGetExists)
    .Named("DummyAgent.Filer.IAgent.TryGetExists")
    .Waits(0)
    .NoOwner()
    .Slots("filename");

// Away from consoles the answer is an immediate yes. On a console a small file is written and
// removed again; fs::remove answers false when nothing was there, so true means that both steps
// worked.
bool Filer::FileAgent::onCompatiblePlatform() const {
  if (!Device::IsConsole()) return true;
  try {
    const fs::path probe = Files::Home() / "test";
    Files::Replace(probe, "1");
    return fs::remove(probe);
  } catch (const std::exception&) {
    return false;
  }
}

// Without a co_ keyword this is a plain function, so the folder is set during the call itself and
// the returned steps are empty.
Steps Filer::FileAgent::Init(Return<bool>&) {
  folder = Filer::folder();
  return {};
}

// Each save file's path is built here before the disk is touched. The check throws, so call this
// inside a try block, as the methods below do.
fs::path Filer::FileAgent::PathOf(const std::string& filename) const {
  if (!Files::IsPlainName(filename)) throw std::invalid_argument(Format("'{0}' is no name for a save file", filename));
  return folder / filename;
}

Steps Filer::FileAgent::TryLoad(std::string filename, Return<LoadResult>& result) {
  try {
    const fs::path file = PathOf(filename);
    // An absent file gives MissingData and not Subsystem, so a caller can tell a first launch from
    // a disk error.
    result = fs::exists(file) ? LoadResult{Result::Load | Result::Success, Files::Read(file)}
                              : LoadResult{LoadFail(Result::MissingData)};
  } catch (const std::exception& error) {
    result = LoadResult{LoadFail(Result::Subsystem, &error)};
  }
  co_return;
}

Steps Filer::FileAgent::TrySave(std::string filename, std::string, std::string, Bytes stream, Return<Result>& result) {
  try {
    Files::Replace(PathOf(filename), stream);
    result = Result::Save | Result::Success;
  } catch (const std::exception& error) {
    result = SaveFail(Result::Subsystem, &error);
  }
  co_return;
}

Steps Filer::FileAgent::TryDelete(std::string filename, Return<Result>& result) {
  try {
    // fs::remove does not throw when the file is absent, so deleting a save that does not exist
    // counts as a success.
    fs::remove(PathOf(filename));
    result = Result::Delete | Result::Success;
  } catch (const std::exception& error) {
    result = DeleteFail(Result::Subsystem, &error);
  }
  co_return;
}

Steps Filer::FileAgent::TryGetExists(std::string filename, Return<bool>& result) {
  // Set first, so that a bad name or a disk error, which is only logged, still answers false.
  result = false;
  try {
    result = fs::exists(PathOf(filename));
  } catch (const std::exception& error) {
    Log::Error("{0}", error);
  }
  co_return;
}

bool Filer::FileAgent::TrySetAside(const std::string& filename) {
  try {
    const fs::path file = PathOf(filename);
    if (!fs::exists(file)) return true;
    fs::path aside = PathOf(filename + ".bad");
    // fs::rename may replace an existing target, so a free name is sought first. With 'slot.bad'
    // and 'slot.2.bad' taken, the file 'slot' becomes 'slot.3.bad'.
    for (int number = 2; fs::exists(aside); ++number) aside = PathOf(Format("{0}.{1}.bad", filename, number));
    fs::rename(file, aside);
    Log::Warning("The save file '{0}' was set aside as '{1}'", filename, aside);
    return true;
  } catch (const std::exception& error) {
    Log::Error("{0}", error);
    return false;
  }
}

ISkeinReturn<std::string, LoadResult> Filer::FileAgent::TryLoadRoutine() {
  return Skein::Create<&FileAgent::TryLoad>(this);
}
ISkeinReturn<std::string, std::string, std::string, Bytes, Result> Filer::FileAgent::TrySaveRoutine() {
  return Skein::Create<&FileAgent::TrySave>(this);
}
ISkeinReturn<std::string, Result> Filer::FileAgent::TryDeleteRoutine() {
  return Skein::Create<&FileAgent::TryDelete>(this);
}
ISkeinReturn<std::string, bool> Filer::FileAgent::TryGetExistsRoutine() {
  return Skein::Create<&FileAgent::TryGetExists>(this);
}

Steps Filer::DummyAgent::Init(Return<bool>&) { return {}; }

// The same answer as FileAgent gives for an absent file, in line with TryGetExists below.
Steps Filer::DummyAgent::TryLoad(std::string, Return<LoadResult>& result) {
  result = LoadResult{LoadFail(Result::MissingData)};
  co_return;
}

Steps Filer::DummyAgent::TrySave(std::string, std::string, std::string, Bytes, Return<Result>& result) {
  result = Result::Save | Result::Success;
  co_return;
}

Steps Filer::DummyAgent::TryDelete(std::string, Return<Result>& result) {
  result = Result::Delete | Result::Success;
  co_return;
}

Steps Filer::DummyAgent::TryGetExists(std::string, Return<bool>& result) {
  result = false;
  co_return;
}

ISkeinReturn<std::string, LoadResult> Filer::DummyAgent::TryLoadRoutine() {
  return Skein::Create<&DummyAgent::TryLoad>(this);
}
ISkeinReturn<std::string, std::string, std::string, Bytes, Result> Filer::DummyAgent::TrySaveRoutine() {
  return Skein::Create<&DummyAgent::TrySave>(this);
}
ISkeinReturn<std::string, Result> Filer::DummyAgent::TryDeleteRoutine() {
  return Skein::Create<&DummyAgent::TryDelete>(this);
}
ISkeinReturn<std::string, bool> Filer::DummyAgent::TryGetExistsRoutine() {
  return Skein::Create<&DummyAgent::TryGetExists>(this);
}
