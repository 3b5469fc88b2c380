#pragma once

#include <cstddef>

/// Recycles coroutine frames by size, so that starting a task or routine stops allocating once the game is warm.
/// A promise type derives from it. Main thread only.
struct FrameAllocator {
  static void* operator new(size_t size);
  static void operator delete(void* frame, size_t size);
};
