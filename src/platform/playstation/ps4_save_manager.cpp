/*
 * Carries out save, load and delete as routines over a service that answers by events. Each
 * operation makes a MessageSlot, listens to the events that can answer it, sends its request and
 * waits in AwaitMessage for at most MessageSeconds. The kind of message received then becomes a
 * SaveLoadResult. Init must have succeeded first, since the service refuses requests until it is
 * initialised. TryGetExists is the exception: it asks directly and waits for nothing.
 */
#include "platform/playstation/ps4_save_manager.h"

#include <filesystem>

#include "engine/os/device.h"
#include "routine/routine.h"

REFLECT(PS4SaveManager, Component) {}

ROUTINE(PS4SaveManager::Init).Named("PS4SaveManager.Filer.IAgent.Init").Waits(0);
ROUTINE(PS4SaveManager::TryLoad).Named("PS4SaveManager.Filer.IAgent.TryLoad").Slots("filename").Waits(3).NoOwner();
ROUTINE(PS4SaveManager::TrySave)
    .Named("PS4SaveManager.Filer.IAgent.TrySave")
    .Slots("filename", "title", "details", "stream")
    .Waits(3)
    .NoOwner();
ROUTINE(PS4SaveManager::TryDelete).Named("PS4SaveManager.Filer.IAgent.TryDelete").Slots("filename").Waits(3).NoOwner();
ROUTINE(PS4SaveManager::TryGetExists)
    .Named("PS4SaveManager.Filer.IAgent.TryGetExists")
    .Slots("filename")
    .Waits(0)
    .NoOwner();

namespace {

using Result = SaveLoadResult;
using Message = PS4SavedGames::Message;

PS4SavedGames& service() { return PS4SavedGames::Inst(); }

/// The picture beside the game's assets that the system shows with a save.
std::string IconPath() {
  // Without the asset the bare file name is passed on, so a save is not stopped by a missing
  // picture.
  const std::string found = Content::FileOf("SaveIcon", ".png");
  return found.empty() ? "SaveIcon.png" : found;
}

PS4SavedGames::SlotParameters SlotFor(const std::string& filename) {
  const std::string slot = PS4SaveManager::SlotName(filename);
  return {.dirName = slot, .fileName = slot};
}

/// Listens to some of the service's events for as long as it lives.
class Listening {
 public:
  // The address of _owner's int serves as the subscriber's key. No other living Listening has the
  // same one, so Stop removes just these subscriptions.
  Listening(std::vector<Event<const Message&>*> events, std::function<void(const Message&)> handler)
      : _events(std::move(events)), _owner(std::make_unique<int>()) {
    for (Event<const Message&>* event : _events) event->Subscribe(_owner.get(), handler);
  }
  Listening(const Listening&) = delete;
  ~Listening() { Stop(); }
  void Stop() {
    // The exchange empties the list, so the destructor's second Stop does nothing after an
    // explicit one.
    for (Event<const Message&>* event : std::exchange(_events, {})) event->UnsubscribeAll(_owner.get());
  }

 private:
  std::vector<Event<const Message&>*> _events;
  std::unique_ptr<int> _owner;  ///< Whose subscriptions they are.
};

}  // namespace

// For example, "saves/slot_1.sav" becomes "slot1". Names that differ only in folder, extension or
// underscores share a slot, and a name of underscores alone becomes empty, which the service
// refuses.
std::string PS4SaveManager::SlotName(const std::string& filename) {
  std::string slot = std::filesystem::path(filename).stem().string();
  std::erase(slot, '_');
  return slot;
}

bool PS4SaveManager::onCompatiblePlatform() const { return Device::platform() == RuntimePlatform::PS4; }

void PS4SaveManager::OnEnable() {
  if (!onCompatiblePlatform()) setEnabled(false);
}

void PS4SaveManager::OnUpdate() { service().Update(); }

// Only when its object goes: one switched off on another platform has no service to end.
void PS4SaveManager::OnDisable() {
  if (enabled()) service().Terminate();
}

void PS4SaveManager::HandleLog(const Message& message) {
  switch (message.kind) {
    case Kind::Error: Log::Error("PS4SaveManager received error: {0}", message.text); break;
    case Kind::Warning: Log::Warning("PS4SaveManager received warning: {0}", message.text); break;
    case Kind::Log: Log::Info("PS4SaveManager received log: {0}", message.text); break;
    default: break;
  }
}

