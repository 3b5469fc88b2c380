#pragma once

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/render/bitmap.h"
#include "reflection/serializer/save_load_result.h"
#include "reflection/serializer/serializer.h"

/// Numbered save slots of object graphs or raw bytes, in one folder, with a header per slot; nothing in play uses it.
namespace SlotSaves {

/// A signal that wakes one waiter and then resets itself.
class AutoResetEvent {
 public:
  void Set();
  /// Waits until set, or until `stop` holds.
  void Wait(const std::atomic<bool>& stop);
  /// Takes the signal when it is set, without waiting.
  bool TryTake();

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _set = false;
};

class SaveLoad {
 public:
  static constexpr int kMetadataSlot = -1;
  static constexpr const char* folderName = "Save Data";

  struct DataHeader {
    DataHeader() = default;
    DataHeader(std::string title, std::string subtitle, std::string details, std::shared_ptr<Bitmap> icon)
        : title(std::move(title)), subtitle(std::move(subtitle)), details(std::move(details)), icon(std::move(icon)) {}

    std::string title;
    std::string subtitle;
    std::string details;
    std::shared_ptr<Bitmap> icon;
    /// The icon as PNG bytes.
    std::optional<std::vector<uint8_t>> _iconData;

    const std::optional<std::vector<uint8_t>>& iconData() const { return _iconData; }
    /// PNG bytes of the icon, none without one.
    void EncodeIcon();
    /// A new icon from the PNG bytes; bytes that do not decode throw.
    void DecodeIcon();
  };

  struct Metadata {
    bool exists = false;
    DataHeader header;
    Serial::DateTime saveTime;
  };

  using ResultHandler = std::function<void(SaveLoadResult)>;

  /// Delivers worker results on the main thread, once a frame.
  class DispatchRunner final : public Component {
   public:
    void OnUpdate() override { RunDispatch(); }
  };

  static SaveLoadResult Retain(int slotQty, ResultHandler handleResultIn = {}, bool unthreaded = false,
                               Ref<Scene> updaterScene = nullptr, bool silent = false, bool log = false,
                               const std::string& basePath = {});
  static void Release(bool silent = false);
  static bool initialised() { return _retentions > 0; }
  static bool busy() { return _busy.load(); }

  static SaveLoadResult Save(const DataHeader& header, const Serial::Shared* dataObject, ResultHandler handleResult,
                             int slot, bool unthreaded = false, bool silent = false, bool log = false);
  /// Saves what is left of the stream as raw bytes.
  static SaveLoadResult Save(const DataHeader& header, std::istream* dataObject, ResultHandler handleResult, int slot,
                             bool unthreaded = false, bool silent = false, bool log = false);
  /// Into `outStream` when given, else as the last loaded object.
  static SaveLoadResult Load(ResultHandler handleResult, int slot, std::ostream* outStream = nullptr,
                             bool unthreaded = false, bool silent = false, bool log = false);
  static SaveLoadResult Delete(ResultHandler handleResultIn, int slot, bool unthreaded = false, bool silent = false,
                               bool log = false);

  /// The last loaded graph when its root is a T, which is then forgotten; otherwise an empty graph.
  template <class T>
  static Serial::Graph<T> GetAndClearLastLoadedObject() {
    if (!_lastLoaded || !dynamic_cast<T*>(_lastLoaded->get())) return {};
    auto root = std::dynamic_pointer_cast<T>(_lastLoaded->root().shared());
    std::vector<std::shared_ptr<Serial::Shared>> objects = _lastLoaded->objects();
    _lastLoaded->Release();
    _lastLoaded.reset();
    return Serial::Graph<T>(Serial::Ptr<T>(root), std::move(objects));
  }
  static bool GetMetadata(Metadata& metadata, int slot);
  static bool DataSavedInSlot(int slot);
  static void ResetMetadata();
  static void RunDispatch();
  static void BackupFiles();

  /// The FTP folder that BackupFiles copies into, such as "ftp://host/saves". It has no default.
  static inline std::string ftpBaseFolder;
  /// How BackupFiles reaches the FTP server. The program's FTP helpers fill it in as it starts.
  struct FtpHelpers {
    std::function<void(const std::string& url)> makeFolder;
    std::function<void(const std::string& path, const std::string& url)> copyFile;
  };
  static FtpHelpers& ftp();

  static inline std::function<bool()> fakeMetadataFailureFunc, fakeSaveFailureFunc, fakeSaveSuccessFunc,
      fakeLoadFailureFunc, fakeMissingDataFunc, fakeDeleteFailureFunc;
  static bool fakeMetadataFailure() { return fakeMetadataFailureFunc && fakeMetadataFailureFunc(); }
  static bool fakeSaveFailure() { return fakeSaveFailureFunc && fakeSaveFailureFunc(); }
  static bool fakeSaveSuccess() { return fakeSaveSuccessFunc && fakeSaveSuccessFunc(); }
  static bool fakeLoadFailure() { return fakeLoadFailureFunc && fakeLoadFailureFunc(); }
  static bool fakeMissingData() { return fakeMissingDataFunc && fakeMissingDataFunc(); }
  static bool fakeDeleteFailure() { return fakeDeleteFailureFunc && fakeDeleteFailureFunc(); }

  static const std::vector<std::string>& filePaths() { return _filePaths; }

 private:
  struct Operation;

  static void ValidateUsage(int slot);
  static void SubInit(const std::string& basePath, bool unthreaded);
  static void CloseFiles();
  static SaveLoadResult Dispatch(SaveLoadResult result, const ResultHandler& handler);
  static SaveLoadResult SaveBytes(const DataHeader& header, std::vector<uint8_t> payload, ResultHandler handleResult,
                                  int slot, bool unthreaded, bool silent);
  static SaveLoadResult Run(std::shared_ptr<Operation> operation, bool unthreaded);
  static void Execute(Operation& operation);
  static SaveLoadResult Finish(Operation& operation);
  static SaveLoadResult TryStartRead(const std::string& path);
  static void WriteFile(int file, const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> MetadataBytes(const std::vector<Metadata>& table, bool log);
  static void DecodeAllIcons();
  static void ThreadLoop();

  static inline int _retentions = 0;
  static inline int _slotQty = 0;
  static inline std::optional<std::vector<Metadata>> _metadata;
  static inline std::string _folderPath;
  static inline std::vector<std::string> _filePaths;
  static inline std::vector<std::unique_ptr<std::ifstream>> _fileReaders;
  static inline std::vector<std::unique_ptr<std::ofstream>> _fileWriters;
  static inline std::vector<char> _streamBuffer;
  static inline std::atomic<bool> _busy = false;
  static inline std::atomic<bool> _stopping = false;
  static inline std::thread _thread;
  static inline std::unique_ptr<AutoResetEvent> _signalToThread, _signalToDispatchRoutine;
  static inline std::shared_ptr<Operation> _threadOperation;
  static inline std::mutex _operationMutex;
  static inline ResultHandler _handleResult;
  static inline std::optional<Serial::Graph<Serial::Shared>> _lastLoaded;
  static inline Ref<SceneObject> _dispatcher;
};

}  // namespace SlotSaves
