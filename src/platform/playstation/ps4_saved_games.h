#pragma once

#include "engine/os/bytes.h"
#include "platform/service_line.h"

/// Stands in for the PlayStation's saved-games service: a map of slots, whose answers arrive as messages on a later
/// frame. A scripted error code is the kind of the message that answers instead.
class PS4SavedGames {
 public:
  enum class MessageKind {
    None = 0,
    GameSaved,
    GameLoaded,
    GameDeleted,
    Cancelled,
    NoSpace,
    LoadCorrupted,
    NoData,
    NotMounted,
    SaveError,
    SaveCorrupted,
    Log,
    Warning,
    Error,
  };
  struct Message {
    MessageKind kind = MessageKind::None;
    std::string text;
  };
  /// What names a slot, and what the system shows of it.
  struct SlotParameters {
    std::string dirName;
    std::string fileName;
    std::string title;
    std::string detail;
    std::string iconPath;
  };
  struct SlotDetails {
    std::string title;
    std::string detail;
    std::string iconPath;
    size_t size = 0;
  };
  using Handler = std::function<void(const Message&)>;

  static constexpr int SlotNotFound = -1;

  static PS4SavedGames& Inst();

  void Initialize();
  void Terminate();
  /// Its messages come with the service line; this only counts the frames it was pumped.
  void Update() { ++updates; }

  /// False when the request is not taken.
  bool Save(Bytes data, const SlotParameters& slot, bool useDialogs);
  bool Load(const SlotParameters& slot, bool useDialogs);
  bool Delete(const SlotParameters& slot, bool useDialogs);
  Bytes GetLoadedBytes() const { return _loaded; }
  /// 0 when the slot is there.
  int GetDetails(const SlotParameters& slot, SlotDetails& details) const;

  // The messages of the service.
  Event<const Message&> OnLog;
  Event<const Message&> OnGameSaved;
  Event<const Message&> OnSaveError;
  Event<const Message&> OnGameLoaded;
  Event<const Message&> OnLoadError;
  Event<const Message&> OnLoadNoData;
  Event<const Message&> OnGameDeleted;

  bool initialized = false;
  int updates = 0;
  std::map<std::string, Bytes> slots;
  /// The title, detail and icon that the system shows with each slot, as the last save gave them.
  std::map<std::string, SlotParameters> shown;

 private:
  void Answer(std::string_view request, MessageKind success, std::function<void()> work);
  void Deliver(const Message& message);

  ServiceLine _line;
  Bytes _loaded;
};
