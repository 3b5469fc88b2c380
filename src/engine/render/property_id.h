#pragma once

#include <string>
#include <string_view>

/// The name of a shader value as a small number. Keep one in a constant where it is used every frame.
class PropertyId {
 public:
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  int index() const { return _index; }
  const std::string& name() const;
  bool operator==(const PropertyId&) const = default;

 private:
  int _index;
};
