// The debug log of one serializer operation: what the walk met, where each record lies in the stream, and how many
// objects of each type there were.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "common/text/string_x.h"
#include "engine/core/utf8.h"
#include "reflection/serializer/serializer_state.h"

using Hint = Serializer::Hint;

namespace SerializerDetail {

namespace {

// Null while no log is open or the state is gone, so a logging function can be called at any time
// and returns at once when there is nowhere to write. Code that got a stream from here may use
// `state` without another check.
std::ofstream* Out() { return state ? state->debugLog.get() : nullptr; }

std::string Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const time_t seconds = system_clock::to_time_t(now);
  tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%y %H-%M-%S", &local);
  // Four digits of the second's fraction: 123456 microseconds past the second, divided by 100, end
  // in 1234. The modulo drops the whole seconds, which strftime has already written.
  const auto tenths = duration_cast<microseconds>(now.time_since_epoch()).count() / 100 % 10000;
  return Format("{0}.{1:D4}", text, tenths);
}

bool AllowedInFileName(char c) {
  // The cast keeps the bytes of UTF-8 letters, which a signed char would make negative and so less
  // than 32. Control characters and the listed punctuation are refused.
  return static_cast<unsigned char>(c) >= 32 && std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos;
}

void WritePath(std::ofstream& out) {
  for (const std::string& part : state->logStack) out << part;
}

std::string ValueText(TypeCode code, primitive value) { return tprimitive(code, value).ToString().value_or(""); }

std::string CodeName(TypeCode code) {
  // The position in the table is the code's number. 17 is a gap that holds its own digits so that
  // String stands at 18; a code past the end is written as its number.
  static const char* const names[] = {"Empty",  "Object",  "DBNull",   "Boolean", "Char",  "SByte",  "Byte",
                                      "Int16",  "UInt16",  "Int32",    "UInt32",  "Int64", "UInt64", "Single",
                                      "Double", "Decimal", "DateTime", "17",      "String"};
  const auto index = static_cast<size_t>(code);
  return index < std::size(names) ? names[index] : Format("{0}", index);
}

// An Object code carries an index: -2 prints as excluded, 12 as [00012] and -1 as null. A number
// shows its code first, as in "(Int32) 5".
void LogMemberReadWrite(std::ofstream& out, const Value& value) {
  if (value.code == TypeCode::Object && value.index() == Serializer::excluded) {
    out << "excluded\n";
  } else if (value.code == TypeCode::Object && value.index() >= 0) {
    out << Format("[{0:D5}]\n", value.index());
  } else if (value.code == TypeCode::Empty || value.code == TypeCode::Object) {
    out << "null\n";
  } else {
    out << Format("({0}) {1}\n", CodeName(value.code), ValueText(value.code, value.prim));
  }
}

}  // namespace

bool Logging() { return Out() != nullptr; }

// A failure to open is reported and swallowed, so the operation itself goes on without a log. A
// given path is used as it stands; without one the file goes into the log folder, named after the
// title with unsuitable characters replaced by underscores.
void StartLogging(const std::string& logName, bool serialising, const std::string& path) {
  const std::string name = Format("Srz {0}{1} ({2})", Now(), serialising ? "" : " (de)", logName);
  try {
    std::string file = path;
    if (file.empty()) {
      std::string safe = name;
      std::ranges::replace_if(safe, [](char c) { return !AllowedInFileName(c); }, '_');
      file = (std::filesystem::path(S().logFolderPath) / (safe + ".log")).string();
    }
    auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*out) throw std::runtime_error(Format("'{0}' cannot be created", file));
    *out << name;
    S().debugLog = std::move(out);
    S().instanceCounts.clear();
    S().instanceCounts.reserve(400);
  } catch (const std::exception& error) {
    Log::Error("Serializer could not begin logging due to {0}", error.what());
  }
}

void EndLogging() {
  std::ofstream* out = Out();
  if (!out) return;
  // Copied into a list because the table has no order of its own: largest count first, equal
  // counts by type name.
  std::vector<std::pair<const TypeInfo*, int>> counts(state->instanceCounts.begin(), state->instanceCounts.end());
  std::ranges::stable_sort(counts, [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first->name < b.first->name;
  });
  *out << Format("\nInstance counts ({0}):\n\n", counts.size());
  for (const auto& [type, count] : counts) *out << Format("\t{0, -45}{1}\n", Serializer::TypeName(*type), count);
  out->flush();
  state->debugLog.reset();
  state->instanceCounts.clear();
  // An exception may have left members pushed; clearing the path here keeps them out of the next
  // log.
  state->logStack.clear();
}

void LogDeconstructionStart() {
  if (std::ofstream* out = Out()) *out << "\n\nDeconstructing...\n\n";
}

std::string ObjectText(const DeconstructedObject& obj) {
  const std::string name = Serializer::TypeName(*obj.type);
  if (obj.text) return name + " \"" + Utf8::Left(*obj.text, 13) + "\"";
  if (obj.engine) {
    if (std::this_thread::get_id() != S().mainThreadID) return name + " (can't stringify off the main thread)";
    return name + " " + Utf8::Left(obj.engine->name(), 15);
  }
  return name;
}

