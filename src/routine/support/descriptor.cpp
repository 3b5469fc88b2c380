/*
 * Keeps the descriptors of routines, found by the type of their state object, and cuts the
 * compiler's spelling of a name into owner and method. Declarations append to a list of linked
 * descriptors, and the first lookup copies that list into a map. A type missing from the map gets
 * a descriptor made on demand. Clearing the map leaves the list alone, so the next lookup rebuilds
 * from it, while a descriptor linked after the map was built is found only after such a rebuild.
 */
#include "routine/support/descriptor.h"

#include "routine/support/analysis.h"
#include "routine/support/declaration.h"

namespace {

constexpr int MaxDeclaredCapacity = 100;
constexpr int MaxLogLength = 10000;
constexpr int serverListPadding = 30;

// A function-local static, because `ROUTINE` rows call `Add` while globals are still being
// initialised, possibly before this file's own.
std::vector<std::shared_ptr<SkeinDynamicSupport::IServer>>& LinkedServers() {
  static std::vector<std::shared_ptr<SkeinDynamicSupport::IServer>> servers;
  return servers;
}

struct Registry {
  // Empty until `Retain` fills it, and again after `Release`.
  std::optional<SkeinDynamicSupport::ServerMap> servers;
  bool assembliesInUse = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

/// `&(anonymous namespace)::Filer::Agent::Load_` is declared in "Filer.Agent".
std::string ScopeOf(std::string_view qualifiedName) {
  constexpr std::string_view Anonymous = "(anonymous namespace)::";
  if (qualifiedName.starts_with('&')) qualifiedName.remove_prefix(1);
  if (qualifiedName.starts_with(Anonymous)) qualifiedName.remove_prefix(Anonymous.size());

  const size_t end = qualifiedName.rfind("::");
  std::string scope(qualifiedName.substr(0, end == std::string_view::npos ? 0 : end));
  for (size_t at = scope.find("::"); at != std::string::npos; at = scope.find("::", at)) scope.replace(at, 2, ".");
  return scope;
}

}  // namespace

std::string_view Routine::Detail::SpelledArgument(std::string_view signature) {
  // The compiler writes "Function() [Parameter = argument]".
  constexpr std::string_view Marker = " = ";
  // For "NameOfValue() [Value = &Game::Run::Menu_]" this gives "&Game::Run::Menu_". Searching for
  // the last bracket keeps any brackets inside the argument. The result is a view into
  // `signature`.
  const size_t start = signature.find(Marker) + Marker.size();
  return signature.substr(start, signature.rfind(']') - start);
}

std::string Routine::Detail::UnqualifiedName(std::string_view qualifiedName) {
  // With neither character present, npos + 1 wraps to 0 and the whole name stays.
  std::string_view name = qualifiedName.substr(qualifiedName.find_last_of(":&") + 1);
  if (name.ends_with('_')) name.remove_suffix(1);
  return std::string(name);
}

namespace SkeinDynamicSupport {

IServer::IServer(std::type_index stateType, std::string_view qualifiedName)
    : iteratorType(stateType),
      ownerName(ScopeOf(qualifiedName)),
      methodName(Routine::Detail::UnqualifiedName(qualifiedName)) {
  // Only the innermost owner is kept: "Filer.Agent" and "Load" give "Agent.Load".
  defaultName = ownerName.empty() ? methodName : ownerName.substr(ownerName.rfind('.') + 1) + "." + methodName;
}

std::string IServer::ToString() const {
  return Format(isFallback ? "ReflectionServer for {0}" : "{0}_Server", fullName());
}

bool IServer::usesGoto() const {
  return std::ranges::any_of(sections, [](const Section& section) { return section.id != 0; });
}

// Resume points are odd, 2 * index + 1: the third section, index 2, begins at 5, and 5 / 2 leads
// back to index 2 in `GetGotoNameFromID`. Id 0 marks a section without a state, so it must not
// match the first of those.
int IServer::GetGotoPCFromID(int id) const {
  const auto section = std::ranges::find(sections, id, &Section::id);
  return id == 0 || section == sections.end() ? EndedPC : 2 * static_cast<int>(section - sections.begin()) + 1;
}

std::string IServer::GetGotoNameFromID(int id) const {
  const int pc = GetGotoPCFromID(id);
  return pc == EndedPC ? std::string() : sections[pc / 2].name;
}

int IServer::GetGotoIDFromName(std::string_view name) const {
  const auto section = std::ranges::find(sections, name, &Section::name);
  return section == sections.end() ? 0 : section->id;
}

// A "{0}" takes the default name as it stands now, so a second call builds on the result of the
// first.
void IServer::SetDefaultName(std::string_view name) { defaultName = Format(name, defaultName); }
void IServer::SetInitialWaitCapacity(int cap) { initialWaitCapacity = std::clamp(cap, 0, MaxDeclaredCapacity); }

void IServer::EnableLogging(int initCap, int maxLength) {
  logInitialCapacity = std::clamp(initCap, 0, MaxDeclaredCapacity);
  logMaximumLength = std::clamp(maxLength, 1, MaxLogLength);
}

// As a goto mark in a body would: an id that is not a single bit, or that an earlier section has, names no state.
void IServer::AddSection(Routine::Steps (*begin)(Routine::Instance&), int id, std::string_view qualifiedName) {
  const bool taken = std::ranges::find(sections, id, &Section::id) != sections.end();
  if (id != 0 && (!Skein::IsValidGotoID(id) || taken)) {
    rejectedGotoIds.push_back(id);
    id = 0;
  }
  // A section whose id was rejected is still appended, as its position sets the order of the body
  // and the resume points of later sections.
  sections.push_back({begin, id, Routine::Detail::UnqualifiedName(qualifiedName)});
}

void Retain() {
  Registry& registry = TheRegistry();
  if (registry.servers) return;
  // The padding leaves room for fallbacks added later.
  registry.servers.emplace().reserve(SkeinDynamicSupportAssembly::GetServerCount() + serverListPadding);
  SkeinDynamicSupportAssembly::GetServers(*registry.servers);
  registry.assembliesInUse = true;
  Log::Info("Successfully Loaded Skein Assemblies");
}

// Fallbacks go with the map and are made again on request. Whoever shares a descriptor keeps it
// alive.
void Release() {
  TheRegistry().servers.reset();
  Log::Info("Skein dynamic support is cleared and will be rebuilt when next needed.");
}

bool assembliesInUse() { return TheRegistry().assembliesInUse; }

std::shared_ptr<const IServer> FindServer(std::type_index iteratorType) {
  Retain();
  const ServerMap& servers = *TheRegistry().servers;
  const auto found = servers.find(iteratorType);
  return found == servers.end() ? nullptr : found->second;
}

std::shared_ptr<const IServer> GetServer(std::type_index iteratorType, IServer (*analyse)()) {
  if (auto server = FindServer(iteratorType)) return server;
  int warningCount = 0;
  auto warningTypes = IteratorMethodInfo::Warning::None;
  return CreateAndCacheServer(iteratorType, analyse, warningCount, warningTypes, nullptr);
}

// Replaces an entry already there, whereas `GetServers` keeps the first.
void AddFallback(std::type_index iteratorType, std::shared_ptr<const IServer> server) {
  Retain();
  (*TheRegistry().servers)[iteratorType] = std::move(server);
}

}  // namespace SkeinDynamicSupport

namespace SkeinDynamicSupportAssembly {

// The reference is to the shared object, not to the vector's element, so it survives growth of the
// list, and settings chained after this call reach the same descriptor that the map hands out.
SkeinDynamicSupport::IServer& Add(SkeinDynamicSupport::IServer server) {
  return *LinkedServers().emplace_back(std::make_shared<SkeinDynamicSupport::IServer>(std::move(server)));
}

int GetServerCount() { return static_cast<int>(LinkedServers().size()); }

void GetServers(SkeinDynamicSupport::ServerMap& servers) {
  for (const auto& server : LinkedServers()) {
    const auto [entry, added] = servers.emplace(server->iteratorType, server);
    if (!added) {
      Log::Fault("The routines {0} and {1} are declared for one state object; {0} keeps it", entry->second->fullName(),
                 server->fullName());
    }
  }
}

}  // namespace SkeinDynamicSupportAssembly
