#pragma once

/// Which game this is.
struct BuildInfo {
  /// The version of the game that the menus and `--version` show.
  static constexpr const char* version = "1.0.2";
  /// Saves record it, and both peers of a co-op game must have the same.
  static constexpr int revision = 17375;
  /// The source that it was built from.
  static const char* const hash;
  static const char* const branch;
};
