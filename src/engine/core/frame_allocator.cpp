/*
 * Recycles blocks through one free list per size class: delete pushes a block and new pops the
 * latest, reaching the heap only when the list is empty or the frame too large.
 */
#include "engine/core/frame_allocator.h"

#include <array>
#include <new>
#include <utility>

namespace {

struct FreeFrame {
  FreeFrame* next;
};

constexpr size_t granule = 64;
// The address sanitizer can only see a stale frame if that goes back to the heap.
constexpr size_t sizeClasses = __has_feature(address_sanitizer) ? 1 : 128;

std::array<FreeFrame*, sizeClasses> freeFrames{};

// Rounds up: 64 bytes are class 1 and 65 are class 2.
size_t SizeClass(size_t size) { return (size + granule - 1) / granule; }

}  // namespace

void* FrameAllocator::operator new(size_t size) {
  const size_t sizeClass = SizeClass(size);
  // Allocates the full size of the class, because a larger frame of that class may reuse the
  // block.
  if (sizeClass >= sizeClasses || !freeFrames[sizeClass]) return ::operator new(sizeClass * granule);
  return std::exchange(freeFrames[sizeClass], freeFrames[sizeClass]->next);
}

void FrameAllocator::operator delete(void* frame, size_t size) {
  const size_t sizeClass = SizeClass(size);
  if (sizeClass >= sizeClasses) return ::operator delete(frame);
  // The link lives inside the dead frame, so the list needs no memory of its own.
  freeFrames[sizeClass] = new (frame) FreeFrame{freeFrames[sizeClass]};
}
