/*
 * Declares the Switch's save layer, with a flag type for file-system results and a test for it.
 * The layer fills the same agent interface as the other platforms' save layers, so callers start
 * its operations through the routine handles without knowing the platform. Its one piece of shared
 * state is the static instance reference, which is empty until the component has started.
 */
#pragma once

#include "saves/filer.h"

/// The results of the Switch's file-system calls, as flags.
namespace SwitchManagerX {

// Each value after the first is the next power of two, so results can be combined and tested as
// bits. The highest, 67108864, is bit 26 and still fits a 32-bit int. A new flag must take an
// unused bit.
enum class NNResult {
  Unrecognised = 0,
  Success = 1,
  HandledByAllProcess = 2,
  PathNotFound = 4,
  PathAlreadyExists = 8,
  TargetLocked = 16,
  DirectoryNotEmpty = 32,
  DirectoryStatusChanged = 64,
  UsableSpaceNotEnough = 128,
  UnsupportedSdkVersion = 256,
  MountNameAlreadyExists = 512,
  TargetNotFound = 1024,
  UsableSpaceNotEnoughForSaveData = 2048,
  SaveDataHostFileSystemCorrupted = 4096,
  SaveDataHostEntryCorrupted = 8192,
  SaveDataHostFileDataCorrupted = 16384,
  SaveDataHostFileCorrupted = 32768,
  InvalidSaveDataHostHandle = 65536,
  HostFileSystemCorrupted = 131072,
  HostEntryCorrupted = 262144,
  HostFileDataCorrupted = 524288,
  HostFileCorrupted = 1048576,
  InvalidHostHandle = 2097152,
  RomHostFileSystemCorrupted = 4194304,
  RomHostEntryCorrupted = 8388608,
  RomHostFileDataCorrupted = 16777216,
  RomHostFileCorrupted = 33554432,
  InvalidRomHostHandle = 67108864,
};

/// Whether `res` shares a flag with any of the checks.
constexpr bool Is(NNResult res, NNResult check1, NNResult check2 = NNResult::Unrecognised,
                  NNResult check3 = NNResult::Unrecognised) {
  // The checks are merged into one mask and compared with the result. For PathNotFound tested
  // against PathNotFound and TargetNotFound, 4 & (4 | 1024) is 4, so the answer is true. The
  // default checks are zero and add no bits. For the same reason Unrecognised never matches, even
  // when it is tested against itself.
  return (static_cast<int>(res) & (static_cast<int>(check1) | static_cast<int>(check2) | static_cast<int>(check3))) !=
         0;
}

}  // namespace SwitchManagerX

/// The layer for the Switch. It names the save storage but does not reach it: the facade cannot be prepared there.
class SwitchManager : public Component, public Filer::IAgent {
 public:
  static constexpr const char* mountName = "saveData";
  // This is mountName followed by ":/", written out by hand, so the two must change together.
  static constexpr const char* saveDataPath = "saveData:/";
  // Ten mebibytes: 10 * 1024 * 1024 bytes.
  static constexpr size_t loadBufferSize = 10485760;

  static inline Ref<SwitchManager> Inst;

  std::string GetUsername() const { return {}; }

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
  void OnStart() override;

  // Listed in the REFLECT block under this exact name, so a rename has to be made in both places.
  uint64_t applicationId = 0;
};
