#include "common/system/shell_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

#include "engine/core/log.h"

namespace {

using ShellCommand::Arguments;

enum class OnFailure { Report, StaySilent };

class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : _descriptor(descriptor) {
    if (descriptor < 0) throw std::system_error(errno, std::generic_category());
  }
  FileDescriptor(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(_descriptor); }

  int get() const { return _descriptor; }

 private:
  int _descriptor;
};

pid_t Start(const std::string& command, Arguments args, const FileDescriptor& output) {
  args.insert(args.begin(), command);
  std::vector<char*> argv;
  for (std::string& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t process = 0;
  const int error = posix_spawnp(&process, command.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category());
  return process;
}

std::string ReadToEnd(const FileDescriptor& input) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(input.get(), buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, count);
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

std::string RunAndCollect(const std::string& command, const Arguments& args) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
  const FileDescriptor readingEnd(ends[0]);
  const pid_t process = Start(command, args, FileDescriptor(ends[1]));
  std::string output = ReadToEnd(readingEnd);
  waitpid(process, nullptr, 0);
  return output;
}

bool RunInBackground(const std::string& command, const Arguments& args) {
  // Those that have ended since the last call are reaped here, since nobody waits for them.
  static std::vector<pid_t> running;
  std::erase_if(running, [](pid_t process) { return waitpid(process, nullptr, WNOHANG) != 0; });
  running.push_back(Start(command, args, FileDescriptor(open("/dev/null", O_WRONLY | O_CLOEXEC))));
  return true;
}

template <class Result>
Result Try(Result (*run)(const std::string&, const Arguments&), const std::string& command, const Arguments& args,
           OnFailure onFailure) {
  try {
    return run(command, args);
  } catch (const std::exception& failure) {
    if (onFailure == OnFailure::Report)
      Log::Error("Exception when running command \"{0}\": {1}", command, failure.what());
    return Result();
  }
}

}  // namespace

std::string ShellCommand::ExecuteSync(const std::string& command, const Arguments& args) {
  return Try(RunAndCollect, command, args, OnFailure::Report);
}

std::string ShellCommand::ExecuteSyncNoException(const std::string& command, const Arguments& args) {
  return Try(RunAndCollect, command, args, OnFailure::StaySilent);
}

bool ShellCommand::ExecuteASync(const std::string& command, const Arguments& args) {
  return Try(RunInBackground, command, args, OnFailure::Report);
}

bool ShellCommand::ExecuteASyncNoException(const std::string& command, const Arguments& args) {
  return Try(RunInBackground, command, args, OnFailure::StaySilent);
}

bool ShellCommand::Exists(const std::string&, bool defaultTo) {
  Log::Warning("Cannot currently check command existance on this platform.");
  return defaultTo;
}
