#pragma once

#include "engine/content/json.h"
#include "engine/engine.h"

/// A component's record as the island file holds it: the name of its class and its fields as JSON. Any struct with a
/// field table converts to one, and both names and fields are file format.
struct SavedRecord {
  SavedRecord(std::string type, std::string data) : type(std::move(type)), data(std::move(data)) {}

  template <class Data>
    requires(std::is_class_v<Data> && !std::is_same_v<Data, SavedRecord>)
  SavedRecord(const Data& record) : SavedRecord(TypeOf<Data>(), Json::Write(record)) {}

  /// Whether it is of that class or one derived from it.
  template <class Data>
  bool Is() const {
    return IsA(TypeOf<Data>());
  }

  /// Throws when it is of another class, which the rebuild logs before it goes on with the next component.
  template <class Data>
  Data As() const {
    Require(TypeOf<Data>());
    Data record{};
    Json::Read(data, record);
    return record;
  }

  std::string type;
  std::string data;

 private:
  SavedRecord(const TypeInfo& type, std::string data);
  bool IsA(const TypeInfo& wanted) const;
  void Require(const TypeInfo& wanted) const;
};
