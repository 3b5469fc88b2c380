#include "routine/support/analysis.h"

#include <filesystem>
#include <fstream>

#include "routine/core/panic.h"
#include "routine/core/skein.h"

namespace {

using SkeinDynamicSupport::IServer;
using SkeinDynamicSupport::IteratorMethodInfo;
using Warning = IteratorMethodInfo::Warning;

constexpr auto HashFactor = static_cast<uint32_t>(-1521134295);
constexpr uint32_t ModuleHashSeed = 0xD85D3660;
constexpr size_t AnalysisCacheCapacity = 100;

/// The compiler spells `Game::RunSignal`; the digest writes "Game.RunSignal".
std::string Readable(std::string_view spelled) {
  std::string text(spelled);
  for (size_t at = text.find("::"); at != std::string::npos; at = text.find("::", at)) text.replace(at, 2, ".");
  return text;
}

/// Of "Routine.Return<bool>", "bool".
std::string HeldType(const std::string& returnSlotType) {
  const size_t open = returnSlotType.find('<');
  const size_t close = returnSlotType.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return returnSlotType;
  return returnSlotType.substr(open + 1, close - open - 1);
}

/// A string hash that does not change between runs or builds.
uint32_t StableHash(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const unsigned char letter : text) hash = (hash ^ letter) * 16777619u;
  return hash;
}

struct Hasher {
  uint32_t hash = 17;
  void Add(int value) { hash = hash * HashFactor + static_cast<uint32_t>(value); }
  void Add(bool value) { Add(value ? 1 : 2); }
  void Add(const std::string& text) { Add(static_cast<int>(StableHash(text))); }
  void Add(const std::optional<std::string>& text) { text ? Add(*text) : Add(0); }
};

void IndentLines(std::string& text) {
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) text.insert(at + 1, "\t");
}

std::string FirstLineOf(const std::string& path) {
  std::string line;
  std::ifstream file(path);
  std::getline(file, line);
  return line;
}

std::unordered_map<std::type_index, std::unique_ptr<IteratorMethodInfo>>& AnalysisCache() {
  static auto& cache = []() -> auto& {
    auto& made = *new std::unordered_map<std::type_index, std::unique_ptr<IteratorMethodInfo>>;
    made.reserve(AnalysisCacheCapacity);
    return made;
  }();
  return cache;
}

}  // namespace

