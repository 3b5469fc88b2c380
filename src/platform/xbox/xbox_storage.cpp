// The saves on an Xbox: one blob for each file in the user's connected storage space, and the files of the earlier
// layout, which had a space each, read and deleted but never written.

#include "engine/os/device.h"
#include "platform/xbox/xbox_manager.h"
#include "routine/routine.h"

// The routines are registered here so that the wrappers at the end can create them by method
// pointer. Shared state is small: _currentUser says whose saves they are, and _storageRef is set
// only while the main space is open. Loading, saving and deleting all need both.
ROUTINE(XboxManager::AcquireStorageReference);
ROUTINE(XboxManager::ReInitHack);
ROUTINE(XboxManager::Init).Named("XboxManager.Filer.IAgent.Init");
ROUTINE(XboxManager::TryLoad).Named("XboxManager.Filer.IAgent.TryLoad").Slots("filename").Waits(3);
ROUTINE(XboxManager::TrySave)
    .Named("XboxManager.Filer.IAgent.TrySave")
    .Slots("filename", "title", "details", "stream")
    .Unstored(1, 2)
    .Waits(3);
ROUTINE(XboxManager::TryDelete).Named("XboxManager.Filer.IAgent.TryDelete").Slots("filename").Waits(3);
ROUTINE(XboxManager::TryGetExists).Named("XboxManager.Filer.IAgent.TryGetExists").Slots("filename").Waits(0);

namespace {

using Result = SaveLoadResult;

SaveLoadResult LoadFail(SaveLoadResult reason) { return Filer::LoadFail(reason); }
SaveLoadResult SaveFail(SaveLoadResult reason) { return Filer::SaveFail(reason); }
SaveLoadResult DeleteFail(SaveLoadResult reason) { return Filer::DeleteFail(reason); }

// 10 * 1024 * 1024 bytes, so 10 MiB for one blob. An answer of BufferTooSmall is not NotFound, so
// ReadBlob does not turn to the earlier layout for it.
constexpr size_t ReadBufferSize = 10485760;
// Only the read from the main space gets this long; the other timed requests get OperationSeconds.
// A load that falls through to the earlier layout can thus take 60 + 5 + 5 = 70 seconds, and a few
// frames, before it gives up.
constexpr float FirstReadSeconds = 60.f;
constexpr float OperationSeconds = 5.f;

/// The handler of an answer: it wakes the routine that makes it, which waits for it.
XboxServices::Handler WakeThisRoutine() {
  // The routine is looked up when this is called, not when the answer comes, so call it from
  // inside the routine that is going to wait.
  return [routine = Routine::Shared<Skein>(Skein::current())](const XboxOperation&) { routine->TryTrigger(); };
}

/// Waits for the console's answer, or for the game time to run out. Answers whether it came.
Routine::Steps AwaitAnswer(XboxServices::Operation operation, float seconds, bool& answered) {
  // A request can be complete as soon as it is made. Then there is nothing to wait for, and the
  // extra frame at the end is skipped too.
  answered = operation->isComplete;
  if (answered) co_return;
  // The late answer to an earlier request that gave up wakes the routine too: only this request's own counts.
  const double givesUpAt = Time::timeAsDouble() + static_cast<double>(seconds);
  while (!answered) {
    // The time left is worked out anew on each pass, so stray wakes cannot stretch the limit. With
    // 5 seconds allowed and a stray wake after 2, the next wait lasts at most 3.
    const float left = static_cast<float>(givesUpAt - Time::timeAsDouble());
    if (left <= 0.f) co_return;
    // Kept by name so that it can be asked, after the combined wait, whether the trigger or the
    // clock ended it.
    const Wait triggered = Wait::Until().Triggered();
    co_yield triggered | Wait::For().Seconds(left);
    answered = triggered.met() && operation->isComplete;
  }
  // The answer is read a frame after it came.
  co_yield Wait::ForUpdate;
}

std::string CodeName(uint32_t code) {
  if (code == XboxOperation::BufferTooSmall) return "BufferTooSmall";
  if (code == XboxOperation::NotFound) return "NotFound";
  // Other codes are printed as eight hexadecimal digits: 5 becomes 0x00000005.
  return Format("0x{0:X8}", code);
}

}  // namespace

bool XboxManager::onCompatiblePlatform() const { return Device::platform() == RuntimePlatform::XboxOne; }

Routine::Steps XboxManager::Init(Routine::Return<bool>& success) {
  // Until the space opens again, loads, saves and deletes for a user fail with Subsystem, and
  // TryGetExists answers false.
  _storageRef.reset();
  filerInitRoutine = Skein::Create<&XboxManager::AcquireStorageReference>(this);
  co_yield filerInitRoutine->Call();
  const bool opened = filerInitRoutine->popReturnValue();
  Log::Info(opened ? "XboxManager Filer initialised." : "XboxManager Filer failed to initialise");
  success = opened;
}

