// A stream of the binary object serializer as a read meets it: any bytes. A stream that reads is written again, and
// what was written reads and writes to the same bytes.
//
// HEARTHWARD_FUZZ_SEED=FILE writes one stream of the types below into FILE, as a seed for the corpus.

#include <fstream>

#include "fuzz_support.h"
#include "reflection/serializer/serializer.h"

using Serial::Ptr;

namespace {

struct FzPair {
  float weight = 0.f;
  int16_t tag = 0;
};
enum class FzMood : uint8_t { Calm, Wary, Alarmed };

class FzNode : public Serial::Shared {
 public:
  std::string label;
  int32_t count = 0;
  Ptr<FzNode> other;
  Ptr<Serial::Shared> any;
  std::optional<std::string> maybe;
  FzPair pair;
  std::vector<int32_t> numbers;
  std::vector<FzPair> pairs;
  std::vector<FzMood> moods;
  std::vector<Ptr<FzNode>> children;
  std::map<std::string, int32_t> scores;
  FzMood mood = FzMood::Calm;
  Serial::DateTime when;
  char16_t letter = u'a';
  bool flag = false;
  double ratio = 0.0;
  std::vector<uint8_t> bytes;
  int32_t secret = 7;
};

}  // namespace

REFLECT(FzPair) {
  FIELD(weight);
  FIELD(tag);
}
ENUM_NAMES(FzMood, Calm, Wary, Alarmed);
REFLECT(FzNode, Serial::Shared) {
  FIELD(label);
  FIELD(count);
  FIELD(other);
  FIELD(any);
  FIELD(maybe);
  FIELD(pair);
  FIELD(numbers);
  FIELD(pairs);
  FIELD(moods);
  FIELD(children);
  FIELD(scores);
  FIELD(mood);
  FIELD(when);
  FIELD(letter);
  FIELD(flag);
  FIELD(ratio);
  FIELD(bytes);
  FIELD(secret).With(Serializer::Exclude());
}

namespace {

void WriteSeed(const char* file) {
  auto root = Serial::Make<FzNode>();
  root->label = "root";
  root->count = 3;
  root->maybe = "";
  root->pair = {0.5f, 2};
  root->numbers = {1, 2, 3};
  root->pairs = {{1.f, 1}, {2.f, 2}};
  root->moods = {FzMood::Wary, FzMood::Alarmed};
  root->scores = {{"a", 1}, {"b", 2}};
  root->ratio = 0.25;
  root->bytes = {9, 8};
  auto child = Serial::Make<FzNode>();
  child->label = "root";  // shared by value
  child->other = root;    // a cycle
  root->children = {child, nullptr};
  root->other = child;
  root->any = child;
  const std::vector<uint8_t> stream = Serializer::SerializeToMemory(root.get());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::ssize(stream));
  root->children.clear();
  root->other = nullptr;
  root->any = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  static const bool prepared = [] {
    // The tables stay retained, so that each input does not build them anew.
    Serializer::Retain(true);
    if (const char* seed = std::getenv("HEARTHWARD_FUZZ_SEED")) WriteSeed(seed);
    return true;
  }();
  (void)prepared;
  std::vector<uint8_t> written;
  try {
    const auto graph = Serializer::DeserialiseFromMemory(std::span(data, size));
    written = Serializer::SerializeToMemory(graph.get());
  } catch (const std::exception&) {
    return 0;
  }
  try {
    const auto again = Serializer::DeserialiseFromMemory(written);
    if (Serializer::SerializeToMemory(again.get()) != written) Finding("a graph wrote other bytes once read back");
  } catch (const std::exception& error) {
    Finding(error.what());
  }
  return 0;
}
