#pragma once

#include <filesystem>

#include "reflection/serializer/save_load_result.h"
#include "routine/handles.h"

/// The one door through which save files are read, written and deleted. Operations take turns, never throw, and answer
/// with flags. They are routines, and each handle serves one caller at a time: see SaveCall::Await in save_call.h.
class Filer {
 public:
  /// Where the files are really kept. Each operation is the body of a routine.
  class IAgent {
   public:
    virtual ~IAgent() = default;

    virtual bool onCompatiblePlatform() const = 0;
    /// Empty steps mean that there is nothing to wait for.
    virtual Routine::Steps Init(Routine::Return<bool>& success) = 0;
    virtual Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) = 0;
    /// The title and details are for storage that lists saves to the user.
    virtual Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                                   Routine::Return<SaveLoadResult>& result) = 0;
    virtual Routine::Steps TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) = 0;
    virtual Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) = 0;
    /// Moves a file out of the game's way without destroying it. False where that cannot be done.
    virtual bool TrySetAside(const std::string&) { return false; }

    // The operations above as routines of their own, each declared by its agent.
    /// None where Init is no routine: it then runs within the facade's own.
    virtual ISkeinReturn<bool> InitRoutine() { return {}; }
    virtual ISkeinReturn<std::string, LoadResult> TryLoadRoutine() = 0;
    virtual ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> TrySaveRoutine() = 0;
    virtual ISkeinReturn<std::string, SaveLoadResult> TryDeleteRoutine() = 0;
    virtual ISkeinReturn<std::string, bool> TryGetExistsRoutine() = 0;
  };
  class FileAgent;
  class DummyAgent;

  /// Part of every file's name.
  static constexpr int saveDataVersion = 35;
  /// How long the file agent takes over each operation inside an editor, which this build does not have.
  static constexpr float fakeFileDelaySecsInEditor = 0.2f;

  /// A new routine that chooses the agent, and answers whether it could be prepared.
  static ISkeinReturn<bool> Init();
  /// Lets the next Init choose again.
  static void FlushFiler();
  static bool isInitialised();

  // None until Init has succeeded.
  static const ISkeinReturn<std::string, LoadResult>& TryLoad();
  /// File name, title, details, content.
  static const ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult>& TrySave();
  static const ISkeinReturn<std::string, SaveLoadResult>& TryDelete();
  static const ISkeinReturn<std::string, bool>& TryGetExists();
  /// Renames a file that cannot be used to "NAME.bad", numbered if need be. Nothing is announced.
  static bool TrySetAside(const std::string& filename);

  static inline Event<const std::string&, const Bytes&> OnFileSaved;
  static inline Event<const std::string&> OnFileDeleted;

  static std::filesystem::path folder();
  /// The folder an editor would use.
  static std::filesystem::path editorFolder();
  static void CopyAll(const std::filesystem::path& source, const std::filesystem::path& target);

  /// Each logs the error, if there is one, and answers the operation's failure for that reason.
  static SaveLoadResult LoadFail(SaveLoadResult reason, const std::exception* error = nullptr);
  static SaveLoadResult SaveFail(SaveLoadResult reason, const std::exception* error = nullptr);
  static SaveLoadResult DeleteFail(SaveLoadResult reason, const std::exception* error = nullptr);

  // For trying failures out.
  static inline bool fakeSaveFailure = false;
  static inline bool fakeLoadFailure = false;

 private:
  struct State;
  class Turn;
  static State& state();
  static void ChooseAgent();

  static Routine::Steps Init_(Routine::Return<bool>& success);
  static Routine::Steps TryLoad_(std::string filename, Routine::Return<LoadResult>& result);
  static Routine::Steps TrySave_(std::string filename, std::string title, std::string details, Bytes stream,
                                 Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryDelete_(std::string filename, Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryGetExists_(std::string filename, Routine::Return<bool>& result);
};
