// A stream of the binary object serializer as a read meets it: any bytes. A stream that reads is written again, and
// what was written reads and writes to the same bytes.
//
// HEARTHWARD_FUZZ_SEED=FILE writes one stream of the sample graph into FILE, as a seed for the corpus.

#include <fstream>

#include "fuzz_support.h"
#include "reflection/serializer/sample_graph.h"
#include "reflection/serializer/serializer.h"

namespace {

/// The serializer's own sample graph, the seed that the corpus grew from.
void WriteSeed(const char* file) {
  const SampleGraph sample;
  const std::vector<uint8_t> stream = Serializer::SerializeToMemory(sample.a.get());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::ssize(stream));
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
