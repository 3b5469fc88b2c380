/*
 * Keeps up to ten save slots on disk, each in its own file, beside one file with a table that
 * describes them. A call prepares an Operation, Execute does its file work at once or on a worker
 * thread, and Finish decodes what was read and updates the table in memory. Threaded calls return
 * a pending result; RunDispatch later collects the operation and answers the handler. Both threads
 * share one operation under a mutex, with an event for each direction, and a busy flag refuses a
 * second one meanwhile. Retain must come first, and the last matching Release takes everything
 * down.
 */
#include "reflection/serializer/save_load.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/system/paths.h"
#include "engine/os/device.h"

using SlotSaves::SaveLoad;
using R = SaveLoadResult;

REFLECT(SlotSaves::SaveLoad::DataHeader) {
  FIELD(title);
  FIELD(subtitle);
  FIELD(details);
  FIELD(icon);
  FIELD(_iconData);
}
REFLECT(SlotSaves::SaveLoad::Metadata) {
  FIELD(exists);
  FIELD(header);
  FIELD(saveTime);
}
REFLECT(SlotSaves::SaveLoad::DispatchRunner, Component) {}

namespace SlotSaves {

// The flag stays up until someone takes it, so a signal given before the other side waits is not
// lost. Two signals before one wait count as one.
void AutoResetEvent::Set() {
  {
    const std::lock_guard lock(_mutex);
    _set = true;
  }
  _changed.notify_one();
}

// Returns once the event is set or `stop` is true, and lowers the flag in both cases. Raising
// `stop` wakes nobody by itself, so whoever raises it must call Set afterwards, as Release does.
void AutoResetEvent::Wait(const std::atomic<bool>& stop) {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [&] { return _set || stop.load(); });
  _set = false;
}

// Takes the signal without waiting for one, so the main thread can poll; one Set gives true once.
bool AutoResetEvent::TryTake() {
  const std::lock_guard lock(_mutex);
  const bool was = _set;
  _set = false;
  return was;
}

/// One operation with all it needs, prepared on the main thread, carried out on either, and finished on the main one.
struct SaveLoad::Operation {
  // A single flag that selects the branch in Execute and Finish, and is joined with the outcome
  // flags to form the result.
  R kind = R::None;
  int slot = kMetadataSlot;
  bool silent = false;
  bool log = false;
  ResultHandler handler;
  std::vector<uint8_t> slotBytes;
  // The whole table as it will stand after the operation, serialised beforehand so that the worker
  // need not read `_metadata`.
  std::vector<uint8_t> metaBytes;
  // A deletion leaves this at its default, and Finish then stores that empty entry for the slot.
  Metadata entry;
  std::ostream* outStream = nullptr;
  // Filled by Execute and decoded by Finish. It stays empty when no table has been written yet,
  // and is emptied again when the bytes went to `outStream`.
  std::vector<uint8_t> loaded;
  R result = R::None;
  bool done = false;  ///< The result is known before the operation is handed over: nothing is to be run for it.
};