namespace SkeinDynamicSupport {

IteratorMethodInfo::IteratorMethodInfo(std::shared_ptr<const IServer> declared)
    : iteratorType(declared->iteratorType),
      method(std::move(declared)),
      ownerName(method->ownerName),
      methodName(method->methodName),
      hasThis(method->hasThis),
      argCount(method->argCount),
      defaultName(method->defaultName),
      defaultEditorGroup(method->defaultEditorGroup),
      initWaitCap(method->initialWaitCapacity),
      logInitCap(method->logInitialCapacity),
      logMaxLength(method->logMaximumLength) {
  const std::vector<FieldInfo>& slots = method->slots;
  for (int index = 0; index < std::min(argCount, 4); ++index) {
    const FieldInfo& slot = slots.at(index);
    argTypes[index] = Readable(slot.typeName);
    if (!slot.defaultText.empty()) argDefaults[index] = slot.defaultText;
    if (!slot.name.empty()) fields.args[index] = slot.name;
  }
  if (std::ssize(slots) > argCount) {
    returnType = HeldType(Readable(slots[argCount].typeName));
    fields.return_ = slots[argCount].name;
  }
  if (hasThis) fields.this_ = "self";
  if (!method->locals.empty()) {
    fields.locals.emplace();
    for (const FieldInfo& local : method->locals) fields.locals->push_back({Readable(local.typeName), local.name, {}});
  }

  // The declaration has already left out the ids that are not single bits of their own.
  if (method->usesGoto()) {
    gotos.emplace();
    size_t row = 0;
    for (const Section& section : method->sections) {
      if (section.id == 0 || row == MaxGotos) continue;
      (*gotos)[row++] = {section.id, method->GetGotoPCFromID(section.id), section.name};
    }
  }
}

bool IteratorMethodInfo::operator==(const IteratorMethodInfo& other) const {
  return iteratorType == other.iteratorType && ownerName == other.ownerName && methodName == other.methodName &&
         hasThis == other.hasThis && argCount == other.argCount && argTypes == other.argTypes &&
         returnType == other.returnType && argDefaults == other.argDefaults && defaultName == other.defaultName &&
         defaultEditorGroup == other.defaultEditorGroup && initWaitCap == other.initWaitCap &&
         logInitCap == other.logInitCap && logMaxLength == other.logMaxLength && gotos == other.gotos &&
         fields == other.fields;
}

std::string IteratorMethodInfo::Signature() const {
  std::string items = hasThis ? ownerName.substr(ownerName.rfind('.') + 1) + " this" : "";
  const auto add = [&items](const std::string& item) { items += items.empty() ? item : ", " + item; };
  for (int index = 0; index < std::min(argCount, 4); ++index) {
    std::string item = Format("{0} {1}", argTypes[index].value_or(""), fields.args[index].value_or("[unused]"));
    if (argDefaults[index]) item += Format(" = {0}", *argDefaults[index]);
    add(item);
  }
  if (returnType) add(Format("Routine.Return<{0}> {1}", *returnType, fields.return_.value_or("[unused]")));
  return fullName() + "(" + items + ")";
}

void IteratorMethodInfo::GetDigest(std::string& text, int& warningCount, Warning& warningTypes) const {
  text += Format("[Routine.DefaultName(\"{0}\")]\n", defaultName);
  text += Format("[Routine.DefaultEditorGroup(\"{0}\")]\n", defaultEditorGroup);
  text += Format("[Routine.InitialWaitCapacity({0})]\n", initWaitCap);
  if (logInitCap >= 0) text += Format("[Routine.EnableLogging({0}, {1})]\n", logInitCap, logMaxLength);
  if (gotos) text += "[Routine.UsesGoto]\n";
  text += Signature() + "\n";

  if (!fields.locals) {
    text += "\tlocals: 0\n";
  } else {
    text += "\tlocals:\n";
    for (const IteratorFieldsInfo::LocalInfo& local : *fields.locals) {
      text += Format("\t\t{0} {1}", local.typeName, local.field);
      if (local.gateway) {
        text += " (WARNING: UnresettableLocal)";
        ++warningCount;
        warningTypes = warningTypes | Warning::UnresettableLocal;
      }
      text += "\n";
    }
  }

  if (!gotos) return;
  text += "\tgotos:\n";
  for (const GotoInfo& row : *gotos) {
    if (row.id == 0) continue;
    const std::string name = row.name.empty() ? Format("1 << {0}", Skein::GetStateIDBitIndex(row.id)) : row.name;
    text += Format("\t\t{0}: {1}\n", name, row.pc);
  }
}

uint32_t IteratorMethodInfo::GetHashCode() const {
  Hasher hasher;
  hasher.Add(ownerName);
  hasher.Add(methodName);
  hasher.Add(hasThis);
  hasher.Add(argCount);
  for (int index = 0; index < 4; ++index) {
    hasher.Add(argTypes[index]);
    hasher.Add(argDefaults[index]);
    hasher.Add(fields.args[index]);
  }
  hasher.Add(returnType);
  hasher.Add(fields.return_);
  hasher.Add(fields.this_);
  hasher.Add(fields.pc);
  hasher.Add(defaultName);
  hasher.Add(defaultEditorGroup);
  hasher.Add(initWaitCap);
  hasher.Add(logInitCap);
  hasher.Add(logMaxLength);
  hasher.Add(gotos.has_value());
  if (gotos) {
    for (const GotoInfo& row : *gotos) {
      hasher.Add(row.id);
      hasher.Add(row.pc);
      hasher.Add(row.name);
    }
  }
  hasher.Add(fields.locals.has_value());
  if (fields.locals) {
    for (const IteratorFieldsInfo::LocalInfo& local : *fields.locals) {
      hasher.Add(local.typeName);
      hasher.Add(local.field);
      hasher.Add(local.gateway);
    }
  }
  return hasher.hash;
}

const IteratorMethodInfo& GetIteratorMethodInfo(std::type_index iteratorType) {
  auto& cache = AnalysisCache();
  if (const auto found = cache.find(iteratorType); found != cache.end()) return *found->second;
  const auto server = FindServer(iteratorType);
  if (!server) Panic::ReflectionX::ThrowMissingIteratorMethod(iteratorType);
  return *cache.emplace(iteratorType, std::make_unique<IteratorMethodInfo>(server)).first->second;
}

std::shared_ptr<const IServer> CreateCodeGenServer(const IteratorMethodInfo& info, std::string* log) {
  if (log) *log += Format("Begun translating template for {0}.{1}...\n", info.ownerName, info.methodName);
  Panic::Throw("Generating descriptor types while the game runs is not supported; {0} has none compiled in",
               info.fullName());
}

std::shared_ptr<const IServer> CreateReflectionServer(const IteratorMethodInfo& info) {
  auto server = std::make_shared<IServer>(*info.method);
  server->isFallback = true;
  return server;
}

std::shared_ptr<const IServer> CreateAndCacheServer(std::type_index iteratorType, IServer (*analyse)(),
                                                    int& warningCount, Warning& warningTypes, std::string* log) {
  const IteratorMethodInfo info(std::make_shared<IServer>(analyse()));
  if (log) info.GetDigest(*log, warningCount, warningTypes);

  std::shared_ptr<const IServer> server;
  try {
    server = CreateCodeGenServer(info, log);
    SkeinDynamicSupportLog::AppendCreateFromTemplateSuccess(log, info);
  } catch (const std::exception& failure) {
    SkeinDynamicSupportLog::AppendServerCodeGenFail(log, info.fullName(), failure);
    try {
      server = CreateReflectionServer(info);
      SkeinDynamicSupportLog::AppendCreateFallbackSuccess(log, info);
    } catch (const std::exception& fallbackFailure) {
      SkeinDynamicSupportLog::AppendServerCreateFail(log, info.fullName(), fallbackFailure);
      Panic::Skein::ThrowSupportFailure(info.ownerName, info.methodName, fallbackFailure);
    }
  }
  SkeinDynamicSupportLog::AppendBlankLine(log);
  AddFallback(iteratorType, server);
  return server;
}

}  // namespace SkeinDynamicSupport

