// The global save file as a load meets it: any bytes at all. A record that loads saves, and loads again, to the same
// file.

#include "engine/content/json.h"
#include "fuzz_support.h"
#include "saves/global_save_data.h"

namespace {

std::string Saved(GlobalSaveData& record) {
  record.prefs.PrepareBeforeSave();
  return Json::Write(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  GlobalSaveData::ClearLoaded();
  if (!SaveLoadResultX::IsSuccess(GlobalSaveData::Install({reinterpret_cast<const char*>(data), size}))) return 0;
  const std::string saved = Saved(*GlobalSaveData::loaded());
  if (GlobalSaveData::Install(saved) != (SaveLoadResult::Load | SaveLoadResult::Success)) {
    Finding("a saved global record does not load");
  }
  if (Saved(*GlobalSaveData::loaded()) != saved) Finding("a global record changed between its saves");
  return 0;
}
