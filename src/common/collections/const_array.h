#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "routine/core/panic.h"

namespace Panic::ConstArray {

/// The element type as the compiler spells it, for messages.
template <class T>
std::string_view ElementName() {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const size_t start = signature.find("T = ") + 4;
  return signature.substr(start, signature.find_first_of(";]", start) - start);
}

template <class T>
void ValidateIndex(uint32_t index, int dataLen) {
  if (int64_t(index) >= dataLen)
    Panic::Throw("Specified an invalid index {0} of ConstArray<{1}> (count: {2})!", index, ElementName<T>(), dataLen);
}

}  // namespace Panic::ConstArray

/// An array of fixed capacity with a count. It never allocates after construction: what does not fit is logged and
/// dropped.
template <class T>
class ConstArray {
 public:
  ConstArray() = default;
  explicit ConstArray(uint32_t size) : _data(size) {}
  ConstArray(uint32_t size, const std::vector<T>& data) : _data(size), _dataNum(std::min<size_t>(size, data.size())) {
    if (data.size() > size) Log::Error("Array too large: Max:{0} Initial:{1}", size, data.size());
    std::copy_n(data.begin(), _dataNum, _data.begin());
  }

  uint32_t Length() const { return _dataNum; }
  int sLength() const { return int(_dataNum); }
  int MaxSize() const { return int(_data.size()); }

  /// Bounded by the capacity, not by the count.
  T& operator[](int key) { return _data.at(key); }
  const T& operator[](int key) const { return _data.at(key); }
  auto begin() const { return _data.begin(); }
  auto end() const { return _data.begin() + _dataNum; }

  int IndexOf(const T& objectT) const {
    const auto found = std::find(begin(), end(), objectT);
    return found == end() ? -1 : int(found - begin());
  }
  bool Contains(const T& objectT) const { return IndexOf(objectT) >= 0; }

  void Add(const T& obj) { Insert(obj, _dataNum); }
  /// An index beyond the count appends.
  void Insert(const T& obj, uint32_t index) {
    if (_dataNum == _data.size()) return Log::Error("Array Out of Bounds: Increase Size ({0})", _data.size());
    _data[_dataNum] = obj;
    const auto added = _data.begin() + _dataNum;
    std::rotate(_data.begin() + std::min(index, _dataNum), added, added + 1);
    ++_dataNum;
  }

  // The plain removals move the last element into the gap; the stable ones keep the order. `clearToDefault` also
  // resets the slot that falls out of use.

  void Remove(const T& objectT, bool clearToDefault = false) {
    if (const int index = IndexOf(objectT); index >= 0) RemoveAtIndex(index, clearToDefault);
  }
  T RemoveAtIndex(uint32_t index, bool clearToDefault = false) {
    RequireElement(index);
    T removed = _data[index];
    _data[index] = _data[_dataNum - 1];
    DropLast(clearToDefault);
    return removed;
  }
  void RemoveStable(const T& objectT, bool clearToDefault = false) {
    if (const int index = IndexOf(objectT); index >= 0) RemoveAtIndexStable(index, clearToDefault);
  }
  void RemoveAtIndexStable(uint32_t index, bool clearToDefault = false) {
    RequireElement(index);
    std::copy(begin() + index + 1, end(), _data.begin() + index);
    DropLast(clearToDefault);
  }

  void Clear() { _dataNum = 0; }
  void ClearToDefault() {
    Clear();
    ReleaseUnusedReferences();
  }
  void ReleaseUnusedReferences() { std::fill(_data.begin() + _dataNum, _data.end(), T()); }

  std::vector<T> ToArray() const { return {begin(), end()}; }
  /// Copies as many elements as `dest` can hold and resets its spare slots.
  void CopyTo(ConstArray& dest) const {
    dest._dataNum = std::min<uint32_t>(dest.MaxSize(), _dataNum);
    std::copy_n(begin(), dest._dataNum, dest._data.begin());
    dest.ReleaseUnusedReferences();
  }

 private:
  /// Removing beyond the count would drop the last element in its place, or wrap the count of an empty array.
  void RequireElement(uint32_t index) const { Panic::ConstArray::ValidateIndex<T>(index, int(_dataNum)); }
  void DropLast(bool clearToDefault) {
    --_dataNum;
    if (clearToDefault) _data[_dataNum] = T();
  }

  std::vector<T> _data;
  uint32_t _dataNum = 0;
};
