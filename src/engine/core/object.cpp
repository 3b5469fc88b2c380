/*
 * Keeps the table in which handles look up their targets. A new object takes a slot from the free
 * list, or else from the end of the table, and notes the slot's generation. Killing its handles
 * raises that generation and frees the slot, so older handles stop matching even after the slot is
 * reused. The table and its counters are shared without any locking.
 */
#include "engine/core/object.h"

#include <cstdlib>
#include <new>

#include "engine/core/log.h"

// The table is plain memory that is never released, so that handles stay usable in the destructors of statics.
Handle::Slot* Handle::_slots = nullptr;

namespace {

constexpr uint32_t slotsPerGrowth = 16384;

uint32_t slotCount = 1;  // slot 0 stands for none
uint32_t slotCapacity = 0;
uint32_t firstFreeSlot = 0;
int lastInstanceId = 0;

}  // namespace

void Handle::ThrowNullReference() const {
  throw TracedError(wasSet() ? "NullReferenceException: the object has been destroyed"
                             : "NullReferenceException: the reference is empty");
}

Object::Object() : _instanceId(++lastInstanceId) {
  if (firstFreeSlot != 0) {
    _slot = firstFreeSlot;
    firstFreeSlot = Handle::_slots[_slot].nextFree;
  } else {
    if (slotCount >= slotCapacity) {
      // Growing may move the whole table, which is why handles keep a slot number rather than a
      // pointer to the slot.
      void* grown = std::realloc(Handle::_slots, (slotCapacity + slotsPerGrowth) * sizeof(Handle::Slot));
      if (!grown) throw std::bad_alloc();
      Handle::_slots = static_cast<Handle::Slot*>(grown);
      slotCapacity += slotsPerGrowth;
    }
    _slot = slotCount++;
    Handle::_slots[_slot].generation = 1;
  }
  Handle::_slots[_slot].object = this;
  _generation = Handle::_slots[_slot].generation;
}

Object::~Object() { KillHandles(); }

void Object::KillHandles() {
  Handle::Slot& slot = Handle::_slots[_slot];
  // The generations differ once the handles have been killed, so the destructor's repeated call
  // cannot free the slot twice or disturb its next owner.
  if (slot.generation != _generation) return;
  slot = {nullptr, _generation + 1, firstFreeSlot};
  firstFreeSlot = _slot;
}

void Object::ForEachAlive(const std::function<void(Object&)>& visit) {
  // The count and the table are read afresh each round, so `visit` may create or destroy objects.
  // Free slots hold null.
  for (uint32_t slot = 1; slot < slotCount; ++slot) {
    if (Object* object = Handle::_slots[slot].object) visit(*object);
  }
}
