#pragma once

#include "platform/cloud/cloud_types.h"

struct ChecksumData {
  std::string FileName;
  std::string MD5Checksum;   ///< Of the bytes that were last sent or fetched.
  std::string ETagChecksum;  ///< What the service called them then.
};

struct ChecksumDataCollection {
  std::vector<ChecksumData> data;
};

/// Remembers, in a device preference, how each file stood when it was last transferred, so that a save check moves only
/// what has changed since.
namespace ChecksumRecord {

inline constexpr const char* LOCAL_CHECKSUM = "LocalChecksum";

/// In double quotes, as the service writes its checksums.
std::string GetMD5Hash(ByteView content);

void SaveFileMetadataLocally(const FileContents& files, std::span<const CloudFileInfo> descriptions);
void DeleteSaveFileMetada(std::span<const std::string> fileNamesToDelete);
/// Forgets the files that have gone or changed on this device.
void ValidateSaveFileMetaData(std::span<const FileMetadata> localFiles);

/// What turns one side into the other.
struct FileDelta {
  bool empty() const { return filesToUpdate.empty() && filesToDelete.empty(); }

  std::vector<FileMetadata> filesToUpdate;
  std::vector<std::string> filesToDelete;
};
FileDelta CalculateFileDelta(std::span<const FileMetadata> currentList, std::span<const FileMetadata> wantedList);

}  // namespace ChecksumRecord
