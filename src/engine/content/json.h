#pragma once

#include <stdexcept>

#include "engine/fields/reflect.h"

/// Records as JSON, through their field tables: keys in declared order, enumerations as numbers, assets by path.
namespace Json {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Numbers read back unchanged; one that is not finite is written as 0.
std::string WriteValue(const TypeInfo& type, const void* value, bool indented = false);
/// Sets the fields whose keys are present and skips keys that no field has. Throws Error on text that is not JSON or on
/// a value that does not fit its field, which may leave `value` partly filled.
void ReadValue(std::string_view text, const TypeInfo& type, void* value);

/// A Record is written and read as its own class, whatever it is passed as.
template <class T>
std::string Write(const T& value, bool indented = false) {
  if constexpr (std::is_base_of_v<Record, T>) return WriteValue(value.typeInfo(), Fields::AddressOf(value), indented);
  return WriteValue(TypeOf<T>(), &value, indented);
}

template <class T>
void Read(std::string_view text, T& value) {
  if constexpr (std::is_base_of_v<Record, T>) return ReadValue(text, value.typeInfo(), Fields::AddressOf(value));
  ReadValue(text, TypeOf<T>(), &value);
}

}  // namespace Json
