/*
 * Keeps saves in memory and answers requests through events. Save, Load and Delete first check
 * that the service is initialised and the slot named, then post to the service line; the maps are
 * read or changed only when the answer comes. Deliver picks the events for each message.
 * GetDetails answers at once from the same maps.
 */
#include "platform/playstation/ps4_saved_games.h"

ENUM_NAMES(PS4SavedGames::MessageKind, None, GameSaved, GameLoaded, GameDeleted, Cancelled, NoSpace, LoadCorrupted,
           NoData, NotMounted, SaveError, SaveCorrupted, Log, Warning, Error);

PS4SavedGames& PS4SavedGames::Inst() {
  static PS4SavedGames service;
  return service;
}

void PS4SavedGames::Initialize() {
  initialized = true;
  Deliver({MessageKind::Log, "Saved games ready"});
}

// The slots stay, so a later Initialize finds the earlier saves again.
void PS4SavedGames::Terminate() { initialized = false; }

void PS4SavedGames::Answer(std::string_view request, MessageKind success, std::function<void()> work) {
  _line.Post(request, [this, success, work](const ServiceLine::Mishap& mishap) {
    // The error code is cast straight to a kind: 5 arrives as NoSpace, 4 as Cancelled. The work is
    // then skipped and the slots stay as they were.
    if (mishap.error != 0) return Deliver({static_cast<MessageKind>(mishap.error), {}});
    work();
    Deliver({success, {}});
  });
}

bool PS4SavedGames::Save(Bytes data, const SlotParameters& slot, bool) {
  if (!initialized || slot.dirName.empty()) return false;
  // The closure takes copies of the data and the slot, since both are used after Save has
  // returned. Until then GetDetails does not see the new save.
  Answer("PS4.Save", MessageKind::GameSaved, [this, data, slot] {
    slots[slot.dirName] = data;
    shown[slot.dirName] = slot;
  });
  return true;
}

bool PS4SavedGames::Load(const SlotParameters& slot, bool) {
  if (!initialized || slot.dirName.empty()) return false;
  // Does not go through Answer, because a request that went well can still end in NoData.
  _line.Post("PS4.Load", [this, name = slot.dirName](const ServiceLine::Mishap& mishap) {
    if (mishap.error != 0) return Deliver({static_cast<MessageKind>(mishap.error), {}});
    const auto found = slots.find(name);
    if (found == slots.end()) return Deliver({MessageKind::NoData, {}});
    // Stored before the message goes out, so that a listener can fetch the bytes at once.
    _loaded = found->second;
    Deliver({MessageKind::GameLoaded, {}});
  });
  return true;
}

bool PS4SavedGames::Delete(const SlotParameters& slot, bool) {
  if (!initialized || slot.dirName.empty()) return false;
  Answer("PS4.Delete", MessageKind::GameDeleted, [this, name = slot.dirName] {
    slots.erase(name);
    shown.erase(name);
  });
  return true;
}

int PS4SavedGames::GetDetails(const SlotParameters& slot, SlotDetails& details) const {
  if (!initialized) throw std::runtime_error("The saved-games service is not initialised");
  const auto found = slots.find(slot.dirName);
  if (found == slots.end()) return SlotNotFound;
  details.size = found->second.size();
  // A slot without an entry in shown still counts as found; only its size is filled in.
  if (const auto face = shown.find(slot.dirName); face != shown.end()) {
    details.title = face->second.title;
    details.detail = face->second.detail;
    details.iconPath = face->second.iconPath;
  }
  return 0;
}

void PS4SavedGames::Deliver(const Message& message) {
  switch (message.kind) {
    case MessageKind::Log:
    case MessageKind::Warning:
    case MessageKind::Error: OnLog(message); break;
    case MessageKind::GameSaved: OnGameSaved(message); break;
    case MessageKind::GameLoaded: OnGameLoaded(message); break;
    case MessageKind::NoData: OnLoadNoData(message); break;
    case MessageKind::GameDeleted: OnGameDeleted(message); break;
    default:
      // An error answers whichever operation is waiting.
      OnSaveError(message);
      OnLoadError(message);
      OnGameDeleted(message);
      break;
  }
}
