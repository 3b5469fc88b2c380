#pragma once

#include <map>
#include <stack>
#include <string_view>

#include "common/collections/array_x.h"
#include "common/maths/mathf_x.h"
#include "common/text/string_x.h"
#include "engine/core/log.h"

/// Small operations on lists, stacks and maps. Those that give lazy sequences are in sequences_x.h.
namespace CollectionsX {

// Building.

template <class T>
std::vector<T> Generate(int qty, const T& initVal = T()) {
  return std::vector<T>(qty, initVal);
}

template <class T>
std::vector<T> GenerateList(int qty) {
  return std::vector<T>(qty);
}

/// `qty` values of `generator`; the first call's value lands in the last slot.
template <class Function>
auto Population(Function generator, int qty) {
  std::vector<decltype(generator())> values(qty);
  std::generate(values.rbegin(), values.rend(), generator);
  return values;
}

template <class T, class... Arrays>
std::vector<T> Concat(std::vector<T> first, const Arrays&... arrays) {
  (first.insert(first.end(), arrays.begin(), arrays.end()), ...);
  return first;
}

template <class Range>
auto ToArray(const Range& enumerable, int initialSize = 0) {
  std::vector<std::decay_t<decltype(*enumerable.begin())>> array;
  array.reserve(initialSize);
  for (const auto& element : enumerable) array.push_back(element);
  return array;
}

template <class Map, class Key, class Value>
void AddToList(Map& lists, const Key& key, Value value) {
  lists[key].push_back(std::move(value));
}

// Finding.

/// The position of the first element equal to `val`, or -1.
template <class Range, class T>
int IndexOf(const Range& enumerable, const T& val) {
  int index = 0;
  for (const auto& element : enumerable) {
    if (element == val) return index;
    ++index;
  }
  return -1;
}

template <class T, class Predicate>
bool TryFirst(const std::vector<T>& list, T& destination, Predicate predicate, const T& defaultVal = T()) {
  const auto found = std::find_if(list.begin(), list.end(), predicate);
  destination = found == list.end() ? defaultVal : *found;
  return found != list.end();
}

template <class T>
bool TryFirst(const std::vector<T>& list, T& destination, std::nullptr_t = nullptr, const T& defaultVal = T()) {
  return TryFirst(list, destination, [](const T&) { return true; }, defaultVal);
}

template <class T, class Predicate>
T FirstOrDefault(const std::vector<T>& list, Predicate predicate, const T& defaultVal = T()) {
  const auto found = std::find_if(list.begin(), list.end(), predicate);
  return found == list.end() ? defaultVal : *found;
}

/// Without a predicate only a list of exactly one element has an answer.
template <class T>
T FirstOrDefault(const std::vector<T>& list, std::nullptr_t = nullptr, const T& defaultVal = T()) {
  return list.size() == 1 ? list.front() : defaultVal;
}

template <class Handle>
Handle FirstOfName(const std::vector<Handle>& list, std::string_view name) {
  return FirstOrDefault(list, [name](const Handle& element) { return element->name() == name; });
}

template <class Handle>
bool ContainsName(const std::vector<Handle>& list, std::string_view name) {
  return bool(FirstOfName(list, name));
}

/// The element `offset` places after `member`, going round the end. An absent member counts as standing at -1.
template <class T>
T GetValueAtWrappedOffset(const std::vector<T>& list, const T& member, int offset) {
  if (list.empty()) throw std::out_of_range("An empty list has no value at any offset");
  return list[MathfX::Wrap(IndexOf(list, member) + offset, int(list.size()))];
}

template <class T>
T TryPeek(const std::stack<T>& stack) {
  return stack.empty() ? T() : stack.top();
}

/// The element `reverseIndex` places before the last, or the default value when the list is too short.
template <class T>
T TryPeek(const std::vector<T>& list, int reverseIndex = 0) {
  return reverseIndex < std::ssize(list) ? list.at(list.size() - 1 - reverseIndex) : T();
}

template <class T>
bool TryPop(std::stack<T>& stack, T& value) {
  value = TryPeek(stack);
  if (stack.empty()) return false;
  stack.pop();
  return true;
}

// Removing and inserting.

/// Removes one equal element from the list for every element of the ranges.
template <class T, class... Ranges>
void Remove(std::vector<T>& list, const Ranges&... ranges) {
  const auto removeEach = [&list](const auto& range) {
    for (const auto& element : range) {
      if (const int index = IndexOf(list, element); index >= 0) ArrayX::RemoveAt(list, index);
    }
  };
  (removeEach(ranges), ...);
}

/// Removes every element of that name, or with `single` only the first, which is then returned.
template <class Handle>
Handle RemoveByName(std::vector<Handle>& list, std::string_view name, bool single) {
  if (!single) {
    std::erase_if(list, [name](const Handle& element) { return element->name() == name; });
    return Handle();
  }
  const Handle found = FirstOfName(list, name);
  if (found) ArrayX::RemoveAt(list, IndexOf(list, found));
  return found;
}

template <class T>
std::vector<T> RemoveValues(std::vector<T> array, const std::vector<T>& values) {
  std::erase_if(array, [&values](const T& element) { return ArrayX::Contains(values, element); });
  return array;
}

/// A `newIndex` of -1 means the end.
template <class T>
std::vector<T> InsertValueAtIndex(std::vector<T> array, const T& newMember, int newIndex = -1) {
  ArrayX::Insert(array, newMember, newIndex == -1 ? int(array.size()) : newIndex);
  return array;
}

/// Puts each key's values before the element at that position. Values under a key outside the array are not placed,
/// and leave default slots at the end.
template <class T>
std::vector<T> InsertValuesAtIndices(const std::vector<T>& array, const std::map<int, std::vector<T>>& newMembers) {
  std::vector<T> result;
  for (int index = 0; index <= std::ssize(array); ++index) {
    if (newMembers.contains(index)) result = Concat(std::move(result), newMembers.at(index));
    if (index < std::ssize(array)) result.push_back(array[index]);
  }
  size_t length = array.size();
  for (const auto& [index, values] : newMembers) length += values.size();
  result.resize(length);
  return result;
}

template <class T>
void SetValues(std::vector<T>& array, const std::vector<T>& values) {
  std::copy_n(values.begin(), std::min(array.size(), values.size()), array.begin());
}

enum class SetGrowMode { Min_10_Then_150_Percent, Incremental };

/// Adds a handle to an array that is used as a set with holes, and gives its position. The array is meant to be large
/// enough, so having to grow it is logged.
template <class Handle>
int SetAddAndGrow_C(std::vector<Handle>& arr, const Handle& mem, SetGrowMode growMode) {
  if (const int present = IndexOf(arr, mem); present >= 0) return present;
  const int hole = int(std::find_if(arr.begin(), arr.end(), [](const Handle& slot) { return !slot; }) - arr.begin());
  if (hole == std::ssize(arr)) {
    const int newSize = growMode == SetGrowMode::Incremental ? hole + 1 : std::max(10, (3 * hole + 1) / 2);
    Log::Error("Had to garbage {0}[{1}] and replace with {0}[{2}]!", StringX::PrettyName(typeid(Handle)), hole,
               newSize);
    arr.resize(newSize);
  }
  arr[hole] = mem;
  return hole;
}

// Order.

template <class T>
void Order(T& smaller, T& larger) {
  if (larger < smaller) std::swap(smaller, larger);
}

template <class T>
void ShuffleArray(std::vector<T>& array) {
  ArrayX::Shuffle(array);
}

/// Calls `zipper` with the elements of both, pair by pair, until either ends.
template <class Range1, class Range2, class Function>
void Zip(const Range1& col1, const Range2& col2, Function zipper) {
  auto first = col1.begin();
  auto second = col2.begin();
  for (; first != col1.end() && second != col2.end(); ++first, ++second) zipper(*first, *second);
}

// Pushing for the length of a scope.

/// Keeps an element in a list until the scope ends.
template <class T>
class DisposableListPushPop {
 public:
  DisposableListPushPop(std::vector<T>& list, T item) : _list(list), _idx(list.size()) {
    list.push_back(std::move(item));
  }
  DisposableListPushPop(const DisposableListPushPop&) = delete;
  ~DisposableListPushPop() {
    if (_idx < _list.size()) _list.erase(_list.begin() + _idx);
  }

 private:
  std::vector<T>& _list;
  size_t _idx;
};

/// Pushes an element, and pops whatever is on top when the scope ends.
template <class T>
class DisposableStackPushPop {
 public:
  DisposableStackPushPop(std::stack<T>& stack, T item) : _stack(stack) { stack.push(std::move(item)); }
  DisposableStackPushPop(const DisposableStackPushPop&) = delete;
  ~DisposableStackPushPop() {
    if (!_stack.empty()) _stack.pop();
  }

 private:
  std::stack<T>& _stack;
};

template <class T>
[[nodiscard]] DisposableListPushPop<T> PushPop(std::vector<T>& list, T item) {
  return {list, std::move(item)};
}

template <class T>
[[nodiscard]] DisposableStackPushPop<T> PushPop(std::stack<T>& stack, T item) {
  return {stack, std::move(item)};
}

}  // namespace CollectionsX