Routine::Steps PS4SaveManager::Init(Routine::Return<bool>& success) {
  success = false;
  try {
    // Subscribed before Initialize, which sends its ready message during the call itself.
    service().OnLog.Subscribe(&PS4SaveManager::HandleLog);
    service().Initialize();
    Log::Info("PS4SaveManager initialised.");
    success = true;
  } catch (const std::exception& error) {
    Log::Exception(error, this);
  }
  // Nothing here waits, but the co_return is what makes this function a coroutine.
  co_return;
}

// The handler holds a shared pointer to its slot, so the slot lives as long as the subscription
// does. This needs a slot made by make_shared, as NewMessageSlot does. The kind is stored before
// the routine is woken, because the routine reads it next.
std::function<void(const PS4SavedGames::Message&)> PS4SaveManager::MessageSlot::Handler() {
  return [self = shared_from_this()](const Message& message) {
    self->kind = message.kind;
    if (self->routine) self->routine->TryTrigger();
  };
}

Routine::Steps PS4SaveManager::AwaitMessage(std::shared_ptr<MessageSlot> slot, bool& answered) {
  // The message may have come before the wait began. Its trigger is then past, and waiting for
  // another would end in a timeout.
  answered = slot->kind != Kind::None;
  if (answered) {
    slot->routine = nullptr;
    co_return;
  }
  // Game time, which a pause holds back.
  const Wait triggered = Wait::Until().Triggered();
  // Ends at whichever comes first, the trigger or the time limit; met() then tells which of them
  // it was.
  co_yield triggered | Wait::For().Seconds(MessageSeconds);
  answered = triggered.met();
  slot->routine = nullptr;  // a late message wakes nobody
  if (answered) co_yield Wait::ForUpdate;
}

std::shared_ptr<PS4SaveManager::MessageSlot> PS4SaveManager::NewMessageSlot() {
  const auto slot = std::make_shared<MessageSlot>();
  // Must run inside the operation's own routine, as the current one is what the message will wake.
  slot->routine = Routine::Shared<Skein>(Skein::current());
  return slot;
}

Routine::Steps PS4SaveManager::TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                                       Routine::Return<SaveLoadResult>& result) {
  result = Result::None;
  const auto slot = NewMessageSlot();
  // Listening starts before the request is sent, so that no answer can be missed. Failures arrive
  // by OnSaveError, which is why both events share one handler.
  Listening listening({&service().OnGameSaved, &service().OnSaveError}, slot->Handler());
  // A coroutine may not suspend inside a catch block, so a failure is kept here and yielded after
  // the try.
  std::optional<SaveLoadResult> refused;
  try {
    PS4SavedGames::SlotParameters parameters = SlotFor(filename);
    parameters.title = title;
    parameters.detail = details;
    parameters.iconPath = IconPath();
    Log::Info("PS4SaveManager begun save of {0} bytes to {1}.", stream.size(), parameters.dirName);
    Log::Info("Full savedata details: FileName: '{0}' | DirName: '{1}' | Title: '{2}' | Details: '{3}'",
              parameters.fileName, parameters.dirName, parameters.title, parameters.detail);
    // False means that the service took no request and will send no message, so there is nothing
    // to wait for.
    if (!service().Save(std::move(stream), parameters, false)) refused = Filer::SaveFail(Result::Subsystem);
  } catch (const std::exception& error) {
    refused = Filer::SaveFail(Result::Subsystem, &error);
  }
  if (refused) co_yield result = *refused;
  bool answered = false;
  co_yield AwaitMessage(slot, answered);
  // From here on no further message can change the slot's kind while it is being read.
  listening.Stop();
  if (!answered) co_yield result = Filer::SaveFail(Result::Subsystem);
  Log::Info("PS4SaveManager received {0}", slot->kind);
  // Out of space, for instance, the service sends NoSpace through OnSaveError, and the result
  // carries InsufficientSpace. Kinds without a case of their own, such as NotMounted, count as a
  // failure of the subsystem.
  switch (slot->kind) {
    case Kind::GameSaved: result = Result::Save | Result::Success; break;
    case Kind::NoSpace: result = Filer::SaveFail(Result::InsufficientSpace); break;
    case Kind::Cancelled: result = Filer::SaveFail(Result::Cancelled); break;
    default: result = Filer::SaveFail(Result::Subsystem); break;
  }
}

