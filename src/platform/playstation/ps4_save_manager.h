#pragma once

#include "platform/playstation/ps4_saved_games.h"
#include "saves/filer.h"

/// The saves on a PlayStation: one slot of the saved-games service for each file.
class PS4SaveManager : public Component, public Filer::IAgent {
 public:
  static constexpr float MessageSeconds = 5.f;

  /// The file's name without folder, extension or underscores.
  static std::string SlotName(const std::string& filename);
  static void HandleLog(const PS4SavedGames::Message& message);

  bool onCompatiblePlatform() const override;
  Routine::Steps Init(Routine::Return<bool>& success) override;
  Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) override;
  Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                         Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) override;
  ISkeinReturn<bool> InitRoutine() override;
  ISkeinReturn<std::string, LoadResult> TryLoadRoutine() override;
  ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> TrySaveRoutine() override;
  ISkeinReturn<std::string, SaveLoadResult> TryDeleteRoutine() override;
  ISkeinReturn<std::string, bool> TryGetExistsRoutine() override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  using Kind = PS4SavedGames::MessageKind;
  /// The answer that an operation waits for, and the operation's routine, which its message wakes. It outlives the
  /// wait, since a late message may still come.
  struct MessageSlot : std::enable_shared_from_this<MessageSlot> {
    std::function<void(const PS4SavedGames::Message&)> Handler();

    Kind kind = Kind::None;
    Routine::Shared<Skein> routine;
  };

  /// For the routine that runs.
  static std::shared_ptr<MessageSlot> NewMessageSlot();
  static Routine::Steps AwaitMessage(std::shared_ptr<MessageSlot> slot, bool& answered);
};
