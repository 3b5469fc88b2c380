#include "routine/support/analysis.h"

#include <filesystem>
#include <fstream>

#include "routine/core/panic.h"
#include "routine/core/skein.h"

namespace {

constexpr auto HashFactor = static_cast<uint32_t>(-1521134295);
constexpr uint32_t ModuleHashSeed = 0xD85D3660;
constexpr std::string_view ModuleName = "Hearthward";

std::string FirstLineOf(const std::string& path) {
  std::string line;
  std::getline(std::ifstream(path), line);
  return line;
}

bool WriteDigest(const std::string& path, const std::string& text) {
  std::error_code ignored;  // Opening the file reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (std::ofstream(path) << text << std::flush) return true;
  Log::Error("Could not write the routine digest to {0}", path);
  return false;
}

std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>> LinkedServersByName() {
  SkeinDynamicSupport::ServerMap map;
  SkeinDynamicSupportAssembly::GetServers(map);
  std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>> servers;
  for (const auto& [type, server] : map) servers.push_back(server);
  std::ranges::sort(servers, {}, [](const auto& server) { return std::tie(server->ownerName, server->methodName); });
  return servers;
}

}  // namespace

namespace SkeinDynamicSupport {

IteratorMethodInfo::IteratorMethodInfo(const IServer& server) : _server(server) {
  int seen = 0;
  for (const Section& section : server.sections) {
    if (section.id != 0 && (!Skein::IsValidGotoID(section.id) || (seen & section.id) != 0)) {
      Panic::Throw("The goto id {0} of {1} is not a single bit of its own", section.id, section.name);
    }
    seen |= section.id;
  }
}

std::string IteratorMethodInfo::fullName() const { return _server.ownerName + "." + _server.methodName; }

std::string IteratorMethodInfo::Signature() const {
  std::string items = _server.hasThis ? _server.ownerName.substr(_server.ownerName.rfind('.') + 1) + " this" : "";
  for (const FieldInfo& slot : _server.slots) {
    items += Format(items.empty() ? "{0} {1}" : ", {0} {1}", slot.typeName, slot.name);
    if (!slot.defaultText.empty()) items += Format(" = {0}", slot.defaultText);
  }
  return fullName() + "(" + items + ")";
}

std::string IteratorMethodInfo::GetDigest() const {
  std::string digest = Format("[Routine.DefaultName(\"{0}\")]\n", _server.defaultName);
  digest += Format("[Routine.DefaultEditorGroup(\"{0}\")]\n", _server.defaultEditorGroup);
  digest += Format("[Routine.InitialWaitCapacity({0})]\n", _server.initialWaitCapacity);
  if (_server.logInitialCapacity >= 0) {
    digest += Format("[Routine.EnableLogging({0}, {1})]\n", _server.logInitialCapacity, _server.logMaximumLength);
  }
  if (_server.usesGoto()) digest += "[Routine.UsesGoto]\n";
  digest += Signature() + "\n";

  digest += _server.locals.empty() ? "\tlocals: 0\n" : "\tlocals:\n";
  for (const FieldInfo& local : _server.locals) digest += Format("\t\t{0} {1}\n", local.typeName, local.name);

  if (_server.usesGoto()) digest += "\tgotos:\n";
  for (const Section& section : _server.sections) {
    if (section.id != 0) digest += Format("\t\t{0}: {1}\n", section.name, _server.GetGotoPCFromID(section.id));
  }
  return digest;
}

uint32_t IteratorMethodInfo::GetHashCode() const {
  uint32_t hash = 0;
  for (const unsigned char letter : GetDigest()) hash = hash * HashFactor + letter;
  for (const Section& section : _server.sections) hash = hash * HashFactor + static_cast<uint32_t>(section.id);
  return hash;
}

}  // namespace SkeinDynamicSupport

namespace SkeinDynamicSupportAssemblies {

std::string GetDigestPath(const std::string& outputPath) {
  return Format("{0}/Skein-{1}-02.digest", outputPath, ModuleName);
}

Outcome UpdateAssembly(const std::string& outputPath, bool force) {
  Log::Info("SkeinDynamicSupportAssemblies.UpdateAssembly({0}, {1}, {2}, {3})", ModuleName, false, force, outputPath);
  if (outputPath.empty()) return Outcome::Unchanged;

  std::string text;
  uint32_t hash = ModuleHashSeed;
  int analysed = 0;
  Log::Info("Starting to process types");
  const auto servers = LinkedServersByName();
  for (const auto& server : servers) {
    try {
      const SkeinDynamicSupport::IteratorMethodInfo analysis(*server);
      text += analysis.GetDigest() + "\n";
      hash = hash * HashFactor + analysis.GetHashCode();
      ++analysed;
    } catch (const PanicException& failure) {
      const std::string report =
          Format("\nWhile analysing method of {0} in {1}:\n{2}\n", server->defaultName, ModuleName, failure);
      Log::Error("{0}", report);
      text += report;
    }
  }
  Log::Info("Found {0} routines", analysed);

  Log::Info("Checking if we should build");
  const bool failed = analysed != std::ssize(servers);
  const std::string firstLine = failed ? "" : std::to_string(hash);
  const std::string path = GetDigestPath(outputPath);
  if (!failed && !force && FirstLineOf(path) == firstLine) return Outcome::Unchanged;

  Log::Info("Writing the digest to a file");
  const bool written = WriteDigest(path, firstLine + "\n\nTHIS FILE IS AUTO-GENERATED! DO NOT CHANGE!\n\n" + text);
  return written && !failed ? Outcome::Written : Outcome::Failed;
}

}  // namespace SkeinDynamicSupportAssemblies