namespace {

bool Has(R result, R flag) { return (result & flag) != R::None; }

std::vector<uint8_t> ReadWhole(std::ifstream& reader) {
  // The readers stay open between operations, and an end-of-file or failure mark left by an
  // earlier read would make the seek fail.
  reader.clear();
  reader.seekg(0, std::ios::end);
  const std::streamoff length = reader.tellg();
  if (length < 0) throw std::runtime_error("The file cannot be examined");
  reader.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  reader.read(reinterpret_cast<char*>(bytes.data()), length);
  if (!reader) throw std::runtime_error("The file cannot be read");
  return bytes;
}

// Makes a text fit for a single folder name: "A/B" becomes "A_B", so it cannot add a folder level.
// The cast to unsigned keeps the bytes of non-ASCII UTF-8 characters, which would be negative, and
// so below 32, where char is signed.
std::string Clean(std::string text) {
  for (char& c : text) {
    if (c == '/' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
  }
  return text;
}

// The result must fit in 63 characters, since strftime leaves the buffer undefined when it does
// not. "%d-%m %H-%M-%S" takes 14, as in "05-03 14-07-09".
std::string LocalTime(const char* format) {
  const time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

// Icons

void SaveLoad::DataHeader::EncodeIcon() {
  // Without a usable picture the old bytes are dropped as well, so a header copied from another
  // save does not keep that one's icon.
  if (!icon || icon->width() == 0 || icon->height() == 0) {
    _iconData.reset();
    return;
  }
  // The file's rows run from the top down, the picture's from the bottom up.
  std::vector<Color32> rows(icon->data(), icon->data() + size_t(icon->width()) * icon->height());
  // With a height of 3, row 0 of the file comes from row 2 of the picture, row 1 from row 1 and
  // row 2 from row 0.
  for (int y = 0; y < icon->height(); ++y) {
    std::copy_n(&icon->at(0, icon->height() - 1 - y), icon->width(), rows.data() + size_t(y) * icon->width());
  }
  std::vector<uint8_t> bytes;
  // The PNG writer may hand over its output in several pieces, so each is added at the end instead
  // of replacing what is there.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, icon->width(), icon->height(), 4, rows.data(), icon->width() * 4)) {
    throw std::runtime_error("The icon cannot be encoded");
  }
  _iconData = std::move(bytes);
}

void SaveLoad::DataHeader::DecodeIcon() {
  if (!_iconData) return;
  int width = 0, height = 0;
  // The pointer frees the pixels on every way out, also when making the bitmap throws. The final 4
  // asks for four channels whatever the file has, which is what the cast to Color32 below relies
  // on.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(_iconData->data(), static_cast<int>(_iconData->size()), &width, &height, nullptr, 4),
      stbi_image_free);
  if (!pixels) throw std::runtime_error("The icon's bytes are no picture");
  auto decoded = std::make_shared<Bitmap>(width, height);
  const auto* from = reinterpret_cast<const Color32*>(pixels.get());
  // Turns the rows back over, undoing the flip in EncodeIcon.
  for (int y = 0; y < height; ++y) std::copy_n(from + size_t(height - 1 - y) * width, width, &decoded->at(0, y));
  icon = std::move(decoded);
}

// Gives a picture to each entry that has bytes but none yet, so entries decoded earlier or just
// saved cost nothing. One bad icon throws and ends the loop; both callers then drop the whole
// table.
void SaveLoad::DecodeAllIcons() {
  if (!_metadata) return;
  for (auto entry = _metadata->rbegin(); entry != _metadata->rend(); ++entry) {
    // The bytes stay, so that writing the table again keeps every slot's icon.
    if (entry->header._iconData && !entry->header.icon) entry->header.DecodeIcon();
  }
}

// Set-up

SaveLoadResult SaveLoad::Retain(int slotQty, ResultHandler handleResultIn, bool unthreaded, Ref<Scene>, bool silent,
                                bool log, const std::string& basePath) {
  // Checked before the count goes up, so a refused call must not be matched by a Release.
  if (slotQty < 1 || slotQty > 10) throw std::out_of_range("slotQtyIn");
  // Only the first call sets anything up. Later ones just raise the count and keep the first
  // call's settings: after a Retain for 3 slots, one for 5 still leaves 3.
  if (_retentions++ > 0) return Dispatch(R::Init | R::Success, handleResultIn);
  try {
    Serializer::Retain(silent);
    // Bitmaps are kept out of the stream; an icon travels as the PNG bytes in `_iconData` instead.
    Serializer::AddExclude<Bitmap>();
    Serializer::PrecacheTypes({&TypeOf<std::vector<Metadata>>()}, {});
    _slotQty = slotQty;
    SubInit(basePath, unthreaded);
    _streamBuffer.assign(4096, 0);
    if (!silent) Log::Info("SaveLoad initialised.");
    if (fakeMetadataFailure()) {
      Release(false);
      return Dispatch(R::Init | R::Metadata | R::Failure | R::Subsystem, handleResultIn);
    }
    auto operation = std::make_shared<Operation>();
    operation->kind = R::Metadata;
    operation->silent = silent;
    operation->log = log;
    operation->handler = handleResultIn;
    if (!unthreaded) {
      _dispatcher = SceneObject::Create("SaveLoad Dispatcher");
      _dispatcher->AddComponent<DispatchRunner>();
      Scenes::KeepAcrossLoads(_dispatcher);
      // Reading the table goes to the worker like any other operation, so this returns a pending
      // result and the handler hears the outcome from RunDispatch.
      return Run(operation, false);
    }
    // Without a worker the same steps as in RunDispatch are taken here in one go: execute, finish,
    // decode the icons, answer.
    Execute(*operation);
    R result = Finish(*operation);
    if (Has(result, R::Success)) {
      try {
        DecodeAllIcons();
      } catch (const std::exception& error) {
        Log::Error("SaveLoad could not decode the icons: {0}", error.what());
        _metadata.reset();
        result = R::Init | R::Metadata | R::Failure | R::CorruptedData;
      }
    }
    return Dispatch(result, handleResultIn);
  } catch (const std::exception& error) {
    Log::Error("SaveLoad could not be set up: {0}", error.what());
    // The count may be zero already, when a handler throws after the release above; releasing
    // again would only log an error.
    if (_retentions > 0) Release(silent);
    return Dispatch(R::Init | R::Metadata | R::Failure | R::Subsystem, handleResultIn);
  }
}

void SaveLoad::SubInit(const std::string& basePath, bool unthreaded) {
  try {
    _folderPath = Paths::Make(basePath, folderName);
    std::filesystem::create_directories(_folderPath);
    _filePaths = {Paths::Make(_folderPath, "Meta")};
    // The list, the writers and the readers share one index: with 3 slots, 0 is "Meta" and 1 to 3
    // are "Slot1" to "Slot3".
    for (int s = 1; s <= _slotQty; ++s) _filePaths.push_back(Paths::Make(_folderPath, Format("Slot{0}", s)));
    for (const std::string& path : _filePaths) {
      // Append mode creates a missing file without emptying an existing one. It must come before
      // the reader, which cannot open a file that is not there.
      _fileWriters.push_back(std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app));
      if (!*_fileWriters.back()) throw std::runtime_error("Cannot open " + path);
      _fileReaders.push_back(std::make_unique<std::ifstream>(path, std::ios::binary));
      if (!*_fileReaders.back()) throw std::runtime_error("Cannot open " + path);
    }
    if (!unthreaded) {
      // Both events must exist before the thread starts, since ThreadLoop waits on the first one
      // at once. The stop flag is lowered here because an earlier Release leaves it raised.
      _signalToThread = std::make_unique<AutoResetEvent>();
      _signalToDispatchRoutine = std::make_unique<AutoResetEvent>();
      _stopping = false;
      _thread = std::thread(ThreadLoop);
      // The system keeps 15 characters of a thread's name.
      const std::string name = "SaveLoad Worker Thread";
      // Linux refuses a longer name outright, so it is cut to "SaveLoad Worker".
      pthread_setname_np(_thread.native_handle(), name.substr(0, 15).c_str());
    }
  } catch (const std::exception& error) {
    CloseFiles();
    Log::Error("SaveLoad could not open its files: {0}", error.what());
    // Retain catches this, undoes the rest of the set-up through Release and answers with a
    // failure.
    throw;
  }
}

