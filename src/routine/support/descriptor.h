#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "routine/core/steps.h"

namespace Routine {

/// The state object of one routine, as the engine sees it: what outlives the frames of its sections.
class Instance {
 public:
  virtual ~Instance() = default;

  /// Remembers the locals as they are now; they belong to the reset point.
  virtual void RecordLocals() {}
  /// Puts the recorded locals back, or fresh ones when none were recorded.
  virtual void RestoreLocals() {}
  virtual void ResetLocals() {}
};

}  // namespace Routine

/// The registry of routine descriptors.
namespace SkeinDynamicSupport {

/// A stretch of a routine's body with a coroutine of its own. One with an id is a named state.
struct Section {
  Routine::Steps (*begin)(Routine::Instance&) = nullptr;
  int id = 0;
  std::string name{};
};

/// An argument, result or local of a state object.
struct FieldInfo {
  std::string name{};
  std::string typeName{};
  const std::type_info* type = nullptr;
  void* (*address)(Routine::Instance&) = nullptr;
  std::string defaultText{};  ///< Of an argument with a declared default.
};

/// The descriptor of a routine: what all routines made from one method or one state object share.
///
/// A resume point is twice a section's index before the mark that records its state, and one more behind that mark.
struct IServer {
  static constexpr int defaultInitialWaitCapacity = 5;
  static constexpr int logDefaultInitialCapacity = 50;
  static constexpr int logDefaultMaximumLength = 500;
  static constexpr int EndedPC = -1;

  /// Derives the default name from the routine's qualified name: `Game::Run_` becomes "Game.Run".
  IServer(std::type_index stateType, std::string_view qualifiedName);

  std::string ToString() const;
  /// The state object's type with its owners, as "Troll.Behaviour".
  std::string fullName() const { return ownerName + "." + methodName; }

  bool usesGoto() const;
  /// `EndedPC` for an id that the routine does not have, so that a jump to it ends the routine.
  int GetGotoPCFromID(int id) const;
  std::string GetGotoNameFromID(int id) const;
  int GetGotoIDFromName(std::string_view name) const;

  void SetDefaultName(std::string_view name);
  void SetInitialWaitCapacity(int cap);
  void EnableLogging(int initCap, int maxLength);
  void AddSection(Routine::Steps (*begin)(Routine::Instance&), int id, std::string_view qualifiedName);

  std::type_index iteratorType;
  std::string ownerName;  ///< With its enclosing types.
  std::string methodName;
  bool hasThis = false;
  bool isFallback = false;  ///< Made at first use, for a routine that was never declared.

  std::string defaultName;
  std::string defaultEditorGroup = "Default";
  int initialWaitCapacity = defaultInitialWaitCapacity;
  int logInitialCapacity = -1;
  int logMaximumLength = -1;

  int argCount = 0;
  std::vector<FieldInfo> slots;  ///< The arguments, then the result if there is one.
  std::vector<FieldInfo> locals;
  std::function<void(Routine::Instance&)> writeDefaults;
  std::vector<Section> sections;
  std::vector<int> rejectedGotoIds;  ///< Declared on sections, but not single bits of their own.
};

using ServerMap = std::unordered_map<std::type_index, std::shared_ptr<const IServer>>;

/// Takes in the descriptors that are linked into the game, unless that has been done.
void Retain();
/// Forgets them until the next lookup. Routines keep the descriptors they hold.
void Release();
bool assembliesInUse();

/// The descriptor of a state-object type. One that was never declared is described by `analyse`, once.
std::shared_ptr<const IServer> GetServer(std::type_index iteratorType, IServer (*analyse)());
/// Null when there is none so far.
std::shared_ptr<const IServer> FindServer(std::type_index iteratorType);
/// Keeps a descriptor made for a routine that the registry left out.
void AddFallback(std::type_index iteratorType, std::shared_ptr<const IServer> server);

}  // namespace SkeinDynamicSupport

/// The descriptors that the game's declarations link in before `main` runs.
namespace SkeinDynamicSupportAssembly {
SkeinDynamicSupport::IServer& Add(SkeinDynamicSupport::IServer server);
int GetServerCount();
void GetServers(SkeinDynamicSupport::ServerMap& servers);
}  // namespace SkeinDynamicSupportAssembly
