#pragma once

#include <string>

#include "reflection/serializer/save_load_result.h"

/// The save files that exist but could not be used: one that could not be read, or that comes from a newer game. The
/// game then plays with an empty record, which must not be saved over them.
namespace ProtectedFiles {

/// Protects or releases the file, going by how its load went.
void NoteLoad(const std::string& filename, SaveLoadResult result);
/// The file is gone.
void Release(const std::string& filename);
/// Logs the refusal when it answers true.
bool RefusesSave(const std::string& filename);

}  // namespace ProtectedFiles