void SaveLoad::CloseFiles() {
  for (auto& reader : _fileReaders) {
    try {
      if (reader) reader->close();
    } catch (const std::exception& error) {
      Log::Error("SaveLoad could not close a file: {0}", error.what());
    }
  }
  for (auto& writer : _fileWriters) {
    try {
      if (writer) writer->close();
    } catch (const std::exception& error) {
      Log::Error("SaveLoad could not close a file: {0}", error.what());
    }
  }
  _fileReaders.clear();
  _fileWriters.clear();
}

// Undoes one Retain; the last one stops the worker and clears all state, so that a later Retain
// starts afresh.
void SaveLoad::Release(bool silent) {
  if (_retentions == 0) {
    Log::Error("SaveLoad over-released!");
    return;
  }
  if (--_retentions > 0) return;
  // The worker finishes what it is doing before it sees the stop.
  if (_thread.joinable()) {
    // The flag goes up before the signal, so that the woken worker sees it and leaves its loop.
    // The join must come before the files and events go, because the worker uses both.
    _stopping = true;
    _signalToThread->Set();
    _thread.join();
  }
  _metadata.reset();
  CloseFiles();
  _folderPath.clear();
  _filePaths.clear();
  _signalToThread.reset();
  _signalToDispatchRoutine.reset();
  // An operation that the worker has finished but RunDispatch has not collected is dropped here
  // together with its handler, which then gets no answer.
  _threadOperation.reset();
  _handleResult = {};
  if (_dispatcher) Destroy(_dispatcher);
  _dispatcher = nullptr;
  Serializer::Release(silent);
  _slotQty = 0;
  _streamBuffer.clear();
  _busy = false;
  if (!silent) Log::Info("SaveLoad cleaned up.");
}

