// What a player types as the blazon of a coat of arms: any text at all. What is found names a pattern and an emblem of
// the lists, and colours that read back as they were written.

#include "ui/heraldry/blazon.h"
#include "common/color/color_functions.h"
#include "engine/core/utf8.h"
#include "engine/engine.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  static const std::vector<std::string> patterns = {"pale", "fess", "bend", "chevron", "quarterly", "saltire"};
  static const std::vector<std::string> emblems = {"lion", "stag", "boar", "eagle", "tower", "crown"};

  // As the shield's editor reads it: in lower case and without commas.
  std::string text = Utf8::ToLower({reinterpret_cast<const char*>(data), size});
  std::erase(text, ',');
  const std::optional<Blazon> blazon = Blazon::Find(text, patterns, emblems);
  if (!blazon) return 0;
  if (std::ranges::find(patterns, blazon->pattern) == patterns.end() ||
      std::ranges::find(emblems, blazon->emblem) == emblems.end()) {
    Finding("a blazon gave a pattern or an emblem of no list");
  }
  for (const std::string& colour : {blazon->fieldColour, blazon->secondColour, blazon->emblemColour}) {
    const Color read = ColorFunctions::HexToColor(colour);
    if (colour.size() != 6 || ColorFunctions::ColorToHex(Color32(read)).substr(2) != colour)
      Finding("a blazon gave a colour that does not read back");
  }
  return 0;
}
