/*
 * Checks a record's class when it is made and when it is read back.
 */
#include "saves/saved_record.h"

SavedRecord::SavedRecord(const TypeInfo& type, std::string data) : type(type.name), data(std::move(data)) {
  if (!type.hasTable) throw TracedError("A save record has no field table");
}

bool SavedRecord::IsA(const TypeInfo& wanted) const {
  // A stored name that matches no known class counts as no match.
  const TypeInfo* stored = TypeInfo::Find(type);
  return stored && stored->IsA(wanted);
}

void SavedRecord::Require(const TypeInfo& wanted) const {
  if (!IsA(wanted)) throw Json::Error(Format("A record of the class '{0}' is no {1}", type, wanted.name));
}