// Misuse is thrown to the caller and does not reach the result handler. Slots count from 0, so
// with 3 slots the valid ones are 0, 1 and 2.
void SaveLoad::ValidateUsage(int slot) {
  if (!initialised()) throw std::logic_error("SaveLoad must be initialised before use.");
  if (busy()) throw std::logic_error("SaveLoad is busy.");
  if (slot < 0 || slot >= _slotQty) throw std::out_of_range("slot");
}

// A handler passed in comes first; only without one does the handler stored by Run get the answer.
SaveLoadResult SaveLoad::Dispatch(SaveLoadResult result, const ResultHandler& handler) {
  if (handler) {
    handler(result);
  } else if (_handleResult) {
    // The stored handler is moved out before it is called, so it is answered once and may itself
    // start an operation that stores a new one.
    const ResultHandler stored = std::move(_handleResult);
    _handleResult = {};
    stored(result);
  }
  return result;
}

// Operations

std::vector<uint8_t> SaveLoad::MetadataBytes(const std::vector<Metadata>& table, bool log) {
  const Serial::Ptr<Serial::Boxed> boxed = Serial::Boxed::Of(table);
  return Serializer::SerializeToMemory(boxed.get(), 0, log);
}

SaveLoadResult SaveLoad::Save(const DataHeader& header, const Serial::Shared* dataObject, ResultHandler handleResult,
                              int slot, bool unthreaded, bool silent, bool log) {
  if (!dataObject) throw std::invalid_argument("dataObjectIn");
  ValidateUsage(slot);
  if (fakeSaveSuccess()) return Dispatch(R::Save | R::Success, handleResult);
  if (fakeSaveFailure()) return Dispatch(R::Save | R::Failure | R::Subsystem, handleResult);
  // The first byte tells Finish how to read the slot: 1 for a serialised graph, 0 for plain bytes
  // from a stream.
  std::vector<uint8_t> payload{1};
  try {
    // The graph is walked here, on the thread that owns it; only the files are written on the worker.
    const std::vector<uint8_t> graph = Serializer::SerializeToMemory(dataObject, 0, log);
    payload.insert(payload.end(), graph.begin(), graph.end());
  } catch (const std::exception& error) {
    Log::Error("SaveLoad could not save slot {0}: {1}", slot, error.what());
    // A save handed to the worker answers as one that failed there: pending now, its failure in the dispatch.
    auto failed = std::make_shared<Operation>();
    failed->kind = R::Save;
    failed->slot = slot;
    failed->silent = silent;
    failed->handler = std::move(handleResult);
    failed->result = R::Save | R::Failure | R::Subsystem;
    failed->done = true;
    return Run(failed, unthreaded);
  }
  return SaveBytes(header, std::move(payload), std::move(handleResult), slot, unthreaded, silent);
}

SaveLoadResult SaveLoad::Save(const DataHeader& header, std::istream* dataObject, ResultHandler handleResult, int slot,
                              bool unthreaded, bool silent, bool) {
  if (!dataObject) throw std::invalid_argument("dataObjectIn");
  ValidateUsage(slot);
  if (fakeSaveSuccess()) return Dispatch(R::Save | R::Success, handleResult);
  if (fakeSaveFailure()) return Dispatch(R::Save | R::Failure | R::Subsystem, handleResult);
  std::vector<uint8_t> payload{0};
  // The last read usually falls short and fails, yet its bytes count. A stream of 5000 bytes gives
  // 4096, then a failed read with 904, then one with 0 that ends the loop.
  while (dataObject->read(_streamBuffer.data(), static_cast<std::streamsize>(_streamBuffer.size())) ||
         dataObject->gcount() > 0) {
    payload.insert(payload.end(), _streamBuffer.begin(), _streamBuffer.begin() + dataObject->gcount());
  }
  return SaveBytes(header, std::move(payload), std::move(handleResult), slot, unthreaded, silent);
}

