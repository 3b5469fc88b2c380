#pragma once

#include <algorithm>
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "routine/events/skein_event.h"

/// The side of an observable value that waits see: values are small ids, so one clause serves every type.
/// Comparisons answer -1, 0 or 1, or nothing for values without an order.
class SkeinValueBase : public SkeinEvent {
 public:
  using SkeinEvent::SkeinEvent;

  // Set only while a change is being announced.
  bool changing() const { return _changing; }
  std::optional<int> enterValueID() const { return _enterValueID; }
  std::optional<int> exitValueID() const { return _exitValueID; }

  virtual std::string ValueIDToString(int id) const = 0;
  virtual std::optional<int> CompareValueToValueOfID(int id) const = 0;
  virtual std::optional<int> CompareValuesOfIDs(int idA, int idB) const = 0;

 protected:
  /// False when a woken routine has destroyed the value.
  bool Announce(std::optional<int> exitID, std::optional<int> enterID);

  mutable std::optional<int> _enterValueID;

 private:
  std::optional<int> _exitValueID;
  bool _changing = false;
};

/// A value that happens whenever it changes, so that routines can wait on it without polling.
template <class T>
class SkeinValue final : public SkeinValueBase {
 public:
  SkeinValue() = default;
  /// A value of a type without ids of its own keeps room for `initRespCap` watched values and 8 responders.
  explicit SkeinValue(T initVal, std::string valueName = {}, IOwner* owner = nullptr, int initRespCap = DefaultCapacity)
      : SkeinValueBase(std::move(valueName), owner, IsOwnID || IsSceneObject ? initRespCap : DefaultCapacity),
        _value(std::move(initVal)) {
    if constexpr (!IsOwnID && !IsSceneObject) _watchedValues.reserve(static_cast<size_t>(std::max(initRespCap, 0)));
  }

  const T& value() const { return _value; }

  /// Runs the waiting routines at once. A change that one of them makes in turn is stored but not announced.
  void setValue(T value) {
    if (value == _value) return;
    const std::optional<int> exitID = TryGetValueID(_value);
    _value = value;
    if (Announce(exitID, TryGetValueID(value))) onPostValueChange(value);
  }

  /// The id under which changes from and to this value are announced from now on.
  int Declare(const T& value) const {
    const int id = GetValueID(value);
    if (happening() && !_enterValueID && value == _value) _enterValueID = id;
    return id;
  }

  int GetValueID(const T& value) const {
    if (const std::optional<int> id = TryGetValueID(value)) return *id;
    _watchedValues.push_back(value);
    return static_cast<int>(_watchedValues.size()) - 1;
  }

  std::optional<int> TryGetValueID(const T& value) const {
    if constexpr (IsOwnID) {
      return static_cast<int>(value);
    } else if constexpr (IsSceneObject) {
      return value ? value.target()->instanceId() : 0;
    } else {
      const auto found = std::find(_watchedValues.begin(), _watchedValues.end(), value);
      if (found == _watchedValues.end()) return std::nullopt;
      return static_cast<int>(found - _watchedValues.begin());
    }
  }

  std::optional<int> CompareTo(const T& other) const { return Compare(_value, other); }

  std::optional<int> CompareValueToValueOfID(int id) const override {
    if constexpr (std::same_as<T, int>) return Compare(_value, id);
    return GetValueID(_value) == id ? std::optional(0) : std::nullopt;
  }

  std::optional<int> CompareValuesOfIDs(int idA, int idB) const override {
    if constexpr (IsOwnID) {
      if (!IsValidID(idA) || !IsValidID(idB)) return std::nullopt;
      return Compare(idA, idB);
    } else if constexpr (IsSceneObject) {
      return idA == idB ? std::optional(0) : std::nullopt;
    } else {
      return Compare(_watchedValues.at(idA), _watchedValues.at(idB));
    }
  }

  std::string ValueIDToString(int id) const override {
    if constexpr (IsSceneObject) return "Scene Object";
    if (!IsValidID(id)) return {};
    if constexpr (std::same_as<T, bool>) return id ? "True" : "False";
    if constexpr (std::same_as<T, int>) return std::to_string(id);
    return Describe(_watchedValues[id]);
  }

  std::string ToString() const override {
    return IsOwnID || IsSceneObject ? name : name + " (" + Describe(_value) + ")";
  }

  Event<T> onPostValueChange;

 private:
  static constexpr bool IsOwnID = std::same_as<T, bool> || std::same_as<T, int>;
  static constexpr bool IsSceneObject = std::is_base_of_v<Handle, T>;

  bool IsValidID(int id) const {
    if constexpr (IsOwnID) return std::same_as<T, int> || id == 0 || id == 1;
    return id >= 0 && static_cast<size_t>(id) < _watchedValues.size();
  }

  template <class U>
  static std::optional<int> Compare(const U& a, const U& b) {
    if (a == b) return 0;
    if constexpr (!IsSceneObject && std::totally_ordered<U>) return a < b ? -1 : 1;
    return std::nullopt;
  }

  static std::string Describe(const T& value) {
    if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T> || std::same_as<T, std::string>)
      return Format("{0}", value);
    return "?";
  }

  T _value{};
  mutable std::vector<T> _watchedValues;  ///< The values that waits have named; an id is an index here.
};

template <class T>
using SkeinValueRef = EventRefTo<SkeinValue<T>>;
