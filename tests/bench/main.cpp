/*
 * Runs the registered benchmarks and counts calls to operator new, failing the run if any fault
 * was logged.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/allocations.h"
#include "engine/engine.h"

namespace {
std::atomic<size_t> allocations = 0;
}

// Stays at zero under AddressSanitizer, where the counting operators are left out.
size_t AllocationCount() { return allocations; }

#if !__has_feature(address_sanitizer)
void* operator new(size_t size) {
  ++allocations;
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Application::Shutdown();
  return Log::faultCount() == 0 ? 0 : 1;
}
