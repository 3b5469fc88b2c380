#pragma once

#include <optional>

#include "engine/engine.h"
#include "engine/os/bytes.h"

/// How a storage operation went: the operation, its outcome and the reason for a failure, as one set of flags. The
/// slot saves and the game's own save files answer with it.
enum class SaveLoadResult {
  None = 0,

  Init = 2,
  Metadata = 4,
  Save = 8,
  Load = 16,
  Delete = 32,

  Pending = 1,
  Success = 64,
  Failure = 128,
  Busy = 256,

  Subsystem = 512,  // The storage itself failed.
  MissingData = 1024,
  CorruptedData = 2048,
  InsufficientSpace = 4096,
  Cancelled = 8192,        // The operation was refused.
  InvalidVersion = 16384,  // The file comes from a newer game.
};

FLAG_OPERATORS(SaveLoadResult);

namespace SaveLoadResultX {

/// Whether the result shares a flag with any of the sets.
constexpr bool Is(SaveLoadResult result, SaveLoadResult a, SaveLoadResult b = {}, SaveLoadResult c = {}) {
  return (result & (a | b | c)) != SaveLoadResult::None;
}

constexpr bool IsNone(SaveLoadResult result) { return result == SaveLoadResult::None; }
constexpr bool IsPending(SaveLoadResult result) { return Is(result, SaveLoadResult::Pending); }
constexpr bool Completed(SaveLoadResult result) { return !IsNone(result) && !IsPending(result); }
constexpr bool IsSuccess(SaveLoadResult result) { return Is(result, SaveLoadResult::Success); }
constexpr bool IsFailure(SaveLoadResult result) { return Is(result, SaveLoadResult::Failure); }
constexpr bool IsCorrupted(SaveLoadResult result) {
  return IsFailure(result) && Is(result, SaveLoadResult::CorruptedData);
}
constexpr bool IsMissing(SaveLoadResult result) { return IsFailure(result) && Is(result, SaveLoadResult::MissingData); }

constexpr bool InvalidVersion(SaveLoadResult result) {
  return IsFailure(result) && Is(result, SaveLoadResult::InvalidVersion);
}

/// The same questions, for where another wording reads better.
inline constexpr auto Succeeded = IsSuccess;
inline constexpr auto Failed = IsFailure;
inline constexpr auto DidNotComplete = IsPending;
inline constexpr auto WillCompleteLater = IsPending;
inline constexpr auto Exists = Completed;
inline constexpr auto ResultedIn = Is;

}  // namespace SaveLoadResultX

/// The answer to a load: how it went and, on success, the content of the file.
struct LoadResult {
  SaveLoadResult result = SaveLoadResult::None;
  Bytes stream;

  LoadResult() = default;
  /// A bare result is one without content.
  LoadResult(SaveLoadResult outcome, Bytes content = {}) : result(outcome), stream(std::move(content)) {}
  /// The result alone; the content is dropped.
  explicit operator SaveLoadResult() const { return result; }
  /// More flags for the result; the content stays.
  LoadResult& operator|=(SaveLoadResult flags) {
    result = result | flags;
    return *this;
  }

  bool operator==(const LoadResult&) const = default;
};
