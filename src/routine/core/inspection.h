#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/collections/array_x.h"
#include "routine/core/skein.h"

/// Who a routine is, in terms that still make sense once it is gone.
struct Skein::ID {
  std::string name;
  std::string editorGroup;
  std::string ownerPath;  ///< Of the parent of the owner's object.
  std::string ownerName;
  int ownerInstID = 0;

  bool operator==(const ID&) const = default;
  size_t GetHashCode() const;
  const std::string& ToString() const { return name; }
  Ref<SceneObject> TryFindOwner() const;
};

/// One routine in a trace of everything that a routine calls.
struct Skein::CallStackTraceEntry {
  CallStackTraceEntry(const Skein& routine, int callDepth);
  bool Match(const Skein& routine, int callDepth) const;

  ID id;
  std::string stateName;
  bool isPaused;
  int depth;
  int state;
};

/// A snapshot of a routine: where it stands, what it waits on and what has happened to it since it first failed.
struct Skein::Inspection {
  struct Clause {
    std::string str;
    int depth = -1;  ///< Below the prime clause; -1 for a slot outside its tree.
    int depthOrder = 0;
    ID calleeID;

    bool operator==(const Clause&) const = default;
  };

  struct LogLine {
    enum class Type { StateChange, General, Goto, SkipStart, SkipStop, Exception, ClauseExpansion };

    struct Frame {
      std::string declaringTypeName;
      std::string methodName;
      std::string fileName;
      int lineNum = 0;

      bool operator==(const Frame&) const = default;
    };

    Type type = Type::General;
    int32_t timeStamp0 = 0;  ///< The low and high halves of the date and time.
    int32_t timeStamp1 = 0;
    State newState = State::Stopped;
    std::string general;
    std::string goto_;
    int prevSize = 0;
    int newSize = 0;
    std::vector<Frame> frames;

    bool operator==(const LogLine&) const = default;
  };

  std::vector<ID> callStackIDs;
  std::string fileName;
  std::string lastGotoName;
  State state = State::Stopped;
  bool pausedInCallStack = false;
  int pc = 0;
  int lineNumber = 0;
  std::vector<Clause> clauses;  ///< One a slot; none while the routine waits on nothing.
  int logInitCap = 0;
  int logMaxLength = 0;
  std::vector<LogLine> log;

  bool operator==(const Inspection&) const = default;
  static bool Compare(const Inspection& l, const Inspection& r) {
    return ArrayX::ContentsEqual(l.callStackIDs, r.callStackIDs) && l.fileName == r.fileName &&
           l.lastGotoName == r.lastGotoName && l.state == r.state && l.pausedInCallStack == r.pausedInCallStack &&
           l.pc == r.pc && l.lineNumber == r.lineNumber && ArrayX::ContentsEqual(l.clauses, r.clauses) &&
           l.logInitCap == r.logInitCap && l.logMaxLength == r.logMaxLength && ArrayX::ContentsEqual(l.log, r.log);
  }

  /// The innermost frame of the current call stack that runs a routine's body, leaving out this call and its caller.
  static std::optional<LogLine::Frame> GetCurrentRoutineFrame();
};
