#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/format.h"

/// A box around one value, so that several holders can share it.
template <class T>
struct Wrapper {
  std::optional<T> val;

  static std::shared_ptr<Wrapper> Around(std::optional<T> valIn) { return std::make_shared<Wrapper>(std::move(valIn)); }

  explicit operator T() const { return val.value(); }
  std::string ToString() const { return val ? Format("{0}", *val) : "null"; }
};