SaveLoadResult SaveLoad::SaveBytes(const DataHeader& header, std::vector<uint8_t> payload, ResultHandler handleResult,
                                   int slot, bool unthreaded, bool silent) {
  try {
    auto operation = std::make_shared<Operation>();
    operation->kind = R::Save;
    operation->slot = slot;
    operation->silent = silent;
    operation->handler = std::move(handleResult);
    operation->slotBytes = std::move(payload);
    operation->entry = {true, header, Serial::DateTime::Now()};
    // The picture must become bytes before the table is serialised below, or the table would be
    // written without the new icon.
    operation->entry.header.EncodeIcon();
    // The change is made in a copy, and `_metadata` follows only in Finish, once the slot's file
    // has been written. If no table is held, one with every slot empty is used.
    std::vector<Metadata> table = _metadata.value_or(std::vector<Metadata>(_slotQty));
    table[slot] = operation->entry;
    operation->metaBytes = MetadataBytes(table, false);
    return Run(operation, unthreaded);
  } catch (const std::exception& error) {
    _busy = false;
    Log::Error("SaveLoad could not save slot {0}: {1}", slot, error.what());
    return Dispatch(R::Save | R::Failure | R::Subsystem, handleResult);
  }
}

SaveLoadResult SaveLoad::Load(ResultHandler handleResult, int slot, std::ostream* outStream, bool unthreaded,
                              bool silent, bool log) {
  ValidateUsage(slot);
  if (fakeMissingData()) return Dispatch(R::Load | R::Failure | R::MissingData, handleResult);
  if (fakeLoadFailure()) return Dispatch(R::Load | R::Failure | R::Subsystem, handleResult);
  auto operation = std::make_shared<Operation>();
  operation->kind = R::Load;
  operation->slot = slot;
  operation->silent = silent;
  operation->log = log;
  // The stream is only borrowed, and in a threaded load the worker writes to it, so it must live,
  // and be left alone, until the answer comes.
  operation->outStream = outStream;
  operation->handler = std::move(handleResult);
  return Run(operation, unthreaded);
}

SaveLoadResult SaveLoad::Delete(ResultHandler handleResultIn, int slot, bool unthreaded, bool silent, bool log) {
  ValidateUsage(slot);
  if (fakeDeleteFailure()) return Dispatch(R::Delete | R::Failure | R::Subsystem, handleResultIn);
  try {
    auto operation = std::make_shared<Operation>();
    operation->kind = R::Delete;
    operation->slot = slot;
    operation->silent = silent;
    operation->handler = std::move(handleResultIn);
    std::vector<Metadata> table = _metadata.value_or(std::vector<Metadata>(_slotQty));
    // The table written to disk shows the slot as unused; the slot's own file is emptied, not
    // removed.
    table[slot] = {};
    operation->metaBytes = MetadataBytes(table, log);
    return Run(operation, unthreaded);
  } catch (const std::exception& error) {
    _busy = false;
    Log::Error("SaveLoad could not delete slot {0}: {1}", slot, error.what());
    return Dispatch(R::Delete | R::Failure | R::Subsystem, handleResultIn);
  }
}

// Either carries the operation through on this thread and answers before returning, or hands it to
// the worker and returns pending. Callers have checked that nothing else is under way, so the
// shared operation is free.
SaveLoadResult SaveLoad::Run(std::shared_ptr<Operation> operation, bool unthreaded) {
  if (unthreaded) {
    Execute(*operation);
    return Dispatch(Finish(*operation), operation->handler);
  }
  // There is no worker after an unthreaded Retain, so a threaded call is answered as a failure at
  // once.
  if (!_thread.joinable()) return Dispatch(operation->kind | R::Failure | R::Subsystem, operation->handler);
  _busy = true;
  // The handler and the operation must be in place before the signal, since the worker may start
  // as soon as it is given.
  _handleResult = operation->handler;
  {
    const std::lock_guard lock(_operationMutex);
    _threadOperation = operation;
  }
  _signalToThread->Set();
  return operation->kind | R::Pending;
}

// Handles one operation per signal until Release raises the stop flag. It does not call handlers;
// it only tells the main thread that a result is ready.
void SaveLoad::ThreadLoop() {
  while (true) {
    _signalToThread->Wait(_stopping);
    if (_stopping) return;
    std::shared_ptr<Operation> operation;
    {
      const std::lock_guard lock(_operationMutex);
      // A copy, not a move: RunDispatch takes the same operation from here afterwards to finish
      // it.
      operation = _threadOperation;
    }
    if (!operation) continue;
    Execute(*operation);
    _signalToDispatchRoutine->Set();
  }
}