// Writes one line of the walk: index, member path, then what was met there. Eight blanks stand in
// for "[00012] " when there is no index, so that the paths line up.
void LogObjectDeconstruct(int idx, int ownerIdx) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << (idx >= 0 ? Format("[{0:D5}] ", idx) : std::string(8, ' '));
  WritePath(*out);
  *out << " = ";
  // Excluded is -2, so it has to be tested before the general negative case, which would call it
  // null. Past both tests the index can be used on the object table.
  if (idx == Serializer::excluded) {
    *out << "excluded\n";
    return;
  }
  if (idx < 0) {
    *out << "null\n";
    return;
  }
  if (idx == ownerIdx) {
    *out << "self\n";
    return;
  }
  const DeconstructedObject& obj = state->deconObjs[idx];
  const std::string name = Serializer::TypeName(*obj.type);
  *out << "(" << name << ") ";
  if (obj.hint == Hint::Array) {
    *out << "size: (" << obj.type->count(obj.address) << ")";
  } else if (obj.text) {
    *out << "\"" << Utf8::Left(*obj.text, 13) << "\"";
  } else if (obj.hint == Hint::Type) {
    const auto* ref = static_cast<const Serial::TypeRef*>(obj.shared);
    *out << (ref->type ? Serializer::TypeName(*ref->type) : "");
  } else if (std::this_thread::get_id() != state->mainThreadID) {
    *out << "(can't stringify off the main thread)";
  } else {
    *out << Utf8::Left(obj.engine ? obj.engine->name() : name, 15);
  }
  if (const auto* sceneObject = obj.engine ? dynamic_cast<const SceneObject*>(obj.engine) : nullptr) {
    // A scene object that is the root of a recorded template instance is marked with that
    // template's path.
    for (int i = 0; i < state->prefabQty; ++i) {
      if (state->deconPrefabs[i].instance->object().get() == sceneObject) {
        *out << " (prefab: \"" << state->deconPrefabs[i].instance->resourcePath() << "\")";
      }
    }
  }
  *out << "\n";
}

void LogPrimParse(TypeCode code, primitive value) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << std::string(8, ' ');
  WritePath(*out);
  *out << Format(" = ({0}) {1}\n", CodeName(code), ValueText(code, value));
}

// Pushes and pops must come in pairs around a member. The parts are written one after another, so
// "items", index 2 and "name" give ".items[02].name"; a name that already starts with a dot gets
// no second one.
void LogPushMember(const std::string& name) {
  if (Out()) state->logStack.push_back(name.starts_with('.') ? name : "." + name);
}
void LogPushMemberParse(int idx) {
  if (Out()) state->logStack.push_back(Format("[{0:D2}]", idx));
}
void LogPopMember() {
  if (Out() && !state->logStack.empty()) state->logStack.pop_back();
}

void LogPrefabReadWriteStart(int count) {
  if (std::ofstream* out = Out()) *out << Format("\n\n{0} prefabs...\n\n", count);
}

void LogPrefabReadWrite(size_t pos, const std::string& prefabPath, const std::string* exc) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: \"{1}\" => \"/\" (local pos: {2:F2}, {3:F2}, {4:F2})", pos, prefabPath, 0.f, 0.f, 0.f);
  if (exc) *out << " " << *exc;
  *out << "\n";
}

void LogObjectReadWriteStart(int objects, int members) {
  if (std::ofstream* out = Out()) *out << Format("\n\n{0} objects and {1} members...\n\n", objects, members);
}

void LogObjectReadWrite(size_t pos, int idx, const TypeInfo& type) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: [{1:D5}]\n", pos, idx);
  // An object counts for its own class and for its bases below Serial::Shared, so the counts can
  // add up to more than the number of objects. If B derives from A, one B raises both.
  for (const TypeInfo* level = &type; level && level != &TypeOf<Serial::Shared>(); level = level->base) {
    ++state->instanceCounts[level];
  }
}

void LogRegularMemberReadWrite(size_t pos, const std::string& name, const Value& value) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: \t", pos);
  StringX::WriteFixed(*out, 15, name);  // cut or padded, so that the values line up
  *out << " = ";
  LogMemberReadWrite(*out, value);
}

void LogArrMemberReadWrite(size_t pos, int ind, const std::string& name, const Value& value) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: \t[{1:D2}] => ", pos, ind);
  StringX::WriteFixed(*out, 15, name);  // cut or padded, so that the values line up
  *out << " = ";
  LogMemberReadWrite(*out, value);
}

void LogListMemberReadWrite(size_t pos, int mi, const Value& value) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: \t[{1:D2}] => ", pos, mi);
  LogMemberReadWrite(*out, value);
}

// The form of a dictionary entry; no stored kind is a dictionary, so nothing writes it.
void LogDictMemberReadWrite(size_t pos, const Value& key, const Value& value) {
  std::ofstream* out = Out();
  if (!out) return;
  *out << Format("{0:D7}: \tkey => ", pos);
  LogMemberReadWrite(*out, key);
  *out << Format("{0:D7}: \tval => ", pos);
  LogMemberReadWrite(*out, value);
}

void LogFailedReacquisition(const TypeInfo& type, const std::string& path, int idx) {
  if (std::ofstream* out = Out()) {
    *out << Format("Failed to reacquire [{0:D5}] {1} at \"{2}\"\n", idx, Serializer::TypeName(type), path);
  }
}

void LogFailedReconstruction(const TypeInfo& type, int idx) {
  if (std::ofstream* out = Out())
    *out << Format("Failed to reconstruct {0} [{1:D5}]\n", Serializer::TypeName(type), idx);
}

void LogException(const std::exception& exc, int idx) {
  if (std::ofstream* out = Out()) *out << Format("\nAt object [{0:D5}], got exception {1}\n", idx, exc.what());
}

}  // namespace SerializerDetail

bool Serializer::NameSorter::operator()(const std::pair<std::string, int>& a,
                                        const std::pair<std::string, int>& b) const {
  // Names that differ in case alone are ordered by their raw text, so two different names do not
  // compare as equal: "item" and "Item" fall back to their bytes, where "Item" comes first.
  const std::string lowerA = Utf8::ToLower(a.first), lowerB = Utf8::ToLower(b.first);
  return lowerA != lowerB ? lowerA < lowerB : a.first < b.first;
}
