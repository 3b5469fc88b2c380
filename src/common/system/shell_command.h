#pragma once

#include <string>
#include <vector>

/// Starts external programs, directly and never through a shell. No failure escapes: the plain forms log it, the
/// others are silent.
namespace ShellCommand {

using Arguments = std::vector<std::string>;

/// Waits for the program and gives its standard output, or nothing when it could not be run.
std::string ExecuteSync(const std::string& command, const Arguments& args = {});
std::string ExecuteSyncNoException(const std::string& command, const Arguments& args = {});

/// Says whether the program started, and discards what it prints.
bool ExecuteASync(const std::string& command, const Arguments& args = {});
bool ExecuteASyncNoException(const std::string& command, const Arguments& args = {});

/// Commands cannot be looked up on this platform, so this warns and gives `defaultTo`.
bool Exists(const std::string& command, bool defaultTo);

}  // namespace ShellCommand
