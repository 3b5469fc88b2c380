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

[[noreturn]] void Fail(const char* action, const fs::path& file) {
  throw std::system_error(errno, std::generic_category(), std::string("Cannot ") + action + " '" + file.string() + "'");
}

class OpenFile {
 public:
  OpenFile(fs::path path, int flags, mode_t mode = 0)
      : _path(std::move(path)), _descriptor(::open(_path.c_str(), flags | O_CLOEXEC, mode)) {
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
  fs::path _path;
  int _descriptor;
};

fs::path DefaultHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && fs::path(data).is_absolute()) return fs::path(data) / "hearthward";
  const char* home = std::getenv("HOME");
  return fs::absolute(home && *home ? home : ".") / ".local/share/hearthward";
}

fs::path& HomeFolder() {
  static fs::path folder = DefaultHome();
  return folder;
}

}  // namespace

namespace Files {

const fs::path& Home() { return HomeFolder(); }

void SetHome(fs::path folder) { HomeFolder() = fs::absolute(folder); }

Bytes Read(const fs::path& file) { return OpenFile(file, O_RDONLY).ReadAll(); }

std::string ReadText(const fs::path& file) { return std::string(AsText(Read(file))); }

void Replace(const fs::path& file, ByteView content, Access access) {
  const fs::path folder = fs::absolute(file).parent_path();
  fs::create_directories(folder);

  // What an interrupted write left behind goes first, so that it cannot lend its permissions to the new file.
  const fs::path temporary = folder / ("." + file.filename().string() + ".tmp");
  ::unlink(temporary.c_str());
  try {
    OpenFile output(temporary, O_WRONLY | O_CREAT | O_EXCL, access == Access::OwnerOnly ? 0600 : 0666);
    output.WriteAll(content);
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
  constexpr std::string_view kForbidden("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == std::string_view::npos;
}

}  // namespace Files
