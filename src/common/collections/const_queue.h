/*
 * Stores up to a fixed number of elements in a circular buffer. The live ones start at `_front`
 * and run for `_length` slots, wrapping past the end of `_data`, so adding and removing move these
 * two numbers and never shift elements. Misuse on a full or empty queue is logged rather than
 * thrown.
 */
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"

/// A ring buffer of fixed capacity that can overwrite its oldest element when full.
template <class T>
class ConstQueue {
 public:
  explicit ConstQueue(int size) : _data(size) {}

  int Length() const { return _length; }
  int MaxSize() const { return int(_data.size()); }

  /// Index 0 is the oldest element. Not checked against the length; see ValidateIndex.
  T& operator[](int index) { return _data.at(Slot(index)); }
  const T& operator[](int index) const { return _data.at(Slot(index)); }
  void ValidateIndex(int index) const {
    if (index < 0 || index > _length)
      throw std::out_of_range(Format("Index {0} is out of range (0 - {1})", index, _length));
  }

  void Enqueue(const T& obj, bool overwrite = false) {
    const bool full = _length == MaxSize();
    if (full && !overwrite) return Log::Error("Attempted to enqueue to full queue with overwrite false");
    (*this)[_length] = obj;
    // When full, the write above landed on the oldest slot: with capacity 3 and `_front` 1,
    // Slot(3) is 1. Moving `_front` to 2 makes the new element the youngest.
    if (full) {
      _front = Slot(1);
    } else {
      ++_length;
    }
  }

  T Dequeue(bool clearToDefault = false) {
    if (_length == 0) {
      Log::Error("Attempted to dequeue from empty queue");
      return T();
    }
    T oldest = _data[_front];
    if (clearToDefault) _data[_front] = T();
    _front = Slot(1);
    --_length;
    return oldest;
  }

  T Peek() const {
    if (_length > 0) return _data[_front];
    Log::Error("Attempted to peek empty queue");
    return T();
  }

  void Clear() { _front = _length = 0; }
  void ClearToDefault() {
    std::fill(_data.begin(), _data.end(), T());
    Clear();
  }

 private:
  // A capacity of 0 would otherwise divide by zero.
  int Slot(int index) const { return _data.empty() ? 0 : (_front + index) % MaxSize(); }

  std::vector<T> _data;
  int _front = 0;
  int _length = 0;
};
