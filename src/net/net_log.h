/*
 * Pairs each log function with a level, and forwards a message only if ShouldDisplay lets that
 * level through.
 */
#pragma once

#include "engine/engine.h"

// Levels are compared by size, not tested as flags: a limit of Warning (4) passes Critical, Error
// and Warning but drops Info (8).
enum class NetworkingLogLevel { Silent = 0, Critical = 1, Error = 2, Warning = 4, Info = 8 };

/// The log, gated by the connection manager's `logLevel`: `NetLog::Info("Sent {0}", count)`.
namespace NetLog {

bool ShouldDisplay(NetworkingLogLevel level);

struct Channel {
  NetworkingLogLevel gate;
  Log::Channel log;

  template <class... Args>
  void operator()(std::string_view pattern, const Args&... args) const {
    if (ShouldDisplay(gate)) log(pattern, args...);
  }
};

inline constexpr Channel Critical{NetworkingLogLevel::Critical, Log::Error};
inline constexpr Channel Error{NetworkingLogLevel::Error, Log::Error};
inline constexpr Channel Warning{NetworkingLogLevel::Warning, Log::Warning};
inline constexpr Channel Info{NetworkingLogLevel::Info, Log::Info};

}  // namespace NetLog
