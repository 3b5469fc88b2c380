#pragma once

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"

/// Small operations on plain arrays. An array that may be missing altogether is an optional one; an element is missing
/// when it tests false, as an empty handle does.
namespace ArrayX {

template <class T>
using MaybeArray = std::optional<std::vector<T>>;

template <class T>
bool IsNullOrEmpty(const MaybeArray<T>& array) {
  return !array || array->empty();
}

template <class T>
int MemberCount(const std::vector<T>& arr) {
  return int(std::count_if(arr.begin(), arr.end(), [](const T& element) { return bool(element); }));
}

template <class T>
bool AnyNull(const std::vector<T>& arr) {
  return MemberCount(arr) < std::ssize(arr);
}

template <class Array, class T>
bool Contains(const Array& array, const T& value) {
  return std::find(std::begin(array), std::end(array), value) != std::end(array);
}

/// The first position that holds the handle `value`, or -1.
template <class T>
int IndexOfRef(const std::vector<T>& array, const T& value) {
  const auto found = std::find(array.begin(), array.end(), value);
  return found == array.end() ? -1 : int(found - array.begin());
}

template <class T>
bool HasDuplicates(const std::vector<T>& array) {
  for (auto element = array.begin(); element != array.end(); ++element) {
    if (std::find(element + 1, array.end(), *element) != array.end()) return true;
  }
  return false;
}

/// Takes arrays or optional arrays; two missing ones are equal, a missing and an empty one are not.
template <class Array>
bool ContentsEqual(const Array& a1, const Array& a2) {
  return a1 == a2;
}

/// The array without its last `count` elements.
template <class T>
MaybeArray<T> CroppedBy(const MaybeArray<T>& arr, int count) {
  if (!arr) return std::nullopt;
  if (count < 0) throw std::out_of_range("Cannot crop an array by a negative count");
  return std::vector<T>(arr->begin(), arr->end() - std::min<std::ptrdiff_t>(count, std::ssize(*arr)));
}

template <class T>
void Insert(std::vector<T>& array, const T& value, int valueIndex) {
  if (valueIndex < 0 || valueIndex > std::ssize(array)) throw std::out_of_range("Insertion outside the array");
  array.insert(array.begin() + valueIndex, value);
}

template <class T>
void RemoveAt(std::vector<T>& array, int index) {
  if (index < 0 || index >= std::ssize(array)) throw std::out_of_range("Removal outside the array");
  array.erase(array.begin() + index);
}

/// Takes arrays or optional arrays. A destination of the same length is filled without allocating.
template <class Array>
void SafeCopy(const Array& src, Array& dest) {
  dest = src;
}

/// Shuffles in place so that no element keeps its position.
template <class T>
void Shuffle(std::vector<T>& array) {
  for (int i = int(array.size()) - 1; i > 0; --i) std::swap(array[i], array[Random::Range(0, i)]);
}

}  // namespace ArrayX
