#pragma once

#include <functional>
#include <utility>

#include "routine/waits/wait.h"

/// Something that is true or false at any moment, and that a routine can wait on.
class SkeinCondition {
 public:
  virtual ~SkeinCondition() = default;
  virtual bool isTrue() const = 0;

  explicit operator bool() const { return isTrue(); }
  /// Until it is true.
  operator Wait() const;

  static const SkeinCondition& True();
  static const SkeinCondition& False();
};

/// A condition that is set and cleared by hand.
class SkeinFlag final : public SkeinCondition {
 public:
  explicit SkeinFlag(bool setIn = false) : set(setIn) {}

  bool isTrue() const override { return set; }
  void Set() { set = true; }
  void Clear() { set = false; }

  bool set;
};

/// A condition that asks a callback.
class SkeinFuncBool final : public SkeinCondition {
 public:
  explicit SkeinFuncBool(std::function<bool()> callback) : func(std::move(callback)) {}

  bool isTrue() const override { return func(); }

  std::function<bool()> func;
};
