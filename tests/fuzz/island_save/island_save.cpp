// An island file as a load meets it: any bytes, compressed or not. An island that loads saves, and loads again, to the
// same record.

#include "engine/content/json.h"
#include "engine/os/gzip.h"
#include "fuzz_support.h"
#include "saves/island_save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  IslandSaveData::ClearLoaded();
  const SaveLoadResult loaded = IslandSaveData::Install(ByteView(data, size));
  if (!SaveLoadResultX::IsSuccess(loaded) && !SaveLoadResultX::IsMissing(loaded)) return 0;
  const std::string saved = Json::Write(*IslandSaveData::loaded());
  if (IslandSaveData::Install(Gzip::Compress(AsBytes(saved))) != loaded) Finding("a saved island answers otherwise");
  if (Json::Write(*IslandSaveData::loaded()) != saved) Finding("an island record changed between its saves");
  return 0;
}