// Answers with outcome flags only; the caller adds the kind of operation.
SaveLoadResult SaveLoad::TryStartRead(const std::string& path) {
  try {
    if (!std::filesystem::exists(path)) return R::Failure | R::MissingData;
    // An empty file counts as no data, because SubInit creates the files empty and Delete empties
    // a slot in the same way.
    return std::filesystem::file_size(path) == 0 ? R::Failure | R::MissingData : R::Success;
  } catch (const std::filesystem::filesystem_error& error) {
    return std::string_view(error.what()).starts_with("Could not find") ? R::Failure | R::MissingData
                                                                        : R::Failure | R::Subsystem;
  } catch (const std::exception& error) {
    Log::Error("SaveLoad could not examine {0}: {1}", path, error.what());
    return R::Failure | R::Subsystem;
  }
}

void SaveLoad::WriteFile(int file, const std::vector<uint8_t>& bytes) {
  // A new file takes the old one's place only once it is whole, so a failed write loses nothing.
  const std::string& path = _filePaths[file];
  const std::string fresh = path + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors that buffered data would hide until the file closes, when
    // it would be too late to keep the old file.
    out.flush();
    if (!out) throw std::runtime_error("Cannot write " + fresh);
  }
  std::filesystem::rename(fresh, path);
  // After the rename the open streams still refer to the replaced file, so both are opened anew;
  // otherwise the next load would read the old contents.
  _fileWriters[file] = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app);
  _fileReaders[file] = std::make_unique<std::ifstream>(path, std::ios::binary);
}

void SaveLoad::Execute(Operation& operation) {
  // This may run on the worker: nothing may escape, and only files are touched.
  if (operation.done) return;
  // Index 0 belongs to the table, so slot 0 is at index 1.
  const int file = operation.slot + 1;
  try {
    switch (operation.kind) {
      case R::Save: try { WriteFile(file, operation.slotBytes);
        } catch (const std::exception& error) {
          Log::Error("SaveLoad could not write {0}: {1}", _filePaths[file], error.what());
          // The result does not name the table, so Finish leaves the slot's entry in memory as it
          // was.
          operation.result = R::Save | R::Failure | R::Subsystem;
          return;
        }
        if (!operation.silent) Log::Info("SaveLoad wrote to \"{0}\".", _filePaths[file]);
        try {
          WriteFile(0, operation.metaBytes);
        } catch (const std::exception& error) {
          Log::Error("SaveLoad could not write {0}: {1}", _filePaths[0], error.what());
          // The slot's file is already new although the table's is not. Naming the table here
          // makes Finish update the entry in memory all the same.
          operation.result = R::Save | R::Metadata | R::Failure | R::Subsystem;
          return;
        }
        if (!operation.silent) Log::Info("SaveLoad wrote to \"{0}\".", _filePaths[0]);
        operation.result = R::Save | R::Metadata | R::Success;
        return;
      case R::Delete:
        try {
          // Without its folder the slot is gone already.
          if (std::filesystem::is_directory(_folderPath)) WriteFile(file, {});
        } catch (const std::exception& error) {
          Log::Error("SaveLoad could not empty {0}: {1}", _filePaths[file], error.what());
          operation.result = R::Delete | R::Failure | R::Subsystem;
          return;
        }
        if (!operation.silent) Log::Info("SaveLoad deleted \"{0}\".", _filePaths[file]);
        try {
          WriteFile(0, operation.metaBytes);
        } catch (const std::exception& error) {
          Log::Error("SaveLoad could not write {0}: {1}", _filePaths[0], error.what());
          operation.result = R::Delete | R::Metadata | R::Failure | R::Subsystem;
          return;
        }
        if (!operation.silent) Log::Info("SaveLoad wrote to \"{0}\".", _filePaths[0]);
        operation.result = R::Delete | R::Metadata | R::Success;
        return;
      case R::Load: {
        const R examined = TryStartRead(_filePaths[file]);
        if (Has(examined, R::Failure)) {
          operation.result = examined | R::Load;
          return;
        }
        try {
          operation.loaded = ReadWhole(*_fileReaders[file]);
          if (operation.outStream) {
            // The kind byte is left out of the output. TryStartRead has turned away empty files,
            // so there is at least that one byte to skip.
            operation.outStream->write(reinterpret_cast<const char*>(operation.loaded.data()) + 1,
                                       static_cast<std::streamsize>(operation.loaded.size() - 1));
            operation.outStream->flush();
            if (!*operation.outStream) throw std::runtime_error("The output stream cannot be written");
            operation.loaded.clear();
          }
          operation.result = R::Load | R::Success;
        } catch (const std::exception& error) {
          Log::Error("SaveLoad could not read {0}: {1}", _filePaths[file], error.what());
          operation.result = R::Load | R::Failure | R::CorruptedData;
        }
        return;
      }
      case R::Metadata: {
        const R examined = TryStartRead(_filePaths[0]);
        if (Has(examined, R::MissingData)) {
          // No table yet is normal on a first run. `loaded` stays empty, and Finish then makes a
          // table with every slot unused.
          operation.result = R::Metadata | R::Success;
        } else if (Has(examined, R::Failure)) {
          operation.result = R::Metadata | R::Failure | R::Subsystem;
        } else {
          // A failed read throws to the outer catch, which answers with a failure of this
          // operation's kind.
          operation.loaded = ReadWhole(*_fileReaders[0]);
          operation.result = R::Metadata | R::Success;
        }
        return;
      }
      default: return;
    }
  } catch (const std::exception& error) {
    Log::Error("SaveLoad failed: {0}", error.what());
    operation.result = operation.kind | R::Failure | R::Subsystem;
  }
}

