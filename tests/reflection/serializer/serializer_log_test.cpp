/*
 * Compares the text logs that Serializer writes beside its normal work with the graphs and byte
 * streams they describe. Each test serializes a small graph with logging on, reads the log file
 * back as text and looks for particular lines. Logging must not alter the operation: the bytes
 * stay the same, and a log that cannot be created does not stop the write.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "reflection/serializer/sample_graph.h"
#include "support/testing.h"

using Serial::Make;
using Serial::Ptr;

namespace {
// A file that cannot be opened gives empty text, so a missing log shows up as a failed search in
// the caller.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
}  // namespace

TEST(SerializerLog, ALogDescribesTheOperationAndLeavesTheStreamAsItIs) {
  auto root = Make<SzLogged>();
  // The root now owns itself. The cycle is what makes the log print "self", and it has to be
  // broken by hand at the end of the test or the root would never be freed.
  root->self = root;
  root->kids = {Make<SzLogged>(), Make<SzLogged>()};
  const std::string writeLog = TestFolder() + "/write.log";
  const std::vector<uint8_t> plain = Serializer::SerializeToMemory(root.get());
  // Only the log arguments differ from the plain call, so equal vectors prove that logging adds
  // nothing to the stream.
  EXPECT_EQ(Serializer::SerializeToMemory(root.get(), 0, true, writeLog), plain);
  const std::string written = ReadText(writeLog);
  EXPECT_TRUE(written.starts_with("Srz ")) << written;
  EXPECT_NE(written.find(" (SzLogged)\n\nDeconstructing...\n\n"), std::string::npos) << written;
  EXPECT_NE(written.find(".self = self\n"), std::string::npos) << written;
  EXPECT_NE(written.find("[00005] .kids[01] = (SzLogged)"), std::string::npos) << written;
  EXPECT_NE(written.find("        .n = (Int32) 3\n"), std::string::npos) << written;
  EXPECT_NE(written.find("[00004] .kids[01].tag = (string) \"shared\"\n"), std::string::npos) << "repeats are shown";
  EXPECT_NE(written.find("\n\n0 prefabs...\n\n"), std::string::npos);
  // Two four-byte counts open the stream, so object 0 starts at byte 8.
  EXPECT_NE(written.find("0000008: [00000]\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\t[01] => [00005]\n"), std::string::npos) << written;
  // Every object counts for its own class only, since the graph's common base is not counted.
  EXPECT_TRUE(written.ends_with(
      Format("\nInstance counts (3):\n\n\t{0, -45}3\n\t{1, -45}3\n\t{2, -45}1\n", "SzLogged", "SzLogged*[]", "string")))
      << written;

  const std::string readLog = TestFolder() + "/read.log";
  const auto graph = Serializer::DeserialiseFromMemory<SzLogged>(plain, 0, 0, true, readLog);
  EXPECT_EQ(graph->kids.size(), 2u);
  const std::string read = ReadText(readLog);
  EXPECT_NE(read.find(" (de) (SzLogged)"), std::string::npos) << read;
  EXPECT_NE(read.find(": \t.n              = (Int32) 3\n"), std::string::npos) << read;
  root->self.reset();
}

// The lines of the elements of lists, of references and of structures alike, that a write logs for each position of
// the stream, and the read of that stream again.
TEST(SerializerLog, AReadLogsEveryElementOfAListAsTheWriteDid) {
  const SampleGraph sample;
  const std::string writeLog = TestFolder() + "/elements-write.log";
  const std::string readLog = TestFolder() + "/elements-read.log";
  const std::vector<uint8_t> bytes = Serializer::SerializeToMemory(sample.a.get(), 0, true, writeLog);
  (void)Serializer::DeserialiseFromMemory<SzNode>(bytes, 0, 0, true, readLog);
  const auto elementLines = [](const std::string& path) {
    // Matches a seven-digit stream position, a tab and a two-digit element index. As the position
    // is part of the line, equal lists mean that the read met every element at the byte where the
    // write put it.
    static const std::regex element(R"(^\d{7}: \t\[\d{2}\] => .*)");
    std::vector<std::string> lines;
    std::istringstream text(ReadText(path));
    for (std::string line; std::getline(text, line);) {
      if (std::regex_match(line, element)) lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> written = elementLines(writeLog);
  // These two checks keep the final comparison from passing on two empty lists. The first needs an
  // element that is a structure, the second one that refers to object 00000, the root, which is
  // among its own children.
  EXPECT_THAT(written, testing::Contains(testing::HasSubstr("] => .inner.leaf")));
  EXPECT_THAT(written, testing::Contains(testing::EndsWith("] => [00000]")));
  EXPECT_EQ(elementLines(readLog), written);
}

TEST(SerializerLog, ALogThatCannotBeMadeLeavesTheOperationToFinish) {
  auto root = Make<SzLogged>();
  LogCapture log;
  const std::vector<uint8_t> bytes =
      Serializer::SerializeToMemory(root.get(), 0, true, TestFolder() + "/no/such/folder/x.log");
  // The folder does not exist, so creating the log fails. That is reported once, and the bytes
  // must still read back with n at 3.
  EXPECT_EQ(log.Count("Serializer could not begin logging due to"), 1);
  EXPECT_EQ(Serializer::DeserialiseFromMemory<SzLogged>(bytes)->n, 3);
  // Without an override the log goes into the folder given to the first retention, under a name made safe.
  Serializer::Retain(true, TestFolder());
  Serializer::SerializeToMemory(root.get(), 0, true);
  Serializer::Release(true);
  int logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TestFolder())) {
    // The condition adds 1 for each file with both the prefix and the extension. The failed log
    // above left nothing here, so the total of 1 belongs to the write made while retained.
    logs += entry.path().filename().string().starts_with("Srz ") && entry.path().extension() == ".log";
  }
  EXPECT_EQ(logs, 1);
}
