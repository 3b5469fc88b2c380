#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"

/// An empty folder that is this test's own and goes with it. The home folder lies inside it.
const std::string& TestFolder();

/// Runs frames of the virtual 60 Hz clock.
void RunFrames(int count = 1);
void RunSeconds(float seconds);
/// Runs frames until `condition` holds. False when it still does not after `seconds` of real time.
[[nodiscard]] bool RunUntil(FunctionRef<bool()> condition, float seconds = 10.f);

/// A live object from the YAML of a template.
Ref<SceneObject> Spawn(std::string_view yaml);

/// A template value that a component keeps to itself, read through its field table.
template <class T>
const T& FieldOf(const Component& component, std::string_view name) {
  const FieldInfo* field = component.typeInfo().FindField(name);
  if (!field) throw std::logic_error(std::string(name) + " is no field of " + component.typeInfo().name);
  return *static_cast<const T*>(field->In(Fields::AddressOf(component)));
}

/// Collects what is logged while it lives. A fault fails the test unless a capture expects faults.
class LogCapture {
 public:
  enum Faults { FailOnFaults, ExpectFaults };

  explicit LogCapture(Faults faults = FailOnFaults);
  LogCapture(const LogCapture&) = delete;
  ~LogCapture();

  /// How many messages contain `text`.
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }

  static bool isExpectingFaults();

  std::vector<Log::Entry> entries;

 private:
  Faults _faults;
};