namespace SkeinDynamicSupportLog {

namespace {

void Prepend(std::string* log, const std::string& text) {
  if (log) log->insert(0, text);
}

void Append(std::string* log, const std::string& text) {
  if (log) *log += text;
}

std::string Indented(const std::exception& failure) {
  std::string text = failure.what();
  IndentLines(text);
  return text;
}

}  // namespace

std::unique_ptr<std::string> StartRetainLog() {
  constexpr size_t Capacity = 1000;
  auto log = std::make_unique<std::string>();
  log->reserve(Capacity);
  return log;
}

void PrependConsoleHeader(std::string* log) {
  Prepend(log,
          "Building skein dynamic support, details below...\n"
          "(This log is kept only when the descriptors' deep log is asked for.)\n");
}

void PrependWarningSummary(std::string* log, int warningCount, Warning types) {
  if (warningCount == 0) return Prepend(log, "\nNo warnings.\n\n");
  std::string text = Format("\n{0} warning(s) of the following type(s):\n", warningCount);
  const auto has = [types](Warning kind) { return (static_cast<int>(types) & static_cast<int>(kind)) != 0; };
  if (has(Warning::MissingThisField)) {
    text +=
        "\tMissingThisField:\n\t\tThe routine keeps no owner field, so it shows no owner and cannot stop with one,"
        "\n\t\talthough it is a member of a scene component."
        "\n\t\tThis can be due to the method lacking any tuse of its fellow instance fields or methods.\n";
  }
  if (has(Warning::UnresettableLocal)) {
    text +=
        "\tUnresettableLocal:\n\t\tLocal variable cannot be reset.\n\t\tResetting this routine WILL NOT affect this "
        "variable's value. "
        "\n\t\tThis can be due to the variable not being assigned a value outside of a locally defined lambda.\n";
  }
  Prepend(log, text);
}

void PrependAssemblyLoadResult(std::string* log, int playerServers, int editorServers, bool missing,
                               const std::string& failure) {
  if (missing) return Prepend(log, "\nFailed to find assemblies. Dynamic support will be built now...\n");
  if (!failure.empty()) {
    std::string text = failure;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) text.insert(at + 1, "\t");
    return Prepend(log, "\nFailed to load assemblies:\n\t" + text + "\n\n");
  }
  Prepend(log, Format("\nDynamic support assemblies loaded.\nPlayer servers: {0}, editor servers: {1}.\n",
                      playerServers, editorServers));
}

void AppendServerCodeGenFail(std::string* log, const std::string& typeName, const std::exception& failure) {
  Append(log,
         "Failed to use code-generation to create a server for '" + typeName + "':\n\t" + Indented(failure) + "\n\n");
}

