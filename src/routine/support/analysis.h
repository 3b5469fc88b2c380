#pragma once

#include <cstdint>
#include <string>

#include "routine/support/descriptor.h"

namespace SkeinDynamicSupport {

/// A descriptor as text, for reviewing the game's routines and noticing when one changes.
class IteratorMethodInfo {
 public:
  /// Throws when a goto id is not a single bit, or is used twice.
  explicit IteratorMethodInfo(const IServer& server);

  std::string fullName() const;
  std::string GetDigest() const;
  /// The same in every run, as long as the routine's declaration is.
  uint32_t GetHashCode() const;
  std::string ToString() const { return "IteratorMethodInfo for " + fullName(); }

 private:
  std::string Signature() const;

  const IServer& _server;
};

}  // namespace SkeinDynamicSupport

/// Writes the digest of all the routines that are linked into the program.
namespace SkeinDynamicSupportAssemblies {

enum class Outcome { Unchanged, Written, Failed };

std::string GetDigestPath(const std::string& outputPath);

/// Leaves the file alone when no routine has changed since it was written, unless forced. A failed run leaves no hash
/// behind, so that the next one fails again instead of skipping.
Outcome UpdateAssembly(const std::string& outputPath, bool force);

}  // namespace SkeinDynamicSupportAssemblies
