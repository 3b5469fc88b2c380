#include "common/system/paths.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "common/text/characters.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"

namespace {

struct Builder {
  std::string text;
  size_t maxCapacity = 0;
};

thread_local std::optional<Builder> builder;

void Append(std::string_view text) {
  Paths::Init();
  if (builder->text.size() + text.size() > builder->maxCapacity) {
    builder->text.clear();
    throw std::length_error("The path is too long");
  }
  builder->text += text;
}

void AppendAncestry(Ref<SceneObject> object, std::string_view separator) {
  if (object->parent()) {
    AppendAncestry(object->parent(), separator);
    Append(separator);
  }
  Append(object->name());
}

bool EndsWithIgnoringCase(std::u32string_view text, std::u32string_view ending) {
  return text.size() >= ending.size() && std::ranges::equal(text.substr(text.size() - ending.size()), ending, {},
                                                            Characters::ToLower, Characters::ToLower);
}

bool IsRun(char32_t wildcard) { return wildcard == '*' || wildcard == '>'; }

/// Whether a character of a pattern may stand for nothing when `rest` is what remains of the path.
bool MatchesNothing(char32_t wildcard, std::u32string_view rest) {
  if (wildcard == '<') return rest.empty() || rest.front() == '.';
  return IsRun(wildcard) || (wildcard == '"' && rest.empty());
}

bool MatchesNextCharacter(char32_t wildcard, std::u32string_view rest) {
  const char32_t character = rest.front();
  switch (wildcard) {
    case '*':
    case '?': return true;
    case '>': return character != '.' || rest.find('.', 1) != std::u32string_view::npos;
    case '<': return character != '.';
    case '"': return character == '.' || character == '"';
    default: return character == wildcard;
  }
}

/// The positions of the pattern that the path so far could have reached. Two of these take turns, and both grow to
/// twice their size when one would fill more than all but three of its entries (13 of the first 16).
struct Positions {
  static constexpr size_t Spare = 3;

  bool Contains(int position) const {
    return std::find(items.begin(), items.begin() + count, position) != items.begin() + count;
  }

  std::vector<int> items = std::vector<int>(16);
  size_t count = 0;
};

/// Follows every position of the pattern that the path so far could have reached.
bool MatchesWildcards(std::u32string_view pattern, std::u32string_view rest) {
  Positions live, next;
  const auto add = [&](Positions& to, int position) {
    if (to.Contains(position)) return;
    if (to.count + 1 > to.items.size() - Positions::Spare) {
      live.items.resize(live.items.size() * 2);
      next.items.resize(next.items.size() * 2);
    }
    to.items[to.count++] = position;
  };
  const int end = static_cast<int>(pattern.size());

  add(live, 0);
  for (;; rest.remove_prefix(1)) {
    for (size_t i = 0; i < live.count; ++i) {
      const int at = live.items[i];
      if (at < end && MatchesNothing(pattern[at], rest)) add(live, at + 1);
    }
    if (rest.empty()) return live.Contains(end);

    next.count = 0;
    for (size_t i = 0; i < live.count; ++i) {
      const int at = live.items[i];
      if (at < end && MatchesNextCharacter(pattern[at], rest)) add(next, IsRun(pattern[at]) ? at : at + 1);
    }
    std::swap(live, next);
  }
}

}  // namespace

void Paths::Init(int capacity, int maxCapacity, bool overwrite) {
  if (builder && !overwrite) return;
  builder = Builder{.text = {}, .maxCapacity = size_t(maxCapacity)};
  builder->text.reserve(capacity);
}

void Paths::Cleanup() { builder.reset(); }

void Paths::AppendSegment(std::string_view segment, bool appendSeparator) {
  if (segment.empty()) return;
  Append(segment);
  if (appendSeparator) Append("/");
}

void Paths::AppendSegment(std::string_view segment, const std::string& nextSegment) {
  AppendSegment(segment, !nextSegment.empty());
}

std::string Paths::FinishMake() {
  Init();
  std::string path = builder->text;
  builder->text.clear();
  return path;
}

std::string Paths::Make(const std::vector<std::string>& segs) {
  for (size_t i = 0; i < segs.size(); ++i) AppendSegment(segs[i], i + 1 < segs.size() && !segs[i + 1].empty());
  return FinishMake();
}

std::string Paths::ToAltPath(std::string path) {
  std::ranges::replace(path, char(std::filesystem::path::preferred_separator), '/');
  return path;
}

std::optional<std::string> Paths::GetScenePath(Ref<SceneObject> object, bool includeSelf, bool spacedOut,
                                               bool initialSlash) {
  if (object && !includeSelf) object = object->parent();
  if (!object) return std::nullopt;
  const std::string_view separator = spacedOut ? " / " : "/";
  if (initialSlash && !object->parent()) Append(separator);
  AppendAncestry(object, separator);
  return FinishMake();
}

std::string Paths::GetAnimationPath(Ref<SceneObject> object) {
  if (object->GetComponent<Animator>()) return "/";
  std::string path = object->name();
  for (auto above = object->parent(); above && !above->GetComponent<Animator>(); above = above->parent()) {
    path = above->name() + "/" + path;
  }
  return path;
}

std::vector<std::string> Paths::GetFilesInDirectoryWithFilter(const std::string& dir, std::string_view filter) {
  std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(dir), {});
  std::sort(entries.begin(), entries.end());

  std::vector<std::string> files;
  for (const auto& entry : entries) {
    if (entry.is_regular_file() && StrictMatchPattern(filter, entry.path().filename().string()))
      files.push_back(entry.path());
  }
  for (const auto& entry : entries) {
    if (!entry.is_directory() || entry.is_symlink()) continue;
    std::ranges::move(GetFilesInDirectoryWithFilter(entry.path(), filter), std::back_inserter(files));
  }
  return files;
}

bool Paths::StrictMatchPattern(std::string_view pattern, std::string_view path) {
  if (pattern.empty() || path.empty()) return false;
  if (pattern == "*" || pattern == "*.*") return true;

  const std::u32string wildcards = Characters::Decode(pattern);
  const std::u32string characters = Characters::Decode(path);
  const bool onlyNamesAnEnding = wildcards.rfind('*') == 0;
  if (onlyNamesAnEnding && EndsWithIgnoringCase(characters, wildcards.substr(1))) return true;
  return MatchesWildcards(wildcards, characters);
}
