#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/format.h"

/// The functions that were running at some point, innermost first.
class StackTrace {
 public:
  static StackTrace Capture();
  /// The name of the function that runs at the address, such as "Archer::Shoot(int)", or its offset for addr2line.
  static std::string FunctionAt(const void* address);
  /// The names of the functions. One that is private to its file shows as an offset for addr2line.
  std::vector<std::string> Functions() const;
  std::string ToString() const;

 private:
  std::array<void*, 14> _addresses{};
  int _depth = 0;
};

/// An error that remembers where it was thrown, so that its fault can tell.
class TracedError : public std::runtime_error {
 public:
  explicit TracedError(const std::string& message) : std::runtime_error(message) {}
  StackTrace trace = StackTrace::Capture();
};

/// The program's log. A *fault* is a mistake in our own code or content: the game goes on, but tests fail.
namespace Log {

enum class Level { Info, Warning, Error, Fault };

struct Entry {
  Level level = Level::Info;
  std::string message;
  std::string context;  ///< The name of the object concerned, if any.
  std::string trace;    ///< Where a fault was thrown, if known.
};

/// Safe on any thread. The listeners hear another thread's entries on the main thread, at its next entry or frame.
void Write(Level level, std::string message, const Object* context = nullptr);
/// Logs a caught exception as a fault.
void Exception(const std::exception& error, Ref<Object> context = nullptr);

/// Writes entries of one level: `Log::Error("No pool for {0}", prefab)`, optionally with the object concerned first.
struct Channel {
  Level level;

  template <class... Args>
  void operator()(std::string_view pattern, const Args&... args) const {
    Write(level, Format(pattern, args...));
  }
  template <class... Args>
  void operator()(Ref<Object> context, std::string_view pattern, const Args&... args) const {
    Write(level, Format(pattern, args...), context.get());
  }
};

inline constexpr Channel Info{Level::Info};
inline constexpr Channel Warning{Level::Warning};
inline constexpr Channel Error{Level::Error};
inline constexpr Channel Fault{Level::Fault};

Event<const Entry&>& OnEntry();
/// Hands the listeners what other threads have logged since. The main thread calls it once a frame.
void AnnounceQueued();
int faultCount();

/// Copies the log to a file from now on; the log of the run before is kept beside it.
void OpenFile(const std::string& path);
/// The least level that also goes to the standard error stream.
void setConsoleLevel(Level level);

}  // namespace Log

/// A boundary: runs `action`, and logs what it throws as a fault of `context`. False when it threw.
template <class Action>
bool Guarded(const Object* context, Action&& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    Log::Exception(error, context);
    return false;
  }
}
