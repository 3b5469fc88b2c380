/*
 * Finds the home folder and reads and replaces whole files through POSIX calls. Replace writes a
 * temporary file beside the target, syncs it, renames it over the target and then syncs the
 * folder; that order is what keeps either the old or the new content whole. OpenFile owns each
 * descriptor used for reading, writing and syncing, and Fail turns errno into the exception that
 * callers see.
 */
#include "engine/os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads errno, so call it straight after the failed system call, before anything else can
// overwrite the value.
[[noreturn]] void Fail(const char* action, const fs::path& file) {
  throw std::system_error(errno, std::generic_category(), std::string("Cannot ") + action + " '" + file.string() + "'");
}

class OpenFile {
 public:
  OpenFile(fs::path path, int flags, mode_t mode = 0)
      : _path(std::move(path)), _descriptor(::open(_path.c_str(), flags | O_CLOEXEC, mode)) {
    // Throwing from the constructor means that the destructor does not run, so a negative
    // descriptor is never closed.
    if (_descriptor < 0) Fail("open", _path);
  }
  ~OpenFile() { ::close(_descriptor); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  Bytes ReadAll() {
    Bytes content;
    std::array<uint8_t, 16384> chunk;
    for (;;) {
      const ssize_t count = ::read(_descriptor, chunk.data(), chunk.size());
      // Zero marks the end of the file. A read may return less than a full chunk before that, so a
      // short count is no reason to stop.
      if (count == 0) return content;
      if (count > 0) {
        content.insert(content.end(), chunk.begin(), chunk.begin() + count);
      } else if (errno != EINTR) {
        Fail("read", _path);
      }
    }
  }

  void WriteAll(ByteView content) {
    while (!content.empty()) {
      const ssize_t count = ::write(_descriptor, content.data(), content.size());
      if (count >= 0) {
        // A write may take just part of the content; the loop goes on with the rest. An
        // interrupted call (EINTR) took nothing and is tried again.
        content = content.subspan(static_cast<size_t>(count));
      } else if (errno != EINTR) {
        Fail("write", _path);
      }
    }
  }

  void Sync() {
    // Some file systems cannot sync folders, and say so with EINVAL.
    if (::fsync(_descriptor) != 0 && errno != EINVAL) Fail("sync", _path);
  }

 private:
  // Must stay declared before the descriptor: members are initialised in this order, and opening
  // uses the stored path.
  fs::path _path;
  int _descriptor;
};

fs::path DefaultHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as if it were not set.
  if (data && fs::path(data).is_absolute()) return fs::path(data) / "hearthward";
  const char* home = std::getenv("HOME");
  return fs::absolute(home && *home ? home : ".") / ".local/share/hearthward";
}

fs::path& HomeFolder() {
  // Worked out on first use, then kept, so later changes to the environment have no effect.
  static fs::path folder = DefaultHome();
  return folder;
}

}  // namespace

namespace Files {

const fs::path& Home() { return HomeFolder(); }

// Made absolute now, so that a later change of the working directory cannot move it.
void SetHome(fs::path folder) { HomeFolder() = fs::absolute(folder); }

UnusableHome::UnusableHome(const fs::path& folder, const std::string& reason)
    : std::runtime_error("The game cannot keep its saves in '" + folder.string() + "': " + reason +
                         ".\nMake that a folder that you can write to, or choose another with --home FOLDER."),
      folder(folder) {}

void MakeHome() {
  const fs::path& home = Home();
  // The nearest part of the path that is there already tells why the rest cannot be made.
  std::error_code unreadable;
  fs::path there = home;
  // Climbs until something exists or the root is reached, which is its own parent. If "/a/b/c" is
  // wanted and just "/a" exists, it ends at "/a"; were that a file, the message would name it.
  while (there != there.parent_path() && fs::status(there, unreadable).type() == fs::file_type::not_found) {
    there = there.parent_path();
  }
  if (fs::exists(there, unreadable) && !fs::is_directory(there, unreadable)) {
    throw UnusableHome(
        home, there == home ? "a file of that name is in the way" : "'" + there.string() + "' is a file, not a folder");
  }

  std::error_code error;
  fs::create_directories(home, error);
  if (error) throw UnusableHome(home, error.message());

  // Saving replaces a file through a new one beside it, so a file must be creatable here, not only readable.
  const fs::path probe = home / ".write-test";
  const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) throw UnusableHome(home, std::generic_category().message(errno));
  ::close(descriptor);
  ::unlink(probe.c_str());
}

Bytes Read(const fs::path& file) { return OpenFile(file, O_RDONLY).ReadAll(); }

std::string ReadText(const fs::path& file) { return std::string(AsText(Read(file))); }

// Any failure up to and including the rename removes the temporary file and leaves the target
// untouched. The folder is synced after that, so an exception from the last step comes when the
// new content is already in place.
void Replace(const fs::path& file, ByteView content, Access access) {
  const fs::path folder = fs::absolute(file).parent_path();
  fs::create_directories(folder);

  // What an interrupted write left behind goes first, so that it cannot lend its permissions to the new file.
  const fs::path temporary = folder / ("." + file.filename().string() + ".tmp");
  ::unlink(temporary.c_str());
  try {
    // O_EXCL insists on creating the file, so the mode given here applies; an existing file would
    // keep its own. The umask still takes its bits away from 0666.
    OpenFile output(temporary, O_WRONLY | O_CREAT | O_EXCL, access == Access::OwnerOnly ? 0600 : 0666);
    output.WriteAll(content);
    // Must come before the rename: otherwise a power cut could leave the new name on a file whose
    // content never reached the disk.
    output.Sync();
    if (::rename(temporary.c_str(), file.c_str()) != 0) Fail("replace", file);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  OpenFile(folder, O_RDONLY | O_DIRECTORY).Sync();
}

void Replace(const fs::path& file, std::string_view content, Access access) { Replace(file, AsBytes(content), access); }

bool IsPlainName(std::string_view name) {
  // The length is given because the third character is a null, at which a plain literal would end.
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == std::string_view::npos;
}

}  // namespace Files
