/*
 * Prints log entries to the console and a file, then passes them to the listeners of OnEntry. Any
 * thread may write: its entry is printed at once under outputMutex, but listeners run on the main
 * thread only, so entries of other threads wait in a queue. The queue is emptied by
 * AnnounceQueued, which also runs whenever the main thread logs. Stack traces are captured as bare
 * addresses and turned into names only when asked for.
 */
#include "engine/core/log.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex outputMutex;
std::FILE* logFile = nullptr;
Log::Level consoleLevel = Log::Level::Error;
std::atomic<int> faults = 0;
// Needs no lock, as it is read and written on the main thread only.
bool isAnnouncing = false;

/// Entries of other threads, which the listeners hear on the main thread.
std::mutex queueMutex;
std::deque<Log::Entry> queued;
constexpr size_t MostQueued = 1000;

std::string LookUpNameAt(const void* address) {
  Dl_info info{};
  dladdr(address, &info);
  // A return address points behind its call, and one less lies within it.
  const auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase) - 1;
  if (!info.dli_sname) return Format("0x{0:x}", offset);
  // The demangler allocates with malloc, hence std::free. It returns null for names that are not
  // mangled, such as those of C functions, and the raw name serves instead.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, nullptr),
                                                    std::free);
  return name ? name.get() : info.dli_sname;
}

/// A function stays at its address while the program runs, and looking one up searches the whole symbol table: a
/// unit's remote methods are named in the log each time one is taken from its pool.
std::string NameAt(const void* address) {
  static std::mutex namesMutex;
  static std::unordered_map<const void*, std::string> names;
  const std::lock_guard lock(namesMutex);
  const auto [entry, isNew] = names.try_emplace(address);
  if (isNew) {
    try {
      entry->second = LookUpNameAt(address);
    } catch (...) {
      // Without this a failed lookup would leave an empty name behind, which later calls would
      // take for the answer.
      names.erase(entry);
      throw;
    }
  }
  return entry->second;
}

void Print(const Log::Entry& entry) {
  // Indexed by Log::Level, so the order must match that enumeration.
  static constexpr const char* levelNames[] = {"info", "warning", "error", "FAULT"};
  std::string line = Format("[{0}] {1}", levelNames[static_cast<int>(entry.level)], entry.message);
  if (!entry.context.empty()) line += Format(" (in {0})", entry.context);
  line += "\n" + entry.trace;

  const std::lock_guard lock(outputMutex);
  if (entry.level >= consoleLevel) std::fputs(line.c_str(), stderr);
  if (!logFile) return;
  std::fputs(line.c_str(), logFile);
  // Flushed line by line, so that the last entries are in the file if the process crashes.
  std::fflush(logFile);
}

// On Linux the main thread's id equals the process id.
bool OnMainThread() { return gettid() == getpid(); }

void Announce(const Log::Entry& entry) {
  if (isAnnouncing) return;  // what a listener logs is not announced again
  isAnnouncing = true;
  Log::OnEntry()(entry);
  isAnnouncing = false;
}

void Publish(const Log::Entry& entry) {
  if (entry.level == Log::Level::Fault) ++faults;
  Print(entry);
  if (!OnMainThread()) {
    const std::lock_guard lock(queueMutex);
    // A full queue loses its oldest entry, but only for the listeners, since it has already been
    // printed.
    if (queued.size() == MostQueued) queued.pop_front();
    queued.push_back(entry);
    return;
  }
  // Entries that were waiting go first, so listeners hear them before this newer one.
  Log::AnnounceQueued();
  Announce(entry);
}

}  // namespace

std::string StackTrace::FunctionAt(const void* address) { return NameAt(address); }

StackTrace StackTrace::Capture() {
  StackTrace trace;
  trace._depth = backtrace(trace._addresses.data(), static_cast<int>(trace._addresses.size()));
  return trace;
}

std::vector<std::string> StackTrace::Functions() const {
  std::vector<std::string> names;
  // Frame 0 lies in Capture itself and is left out.
  for (int frame = 1; frame < _depth; ++frame) names.push_back(NameAt(_addresses[frame]));
  return names;
}

std::string StackTrace::ToString() const {
  std::string text;
  for (const std::string& function : Functions()) {
    const bool isPlumbing = function.starts_with("TracedError") || function.starts_with("Handle::") ||
                            function.starts_with("std::") || function.starts_with("void std::");
    if (!isPlumbing) text += "    at " + function + "\n";
  }
  return text;
}

namespace Log {

void Write(Level level, std::string message, const Object* context) {
  Publish({level, std::move(message), context ? context->name() : ""});
}

void Exception(const std::exception& error, Ref<Object> context) {
  const auto* traced = dynamic_cast<const TracedError*>(&error);
  // Only a TracedError carries a trace, so other exceptions are logged without one.
  Publish({Level::Fault, error.what(), context ? context->name() : "", traced ? traced->trace.ToString() : ""});
}

void AnnounceQueued() {
  // While a listener is running the queue is left as it is, because Announce would drop the
  // entries taken from it.
  if (!OnMainThread() || isAnnouncing) return;
  std::deque<Entry> entries;
  {
    const std::lock_guard lock(queueMutex);
    // Swapping keeps the lock short: listeners run after its release, so other threads can go on
    // logging meanwhile.
    entries.swap(queued);
  }
  for (const Entry& entry : entries) Announce(entry);
}

Event<const Entry&>& OnEntry() {
  static auto* event = new Event<const Entry&>;  // outlives every static that logs
  return *event;
}

int faultCount() { return faults; }

void OpenFile(const std::string& path) {
  {
    const std::lock_guard lock(outputMutex);
    if (logFile) std::fclose(logFile);
    // Keeps the log of one earlier run, replacing the one before it. The result is ignored, as on
    // a first run there is nothing to rename.
    std::rename(path.c_str(), (path + ".previous").c_str());
    logFile = std::fopen(path.c_str(), "w");
  }
  // Reported after the lock is released, because Print takes the same mutex and a thread cannot
  // lock it twice.
  if (!logFile) Error("Cannot write the log file {0}", path);
}

void setConsoleLevel(Level level) { consoleLevel = level; }

}  // namespace Log
