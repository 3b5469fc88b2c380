// Feeds every file of the folders or files named on the command line to the fuzz target once, without libFuzzer.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

// Defined by the one fuzz target that is linked with this main.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int index = 1; index < argc; ++index) {
    if (fs::is_directory(argv[index])) {
      for (const auto& entry : fs::directory_iterator(argv[index]))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(argv[index]);
    }
  }
  // A directory iterator gives its entries in no set order; sorting makes each replay run them
  // alike.
  std::ranges::sort(inputs);
  if (inputs.empty()) {
    std::cerr << "No inputs to replay\n";
    return 1;
  }
  for (const fs::path& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // A file that does not open has failed without reaching its end, which ends the replay with 1.
    if (!file.good() && !file.eof()) {
      std::cerr << "Cannot read " << input << "\n";
      return 1;
    }
    // The name is flushed before the target runs, so after an abort the last name printed is the
    // input that caused it.
    std::cout << input.filename().string() << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << inputs.size() << " inputs replayed\n";
  return 0;
}