Routine::Steps XboxManager::AcquireStorageReference(Routine::Return<bool>& success) {
  Log::Info("XboxManager: initialising the storage reference");
  if (!_currentUser) {
    Log::Error("Failed to create storage request");
    // Yielding the assigned result ends the routine, where a plain assignment would let it run on.
    // The code below depends on that, since it reads _currentUser->Id unchecked. The Try routines
    // leave early in the same way.
    co_yield success = false;
  }
  const XboxStorageSpace space{_currentUser->Id, CONNECTED_STORAGE_NAME};
  // The handler can run long after this call, so it holds a Ref that it can test and not a bare
  // pointer.
  const Ref<XboxManager> self = this;
  const XboxServices::Handler wake = WakeThisRoutine();
  const Operation request = console().OpenStorage(space, [self, space, wake](const XboxOperation& answer) {
    // The reference is stored before the routine is woken, so whoever waits for this routine finds
    // _storageRef set when it reports success.
    if (self && answer.success()) self->_storageRef = space;
    wake(answer);
  });
  if (!request) {
    Log::Error("Created storage request, but became null");
    co_yield success = false;
  }
  // Unlike AwaitAnswer, this wait has no time limit: initialising lasts as long as the console
  // takes to answer.
  if (!request->isComplete) {
    Log::Info("Awaiting operation completion...");
    co_yield Wait::UntilTriggered;
    co_yield Wait::ForUpdate;
  }
  Log::Info("Storage request process, returned: {0}", request->success());
  success = request->success();
}

// Does the work of Init again but returns nothing; a caller can tell the outcome only from the log
// or from whether _storageRef is set.
Routine::Steps XboxManager::ReInitHack() {
  _storageRef.reset();
  filerInitRoutine = Skein::Create<&XboxManager::AcquireStorageReference>(this);
  co_yield filerInitRoutine->Call();
  Log::Error("XboxManager Filer: Reinitialisation {0}", filerInitRoutine->popReturnValue() ? "success" : "failed");
}

/// Reads the file's blob from the main space, or else from the space of the earlier layout. `loaded` says how it went.
Routine::Steps XboxManager::ReadBlob(std::string filename, LoadResult& loaded) {
  // Subsystem is the answer unless something better is learned, so each bare co_return below, for
  // a refused request or a timeout, already reports a storage failure.
  loaded = {LoadFail(Result::Subsystem)};
  if (!_storageRef) co_return;
  Operation read = console().Read(*_storageRef, filename, ReadBufferSize, WakeThisRoutine());
  if (!read) co_return;
  bool answered = false;
  co_yield AwaitAnswer(read, FirstReadSeconds, answered);
  if (!answered) {
    Log::Error("XboxManager timed out!");
    co_return;
  }
  Log::Info("XboxManager read {0}: {1}", filename, CodeName(read->result));

  // Only a clear NotFound leads to the earlier layout. After any other failure the main space may
  // still hold a newer save, and loading the old copy in its place would hide it.
  if (read->result == XboxOperation::NotFound && _currentUser) {
    Log::Info("No save data detected - checking legacy storage");
    // In the earlier layout the file name names both the space and the blob inside it.
    const XboxStorageSpace legacy{_currentUser->Id, filename};
    const Operation open = console().OpenStorage(legacy, WakeThisRoutine());
    if (!open) co_return;
    co_yield AwaitAnswer(open, OperationSeconds, answered);
    if (!answered) {
      Log::Error("XboxManager Filer timed out!");
      co_return;
    }
    if (!open->success()) {
      // No such space means that the file was never saved in the earlier layout either. Other
      // failures to open keep Subsystem, so that a caller does not take an unreadable save for an
      // absent one.
      if (open->result == XboxOperation::NotFound) loaded = {LoadFail(Result::MissingData)};
      co_return;
    }
    // The same variable is used again, so the checks at the end judge whichever read came last.
    read = console().Read(legacy, filename, ReadBufferSize, WakeThisRoutine());
    if (!read) co_return;
    co_yield AwaitAnswer(read, OperationSeconds, answered);
    if (!answered) {
      Log::Error("XboxManager Filer timed out!");
      co_return;
    }
  }
  // A file that neither space holds is missing, which is no failure of the storage.
  if (read->result == XboxOperation::NotFound) loaded = {LoadFail(Result::MissingData)};
  // A missing file leaves here as well, with MissingData already set.
  if (!read->success()) co_return;
  loaded = {Result::Load | Result::Success, read->data};
}

Routine::Steps XboxManager::TryLoad(std::string filename, Routine::Return<LoadResult>& result) {
  // No user counts as no data, not as a broken storage.
  if (!_currentUser) co_yield result = LoadResult{LoadFail(Result::MissingData)};
  LoadResult loaded;
  co_yield ReadBlob(filename, loaded);
  result = loaded;
}

Routine::Steps XboxManager::TryGetExists(std::string filename, Routine::Return<bool>& result) {
  if (!_currentUser || !_storageRef) co_yield result = false;
  LoadResult loaded;
  // The whole blob is read just to learn whether it is there, so this costs as much as a load and
  // can wait as long. False also covers a failed or timed-out read; it does not prove that the
  // file is absent.
  co_yield ReadBlob(filename, loaded);
  result = SaveLoadResultX::IsSuccess(loaded.result);
}