// Does what must wait until the file work is over, on the thread that owns the table and the
// loaded graph. It may turn a successful read into a failure when the bytes cannot be decoded.
SaveLoadResult SaveLoad::Finish(Operation& operation) {
  const std::string& path = _filePaths.at(operation.slot + 1);
  switch (operation.kind) {
    case R::Save:
    case R::Delete:
      // The slot's file is as the entry says once the result names the table.
      if (Has(operation.result, R::Metadata)) {
        // Without a table in memory, one with every slot empty is made first, so that the slot can
        // be indexed.
        if (!_metadata) _metadata.emplace(_slotQty);
        (*_metadata)[operation.slot] = operation.entry;
      }
      return operation.result;
    case R::Load:
      if (operation.result != (R::Load | R::Success)) return operation.result;
      // The bytes have already gone to the stream and `loaded` is empty, so there is nothing to
      // decode and `_lastLoaded` keeps its earlier value.
      if (operation.outStream) {
        if (!operation.silent) Log::Info("SaveLoad read from \"{0}\".", path);
        return operation.result;
      }
      try {
        const uint8_t kind = operation.loaded.at(0);
        if (kind == 1) {
          _lastLoaded = Serializer::DeserialiseFromMemory(operation.loaded, 1, 0, operation.log);
        } else if (kind == 0) {
          auto bytes = std::vector<uint8_t>(operation.loaded.begin() + 1, operation.loaded.end());
          auto box = Serial::Boxed::Of(bytes);
          // Plain bytes are boxed so that they come back as a graph too; the box is both its root
          // and its only object.
          _lastLoaded = Serial::Graph<Serial::Shared>(Serial::Ptr<Serial::Shared>(box.shared()), {box.shared()});
        } else {
          throw SerializerError(Format("Unknown kind {0} of slot data", kind));
        }
      } catch (const std::exception& error) {
        Log::Error("SaveLoad could not read {0}: {1}", path, error.what());
        return R::Load | R::Failure | R::CorruptedData;
      }
      if (!operation.silent) Log::Info("SaveLoad read from \"{0}\".", path);
      return operation.result;
    case R::Metadata:
      if (Has(operation.result, R::Failure)) return operation.result;
      try {
        std::vector<Metadata> table(_slotQty);
        if (!operation.loaded.empty()) {
          // The table is written without a kind byte, hence 0 here where slot data passes 1.
          const auto graph = Serializer::DeserialiseFromMemory<Serial::Boxed>(operation.loaded, 0, 0, operation.log);
          if (!graph) throw SerializerError("The table is missing");
          table = graph->As<std::vector<Metadata>>();
          // A file from a manager with another number of slots still answers for every slot.
          table.resize(_slotQty);
          if (!operation.silent) Log::Info("SaveLoad read from \"{0}\".", path);
        }
        // Assigned last, so a table that fails to decode does not replace anything.
        _metadata = std::move(table);
      } catch (const std::exception& error) {
        Log::Error("SaveLoad could not read {0}: {1}", path, error.what());
        return R::Metadata | R::Failure | R::Subsystem;
      }
      return operation.result;
    default: return operation.result;
  }
}

