#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "routine/support/descriptor.h"

namespace SkeinDynamicSupport {

/// One named state of a routine: its id (a single bit), its name and the resume point at which its section begins.
struct GotoInfo {
  int id = 0;
  int pc = IServer::EndedPC;
  std::string name{};

  bool operator==(const GotoInfo&) const = default;
};

/// Where a descriptor finds each part of a state object, by the names of its fields.
struct IteratorFieldsInfo {
  struct LocalInfo {
    std::string typeName{};
    std::string field{};
    std::optional<std::string> gateway{};  ///< The field that holds the object on which the local lives.

    bool operator==(const LocalInfo&) const = default;
  };

  std::array<std::optional<std::string>, 4> args{};
  std::optional<std::string> return_{};
  std::optional<std::string> this_{};
  std::string pc = "pc";
  std::optional<std::vector<LocalInfo>> locals{};

  bool operator==(const IteratorFieldsInfo&) const = default;
};

/// A routine's declaration as names and numbers: what its descriptor answers, for reviewing the game's routines and
/// for noticing when one of them changes.
class IteratorMethodInfo {
 public:
  enum class Warning { None = 0, UnresettableLocal = 1, MissingThisField = 2 };
  static constexpr int MaxGotos = 32;

  /// Made from the declared row and its field table. A declared goto that is not a single bit of its own has no entry.
  explicit IteratorMethodInfo(std::shared_ptr<const IServer> method);

  /// The state object's type with its owners, as "Troll.Behaviour".
  std::string fullName() const { return ownerName + "." + methodName; }
  /// Appends this routine's part of the digest; each line ends with a line break.
  void GetDigest(std::string& text, int& warningCount, Warning& warningTypes) const;
  /// The same in every run, as long as the routine's declaration is.
  uint32_t GetHashCode() const;
  std::string ToString() const { return "IteratorMethodInfo for " + fullName(); }

  /// Everything but the method.
  bool operator==(const IteratorMethodInfo& other) const;

  std::type_index iteratorType;
  std::shared_ptr<const IServer> method;
  std::string ownerName;
  std::string methodName;
  bool hasThis = false;

  int argCount = 0;
  std::array<std::optional<std::string>, 4> argTypes{};
  std::optional<std::string> returnType{};
  std::array<std::optional<std::string>, 4> argDefaults{};

  std::string defaultName;
  std::string defaultEditorGroup;
  int initWaitCap = IServer::defaultInitialWaitCapacity;
  int logInitCap = -1;
  int logMaxLength = -1;

  /// In body order, the empty entries (id 0) after the rows; none for a routine without gotos.
  std::optional<std::array<GotoInfo, MaxGotos>> gotos{};
  IteratorFieldsInfo fields{};

 private:
  std::string Signature() const;
};

inline IteratorMethodInfo::Warning operator|(IteratorMethodInfo::Warning a, IteratorMethodInfo::Warning b) {
  return static_cast<IteratorMethodInfo::Warning>(static_cast<int>(a) | static_cast<int>(b));
}

/// The analysis of a declared routine's state-object type, made at the first request. Throws for a type that no
/// declaration describes.
const IteratorMethodInfo& GetIteratorMethodInfo(std::type_index iteratorType);

/// The descriptor of a routine that was left out of the registry, made from `analyse` (its field table) and kept in the
/// registry's map. With a log, the analysis's digest and the outcome of each attempt go into it.
std::shared_ptr<const IServer> CreateAndCacheServer(std::type_index iteratorType, IServer (*analyse)(),
                                                    int& warningCount, IteratorMethodInfo::Warning& warningTypes,
                                                    std::string* log);
/// Descriptor types are compiled into the game, never generated while it runs: this always throws.
std::shared_ptr<const IServer> CreateCodeGenServer(const IteratorMethodInfo& info, std::string* log);
/// A descriptor that reaches the state object through the field handles of the analysis.
std::shared_ptr<const IServer> CreateReflectionServer(const IteratorMethodInfo& info);

}  // namespace SkeinDynamicSupport

/// The texts of a descriptor build's log. Every operation does nothing when its log is null.
namespace SkeinDynamicSupportLog {

std::unique_ptr<std::string> StartRetainLog();
void PrependConsoleHeader(std::string* log);
void PrependWarningSummary(std::string* log, int warningCount, SkeinDynamicSupport::IteratorMethodInfo::Warning types);
/// `failure` is empty when the descriptors loaded; `missing` when there were none to load.
void PrependAssemblyLoadResult(std::string* log, int playerServers, int editorServers, bool missing,
                               const std::string& failure);
void AppendServerCodeGenFail(std::string* log, const std::string& typeName, const std::exception& failure);
void AppendServerCreateFail(std::string* log, const std::string& typeName, const std::exception& failure);
void AppendCreateFromTemplateSuccess(std::string* log, const SkeinDynamicSupport::IteratorMethodInfo& info);
void AppendCreateFallbackSuccess(std::string* log, const SkeinDynamicSupport::IteratorMethodInfo& info);
void AppendBlankLine(std::string* log);
/// Ends the log with the number of descriptors and writes it as one entry.
void Complete(std::string* log, int serverCount);

}  // namespace SkeinDynamicSupportLog

/// Writes the digest of the routines that are linked into the program: one entry per routine, sorted by full name,
/// behind a first line that holds the change hash of them all.
namespace SkeinDynamicSupportAssemblies {

enum class Outcome { Unchanged, Written, Failed };

constexpr std::string_view ModuleName = "Hearthward";

/// The digest file in the output folder.
std::string GetDigestPath(const std::string& outputPath);

/// Leaves the file alone when no routine has changed since it was last written, unless forced. A run with any failure
/// writes the digest with an empty first line, so that the next run builds again, and answers `Failed`; so does a
/// digest that cannot be written.
Outcome UpdateAssembly(const std::string& outputPath, bool force,
                       const std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>>& servers);
/// The same over every routine that is linked into the program.
Outcome UpdateAssembly(const std::string& outputPath, bool force);
/// A run without an output folder, which only says that it was asked for.
Outcome UpdateAssemblyToGeneratedPath(bool force);

/// Every linked descriptor, in the order of the digest.
std::vector<std::shared_ptr<const SkeinDynamicSupport::IServer>> LinkedServers();

}  // namespace SkeinDynamicSupportAssemblies