// The title and details are accepted but not used. Only the main space is written; a copy in the
// earlier layout stays where it is, and ReadBlob prefers the new one because it looks in the main
// space first.
Routine::Steps XboxManager::TrySave(std::string filename, std::string, std::string, Bytes stream,
                                    Routine::Return<SaveLoadResult>& result) {
  // Without a user there is nowhere to write: the save has not happened, and the caller must hear so.
  if (!_currentUser) co_yield result = SaveFail(Result::MissingData);
  if (!_storageRef) co_yield result = SaveFail(Result::Subsystem);
  // The bytes are moved into the request, so stream must not be used after this line.
  const Operation submit = console().Submit(*_storageRef, filename, std::move(stream), WakeThisRoutine());
  if (!submit) co_yield result = SaveFail(Result::Subsystem);
  bool answered = false;
  co_yield AwaitAnswer(submit, OperationSeconds, answered);
  // Giving up does not cancel the request. The console may still finish the write, so this failure
  // means that the outcome is unknown, not that the old data is intact.
  if (!answered) {
    Log::Error("XboxManager timed out!");
    co_yield result = SaveFail(Result::Subsystem);
  }
  Log::Info("XboxManager saved {0}: {1}, storage status {2}", filename, CodeName(submit->result), submit->status);
  result = submit->success() ? Result::Save | Result::Success : SaveFail(Result::Subsystem);
}

/// The earlier layout's copy goes too, whatever becomes of it.
Routine::Steps XboxManager::DeleteLegacyBlob(std::string filename) {
  // Nothing is returned: each failure here is only logged, and TryDelete reports the main space's
  // outcome alone.
  if (!_currentUser) co_return;
  const XboxStorageSpace legacy{_currentUser->Id, filename};
  const Operation open = console().OpenStorage(legacy, WakeThisRoutine());
  if (!open) {
    Log::Info("Failed to create legacy storage reference");
    co_return;
  }
  bool answered = false;
  co_yield AwaitAnswer(open, OperationSeconds, answered);
  if (!answered) {
    Log::Info("XboxManager Filer timed out during legacy operation");
    co_return;
  }
  if (!open->success()) {
    Log::Info("XboxManager Filer failed during legacy operation: {0}", CodeName(open->result));
    co_return;
  }
  const Operation erase = console().Delete(legacy, filename, WakeThisRoutine());
  if (!erase) {
    Log::Info("XboxManager Filer failed during legacy delete");
    co_return;
  }
  // The flag is used again without a reset because AwaitAnswer sets it afresh on entry.
  co_yield AwaitAnswer(erase, OperationSeconds, answered);
  if (!answered) {
    Log::Info("XboxManager timed out during legacy delete!");
    co_return;
  }
  Log::Info("XboxManager legacy delete: {0}, storage status {1}, {2}", CodeName(erase->result), erase->status,
            filename);
}

Routine::Steps XboxManager::TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) {
  if (!_currentUser) co_yield result = DeleteFail(Result::MissingData);
  if (!_storageRef) co_yield result = DeleteFail(Result::Subsystem);
  const Operation erase = console().Delete(*_storageRef, filename, WakeThisRoutine());
  if (!erase) co_yield result = DeleteFail(Result::Subsystem);
  bool answered = false;
  co_yield AwaitAnswer(erase, OperationSeconds, answered);
  if (!answered) {
    Log::Error("XboxManager timed out!");
    co_yield result = DeleteFail(Result::Subsystem);
  }
  // This runs even if the main space answered with a failure. Were the old copy left behind, the
  // next load would find nothing in the main space, turn to the earlier layout and bring the
  // deleted save back.
  co_yield DeleteLegacyBlob(filename);
  Log::Info("XboxManager deleted {0}: {1}, storage status {2}", filename, CodeName(erase->result), erase->status);
  result = erase->success() ? Result::Delete | Result::Success : DeleteFail(Result::Subsystem);
}

// Each wrapper only creates a routine; the caller starts it. In the return types the last argument
// is the result, and those before it are what the routine is called with.
ISkeinReturn<bool> XboxManager::InitRoutine() { return Skein::Create<&XboxManager::Init>(this); }
ISkeinReturn<std::string, LoadResult> XboxManager::TryLoadRoutine() {
  return Skein::Create<&XboxManager::TryLoad>(this);
}
ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> XboxManager::TrySaveRoutine() {
  return Skein::Create<&XboxManager::TrySave>(this);
}
ISkeinReturn<std::string, SaveLoadResult> XboxManager::TryDeleteRoutine() {
  return Skein::Create<&XboxManager::TryDelete>(this);
}
ISkeinReturn<std::string, bool> XboxManager::TryGetExistsRoutine() {
  return Skein::Create<&XboxManager::TryGetExists>(this);
}