// Must be called repeatedly on the main thread while an operation is pending; it returns at once
// when the worker has nothing to hand back.
void SaveLoad::RunDispatch() {
  if (!_signalToDispatchRoutine || !_signalToDispatchRoutine->TryTake()) return;
  Log::AnnounceQueued();  // what the worker logged about the operation is heard before its answer
  std::shared_ptr<Operation> operation;
  {
    const std::lock_guard lock(_operationMutex);
    operation = std::move(_threadOperation);
  }
  // Lowered before the handler is called, so that the handler can start the next operation without
  // ValidateUsage refusing it.
  _busy = false;
  if (!operation) return;
  R result = Finish(*operation);
  // A failed save or deletion can still have changed the table in memory, so a result that names
  // the table is enough to look for undecoded icons.
  if (Has(result, R::Success) || Has(result, R::Metadata)) {
    try {
      DecodeAllIcons();
    } catch (const std::exception& error) {
      Log::Error("SaveLoad could not decode the icons: {0}", error.what());
      _metadata.reset();
      result = R::Metadata | R::Failure | R::CorruptedData;
    }
  }
  // The empty handler makes Dispatch use the one that Run stored.
  Dispatch(result, {});
}

// Queries

bool SaveLoad::GetMetadata(Metadata& metadata, int slot) {
  ValidateUsage(slot);
  // An unused slot, or no table at all, gives false and leaves `metadata` untouched.
  if (!_metadata || !(*_metadata)[slot].exists) return false;
  metadata = (*_metadata)[slot];
  return true;
}

bool SaveLoad::DataSavedInSlot(int slot) {
  // Unlike GetMetadata, misuse is logged and answered with false here, so asking while an
  // operation is pending does not throw.
  try {
    ValidateUsage(slot);
  } catch (const std::exception& error) {
    Log::Error("{0}", error.what());
    return false;
  }
  return _metadata && (*_metadata)[slot].exists;
}

// Changes only the table in memory. The files keep their contents until the next save or deletion
// writes a table based on this one.
void SaveLoad::ResetMetadata() {
  ValidateUsage(0);
  _metadata = std::vector<Metadata>(_slotQty);
}

// One set of helpers for the whole program, made on first use. The program has to fill in both
// functions before BackupFiles can work.
SaveLoad::FtpHelpers& SaveLoad::ftp() {
  static FtpHelpers helpers;
  return helpers;
}

void SaveLoad::BackupFiles() {
  // This also refuses while an operation is pending, so the worker is not replacing files during
  // the copy. The copying itself runs on the calling thread, and an exception from a helper ends
  // it midway.
  ValidateUsage(0);
  Log::Info("Backing up SaveLoad files...");
  if (ftpBaseFolder.empty()) throw std::logic_error("No FTP folder is set for backups");
  if (!ftp().makeFolder || !ftp().copyFile) throw std::logic_error("This program has no FTP helpers for backups");
  Log::Info("Creating {0}...", ftpBaseFolder);
  ftp().makeFolder(ftpBaseFolder);
  // The time and the device keep backups apart, for example "base/05-03 14-07-09 (Name) (Model)".
  // The parent folder is made first, since this one lies inside it.
  const std::string folder = Format("{0}/{1} ({2}) ({3})", ftpBaseFolder, LocalTime("%d-%m %H-%M-%S"),
                                    Clean(Device::Name()), Clean(Device::Model()));
  Log::Info("Creating {0}...", folder);
  ftp().makeFolder(folder);
  // Goes through the table's file as well as every slot's; a missing file is logged and does not
  // stop the rest.
  for (const std::string& path : _filePaths) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (std::filesystem::exists(path)) {
      const std::string target = Paths::Make(folder, name);
      Log::Info("Backing up \"{0}\" to \"{1}\"!", name, target);
      ftp().copyFile(path, target);
    } else {
      Log::Info("File \"{0}\" does not exist to backup!", name);
    }
  }
  Log::Info("SaveLoad files backup complete!");
}

}  // namespace SlotSaves
