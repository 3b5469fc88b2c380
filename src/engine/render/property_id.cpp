/*
 * Numbers names in order of first use, so equal names compare as equal integers.
 */
#include "engine/render/property_id.h"

#include <deque>
#include <unordered_map>

namespace {

// A deque moves no string when it grows, which the views used as map keys rely on.
std::deque<std::string>& Names() {
  static std::deque<std::string> names;
  return names;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
  static std::unordered_map<std::string_view, int> indices;
  auto found = indices.find(name);
  if (found == indices.end()) {
    const int index = int(Names().size());
    found = indices.emplace(Names().emplace_back(name), index).first;
  }
  _index = found->second;
}

const std::string& PropertyId::name() const { return Names()[_index]; }