void AppendServerCreateFail(std::string* log, const std::string& typeName, const std::exception& failure) {
  Append(log, "Failed to create a server for '" + typeName + "':\n\t" + Indented(failure) + "\n\n");
}

void AppendCreateFromTemplateSuccess(std::string* log, const SkeinDynamicSupport::IteratorMethodInfo& info) {
  Append(log, "Created code-generation-based server for '" + info.ownerName + "." + info.methodName + "'.\n");
}

void AppendCreateFallbackSuccess(std::string* log, const SkeinDynamicSupport::IteratorMethodInfo& info) {
  Append(log, "Created reflection-based server for '" + info.ownerName + "." + info.methodName + "'.\n");
}

void AppendBlankLine(std::string* log) { Append(log, "\n"); }

void Complete(std::string* log, int serverCount) {
  if (!log) return;
  *log += Format("Finished with {0} servers.\n", serverCount);
  Log::Info("{0}", *log);
}

}  // namespace SkeinDynamicSupportLog

namespace SkeinDynamicSupportAssemblies {

std::string GetDigestPath(const std::string& outputPath) {
  return (std::filesystem::path(outputPath) / Format("Skein-{0}-02.digest", ModuleName)).string();
}

std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>> LinkedServers() {
  SkeinDynamicSupport::ServerMap map;
  SkeinDynamicSupportAssembly::GetServers(map);
  std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>> servers;
  for (const auto& [type, server] : map) servers.push_back(server);
  return servers;
}

Outcome UpdateAssembly(const std::string& outputPath, bool force) {
  return UpdateAssembly(outputPath, force, LinkedServers());
}

Outcome UpdateAssemblyToGeneratedPath(bool force) { return UpdateAssembly("", force); }

Outcome UpdateAssembly(const std::string& outputPath, bool force,
                       const std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>>& given) {
  Log::Info("SkeinDynamicSupportAssemblies.UpdateAssembly({0}, {1}, {2}, {3})", ModuleName, false, force, outputPath);
  if (outputPath.empty()) return Outcome::Unchanged;

  const std::string path = GetDigestPath(outputPath);
  std::string text;
  text.reserve(5000);
  std::string failures;
  bool failed = false;

  Log::Info("Trying to Get Source Types");
  auto servers = given;
  std::ranges::stable_sort(servers, {},
                           [](const auto& server) { return server->ownerName + "." + server->methodName; });

  Log::Info("Starting to process types");
  std::vector<IteratorMethodInfo> analyses;
  analyses.reserve(std::max<size_t>(servers.size(), 100));
  int warningCount = 0;
  Warning warningTypes = Warning::None;
  for (const auto& server : servers) {
    try {
      IteratorMethodInfo& analysis = analyses.emplace_back(server);
      analysis.GetDigest(text, warningCount, warningTypes);
      text += "\n";
      for (const int id : server->rejectedGotoIds) {
        Log::Warning("The goto id {0} of {1} is not a single bit of its own and was left out", id, analysis.fullName());
      }
    } catch (const std::exception& failure) {
      failed = true;
      const std::string report = Format("\nWhile analysing method of {0}.{1} in {2}:\n{3}\n", server->ownerName,
                                        server->methodName, ModuleName, failure.what());
      Log::Error("{0}", report);
      failures += report;
    }
  }
  Log::Info("Found {0} routines", analyses.size());

  Log::Info("Checking if we should build");
  uint32_t hash = ModuleHashSeed;
  for (const IteratorMethodInfo& analysis : analyses) hash = hash * HashFactor + analysis.GetHashCode();
  const std::string firstLine = failed ? "" : std::to_string(hash);
  std::error_code missing;
  if (!failed && !force && std::filesystem::exists(path, missing) && FirstLineOf(path) == firstLine) {
    return Outcome::Unchanged;
  }
  text.insert(0, firstLine + "\n\nTHIS FILE IS AUTO-GENERATED! DO NOT CHANGE!\n\n");
  text += failures;

  Log::Info("Writing the digest to a file");
  std::error_code notMade;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), notMade);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!(file << text << std::flush)) {
    Log::Error("Could not write the routine digest to {0}", path);
    return Outcome::Failed;
  }
  if (failed) Log::Error("The routine digest at {0} records failures; see its end", path);
  return failed ? Outcome::Failed : Outcome::Written;
}

}  // namespace SkeinDynamicSupportAssemblies
