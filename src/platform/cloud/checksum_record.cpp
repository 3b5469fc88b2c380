/*
 * Keeps a list of checksum pairs as JSON in one preference, and uses it to work out which files a
 * transfer must move. A pair ties the digest of the local bytes to the checksum the service gave
 * for them, since the two sides' checksums are not compared with each other directly. Changes load
 * the whole list, edit it and store it again, while CalculateFileDelta only reads it.
 */
#include "platform/cloud/checksum_record.h"

#include <optional>

#include "engine/content/json.h"
#include "engine/os/digest.h"
#include "engine/os/preferences.h"

REFLECT(ChecksumData) {
  FIELD(FileName);
  FIELD(MD5Checksum);
  FIELD(ETagChecksum);
}

REFLECT(ChecksumDataCollection) { FIELD(data); }

namespace ChecksumRecord {
namespace {

/// None when no record is stored, or when it cannot be read.
std::optional<std::vector<ChecksumData>> Read() {
  const std::string text = Preferences::GetString(LOCAL_CHECKSUM);
  if (text.empty()) return std::nullopt;
  ChecksumDataCollection record;
  try {
    Json::Read(text, record);
  } catch (const Json::Error& error) {
    Log::Error("The record of the cloud saves' checksums is damaged: {0}", error);
    return std::nullopt;
  }
  // The move is spelled out because a member of a local is not moved from by itself on return.
  return std::move(record.data);
}

/// One that cannot be read vouches for nothing, which only means that more is transferred.
std::vector<ChecksumData> Load() { return Read().value_or(std::vector<ChecksumData>{}); }

void Store(std::vector<ChecksumData> entries) {
  Preferences::SetString(LOCAL_CHECKSUM, Json::Write(ChecksumDataCollection{std::move(entries)}));
  Preferences::Save();
}

// The result points into `files`, so it must not be kept once that container grows or loses
// elements.
auto* FindByName(auto& files, const std::string& name) {
  const auto found = std::ranges::find_if(files, [&](const auto& file) { return file.FileName == name; });
  return found == files.end() ? nullptr : &*found;
}

/// Whether neither side has changed since the two were last made equal.
bool IsInStep(const FileMetadata& current, const FileMetadata& wanted, const ChecksumData* recorded) {
  if (current.Size != wanted.Size) return false;
  if (wanted.MD5Checksum.empty() && wanted.ETagChecksum.empty()) {
    Log::Error("File {0} has same name and size but no MD5 or Etag, this should not happen!", wanted.FileName);
    return false;
  }
  // A local file has an MD5 and one in the cloud does not, so an MD5 on the wanted side means that
  // this device is the source.
  const bool isUpload = !wanted.MD5Checksum.empty();
  const FileMetadata& local = isUpload ? wanted : current;
  const FileMetadata& cloud = isUpload ? current : wanted;
  // Both halves must match: a new MD5 means the file changed here, a new ETag that it changed in
  // the cloud. Without a record the file counts as changed, even if the sizes agree.
  return recorded && recorded->MD5Checksum == local.MD5Checksum && recorded->ETagChecksum == cloud.ETagChecksum;
}

}  // namespace

std::string GetMD5Hash(ByteView content) { return '"' + Digest::Md5(content) + '"'; }

void SaveFileMetadataLocally(const FileContents& files, std::span<const CloudFileInfo> descriptions) {
  std::vector<ChecksumData> entries = Load();
  for (const CloudFileInfo& description : descriptions) {
    const Bytes* content = files.Find(description.fileName);
    if (!content) continue;
    // Overwriting an existing entry keeps one for each name, which FindByName relies on, as it
    // returns the first.
    ChecksumData* entry = FindByName(entries, description.fileName);
    (entry ? *entry : entries.emplace_back()) = {description.fileName, GetMD5Hash(*content), description.checksum};
  }
  Store(std::move(entries));
}

void DeleteSaveFileMetada(std::span<const std::string> fileNamesToDelete) {
  std::vector<ChecksumData> entries = Load();
  std::erase_if(entries,
                [&](const ChecksumData& entry) { return std::ranges::count(fileNamesToDelete, entry.FileName) > 0; });
  Store(std::move(entries));
}

void ValidateSaveFileMetaData(std::span<const FileMetadata> localFiles) {
  std::optional<std::vector<ChecksumData>> entries = Read();
  // Nothing is written here, so a record that cannot be read stays as it was.
  if (!entries) return;
  std::erase_if(*entries, [&](const ChecksumData& entry) {
    const FileMetadata* file = FindByName(localFiles, entry.FileName);
    return !file || file->MD5Checksum != entry.MD5Checksum;
  });
  Store(std::move(*entries));
}

// The order of the lists sets the direction: local files as the wanted list describe an upload,
// cloud files a download. With a and b current, and b and c wanted, a is deleted, c is updated,
// and b is updated only if it is out of step.
FileDelta CalculateFileDelta(std::span<const FileMetadata> currentList, std::span<const FileMetadata> wantedList) {
  const std::vector<ChecksumData> entries = Load();
  FileDelta delta;
  for (const FileMetadata& current : currentList) {
    if (!FindByName(wantedList, current.FileName)) delta.filesToDelete.push_back(current.FileName);
  }
  for (const FileMetadata& wanted : wantedList) {
    const FileMetadata* current = FindByName(currentList, wanted.FileName);
    if (!current || !IsInStep(*current, wanted, FindByName(entries, wanted.FileName)))
      delta.filesToUpdate.push_back(wanted);
  }
  return delta;
}

}  // namespace ChecksumRecord
