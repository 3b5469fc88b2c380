#pragma once

#include "saves/filer.h"

/// Keeps the saves as plain files in one folder. Each operation is over within the step that starts it.
class Filer::FileAgent : public Filer::IAgent {
 public:
  bool onCompatiblePlatform() const override;
  Routine::Steps Init(Routine::Return<bool>& success) override;
  Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) override;
  Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                         Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) override;
  bool TrySetAside(const std::string& filename) override;
  ISkeinReturn<std::string, LoadResult> TryLoadRoutine() override;
  ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> TrySaveRoutine() override;
  ISkeinReturn<std::string, SaveLoadResult> TryDeleteRoutine() override;
  ISkeinReturn<std::string, bool> TryGetExistsRoutine() override;

 private:
  /// Throws unless the name is that of a file directly inside the folder.
  std::filesystem::path PathOf(const std::string& filename) const;

  std::filesystem::path folder;
};

/// Stores nothing and reports success, so that every launch is a first one.
class Filer::DummyAgent : public Filer::IAgent {
 public:
  bool onCompatiblePlatform() const override { return true; }
  Routine::Steps Init(Routine::Return<bool>& success) override;
  Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) override;
  Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                         Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) override;
  bool TrySetAside(const std::string&) override { return true; }
  ISkeinReturn<std::string, LoadResult> TryLoadRoutine() override;
  ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> TrySaveRoutine() override;
  ISkeinReturn<std::string, SaveLoadResult> TryDeleteRoutine() override;
  ISkeinReturn<std::string, bool> TryGetExistsRoutine() override;
};
