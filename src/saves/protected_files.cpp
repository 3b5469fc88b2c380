/*
 * Keeps a set of file names in memory: loads add to it or release from it, and saves ask it before
 * they overwrite.
 */
#include "saves/protected_files.h"

namespace {

std::unordered_set<std::string> protectedFiles;

}  // namespace

namespace ProtectedFiles {

void NoteLoad(const std::string& filename, SaveLoadResult result) {
  if (SaveLoadResultX::IsSuccess(result) || SaveLoadResultX::IsMissing(result)) {
    Release(filename);
  } else if (!SaveLoadResultX::IsCorrupted(result)) {
    // A corrupted file meets neither branch, so its earlier state stays as it was.
    protectedFiles.insert(filename);
  }
}

void Release(const std::string& filename) { protectedFiles.erase(filename); }

bool RefusesSave(const std::string& filename) {
  if (!protectedFiles.contains(filename)) return false;
  Log::Error("Refused to save over '{0}', which could not be loaded", filename);
  return true;
}

}  // namespace ProtectedFiles