Routine::Steps PS4SaveManager::TryLoad(std::string filename, Routine::Return<LoadResult>& result) {
  result = LoadResult{};
  const auto slot = NewMessageSlot();
  // A missing slot has an event of its own, apart from the load errors, so three are needed here.
  Listening listening({&service().OnGameLoaded, &service().OnLoadError, &service().OnLoadNoData}, slot->Handler());
  std::optional<SaveLoadResult> refused;
  try {
    const PS4SavedGames::SlotParameters parameters = SlotFor(filename);
    Log::Info("PS4SaveManager begun load from {0}.", parameters.dirName);
    if (!service().Load(parameters, false)) refused = Filer::LoadFail(Result::Subsystem);
  } catch (const std::exception& error) {
    refused = Filer::LoadFail(Result::Subsystem, &error);
  }
  if (refused) co_yield result = LoadResult{*refused};
  bool answered = false;
  co_yield AwaitMessage(slot, answered);
  if (!answered) {
    Log::Error("PS4SaveManager timed out!");
    co_yield result = LoadResult{Filer::LoadFail(Result::Subsystem)};
  }
  Log::Info("PS4SaveManager received {0}", slot->kind);
  Bytes loaded;
  // The message carries no data. The service holds the bytes of its last load and hands out a
  // copy.
  if (slot->kind == Kind::GameLoaded) loaded = service().GetLoadedBytes();
  listening.Stop();
  switch (slot->kind) {
    case Kind::GameLoaded: result = LoadResult{Result::Load | Result::Success, std::move(loaded)}; break;
    case Kind::Cancelled: result = LoadResult{Filer::LoadFail(Result::Cancelled)}; break;
    case Kind::LoadCorrupted: result = LoadResult{Filer::LoadFail(Result::CorruptedData)}; break;
    // Keeps a slot that was never saved apart from one that could not be read.
    case Kind::NoData: result = LoadResult{Filer::LoadFail(Result::MissingData)}; break;
    default: result = LoadResult{Filer::LoadFail(Result::Subsystem)}; break;
  }
}

Routine::Steps PS4SaveManager::TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) {
  result = Result::None;
  const auto slot = NewMessageSlot();
  // One event is enough, because the service raises OnGameDeleted for its errors as well. The kind
  // must therefore be checked below before the delete counts as done.
  Listening listening({&service().OnGameDeleted}, slot->Handler());
  std::optional<SaveLoadResult> refused;
  try {
    const PS4SavedGames::SlotParameters parameters = SlotFor(filename);
    Log::Info("PS4SaveManager begun delete of {0}.", parameters.dirName);
    if (!service().Delete(parameters, false)) refused = Filer::DeleteFail(Result::Subsystem);
  } catch (const std::exception& error) {
    refused = Filer::DeleteFail(Result::Subsystem, &error);
  }
  if (refused) co_yield result = *refused;
  bool answered = false;
  co_yield AwaitMessage(slot, answered);
  listening.Stop();
  if (!answered) co_yield result = Filer::DeleteFail(Result::Subsystem);
  Log::Info("PS4SaveManager received {0}", slot->kind);
  // Deleting a slot that does not exist also succeeds, since the service answers GameDeleted
  // either way. A cancelled delete is not told apart from other failures.
  result = slot->kind == Kind::GameDeleted ? Result::Delete | Result::Success : Filer::DeleteFail(Result::Subsystem);
}

Routine::Steps PS4SaveManager::TryGetExists(std::string filename, Routine::Return<bool>& result) {
  try {
    PS4SavedGames::SlotDetails details;
    // GetDetails returns 0 for a slot that is there and SlotNotFound otherwise. It throws when the
    // service is not initialised, and the file then counts as absent.
    result = service().GetDetails(SlotFor(filename), details) == 0;
  } catch (const std::exception&) {
    Log::Info("File {0} does not exists", filename);
    result = false;
  }
  co_return;
}

// This and the factories below make a new routine at each call and keep no handle to it.
ISkeinReturn<bool> PS4SaveManager::InitRoutine() { return Skein::Create<&PS4SaveManager::Init>(this); }
ISkeinReturn<std::string, LoadResult> PS4SaveManager::TryLoadRoutine() {
  return Skein::Create<&PS4SaveManager::TryLoad>(this);
}
ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> PS4SaveManager::TrySaveRoutine() {
  return Skein::Create<&PS4SaveManager::TrySave>(this);
}
ISkeinReturn<std::string, SaveLoadResult> PS4SaveManager::TryDeleteRoutine() {
  return Skein::Create<&PS4SaveManager::TryDelete>(this);
}
ISkeinReturn<std::string, bool> PS4SaveManager::TryGetExistsRoutine() {
  return Skein::Create<&PS4SaveManager::TryGetExists>(this);
}
