#pragma once

#include "engine/os/calendar.h"
#include "reflection/serializer/save_load_result.h"
#include "routine/handles.h"
#include "saves/object_data.h"

/// One island: its play clock and its persistent objects. Each island is one file of gzip-compressed JSON, and an
/// island that has been saved is never generated again. A joining client gets the same record, with catch-up data in
/// it.
class IslandSaveData {
 public:
  using PersistentLink = ::PersistentLink;
  using DecayHint = ::DecayHint;
  using ObjectData = ::ObjectData;

  struct FileProps {
    std::string filename;
    std::string title;
  };

  /// The island that is being played, which is never null. Do not keep the pointer across a wait.
  static IslandSaveData* loaded();
  static void ClearLoaded();
  bool isNew() const { return playTimeDays == 0.0; }

  /// The revision of the game that saved it last, or 0.
  int GetSaveRevision() const { return savedWithRevisions.empty() ? 0 : savedWithRevisions.back(); }
  void UpdateSavedWithRevisions();

  // ---- The file (island_save_data_file.cpp). From a routine, use the handles through SaveCall::Await.

  /// A challenge's island has campaign -1. A slot or land that does not exist is logged, and gives empty props.
  static FileProps GetFilePropsForLand(int campaignIndex, int land, int challengeId);
  static FileProps currentFileProps();
  static std::string details();
  /// Whether it names a campaign's island.
  static bool IsValidPath(std::string_view path);

  /// Each takes the campaign slot, the land and the challenge's id. A file that could not be read is protected from
  /// saves until it is loaded or deleted.
  static const ISkeinReturn<int, int, int, SaveLoadResult>& TryLoad();
  static const ISkeinReturn<int, int, int, SaveLoadResult>& TrySave();
  static const ISkeinReturn<int, int, int, SaveLoadResult>& TryDelete();
  /// Takes the campaign slot and the land.
  static const ISkeinReturn<int, int, bool>& TryGetExists();
  /// The answer to a file that is corrupt or cannot be rebuilt: it is renamed to "NAME.bad".
  static bool SetAside(int campaignIndex, int land, int challengeId);

  /// From plain JSON. Throws when it is none.
  static IslandSaveData CreateFromStream(ByteView stream);
  /// What a load makes of the file's content, compressed or not. The island in use is replaced unless the content
  /// cannot be read as a record.
  static SaveLoadResult Install(ByteView file);

  // ---- The scene

  /// Clears the level, lets decay act, and brings every object back. False when that failed as a whole; a single object
  /// that fails is logged and skipped.
  bool TryPopObjectsToScene();
  /// The island for a joining client, compressed. Nothing while a save or a rebuild is under way.
  static std::optional<Bytes> TrySaveToStream();
  /// From what TrySaveToStream gave, decompressed.
  static void LoadWorldFromHostStream(ByteView stream);
  bool TryPopObjectsToSceneClient();

  /// The template and the x of every saved object that can decay.
  std::vector<std::pair<Ref<Persistent>, float>> GetDecayRelevantObjects() const;

  static inline bool isSavingGame = false;
  static inline bool poppingObjectsToScene = false;

  /// Forgets every persistent object, when an island is left.
  static void ClearPersistentObjects();

  // ---- The record, in the order of the file

  double playTimeDays = 0.0;
  double lastPlayedTimeDays = 0.0;  ///< The campaign's clock when it was left, from which decay counts.
  bool repopGrassHack = false;
  int biome = 0;
  std::vector<int> savedWithRevisions;
  int land = 0;
  std::vector<ObjectData> objects;  ///< Filled only while saving, and from a load until the rebuild.
  int lastPlayedReign = -1;

  DateTime realStartDateTime = Calendar::Now();  ///< Not saved.

 private:
  /// The scene as it stands, as compressed JSON.
  static Bytes Pack(bool useNetworkData);

  static Routine::Steps TryLoad_(int campaignIndex, int land, int challengeId, Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TrySave_(int campaign, int land, int challengeId, Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryDelete_(int campaign, int land, int challengeId, Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryGetExists_(int campaign, int land, Routine::Return<bool>& result);
};
