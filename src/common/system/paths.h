#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/object.h"

/// Joins paths with "/", names objects by their place in the scene, and finds files by wildcard.
namespace Paths {

// Building a path piece by piece, in one reused builder per thread. A path that outgrows the builder throws.

void Init(int capacity = 256, int maxCapacity = 4096, bool overwrite = false);
void Cleanup();
/// An empty segment appends nothing at all.
void AppendSegment(std::string_view segment, bool appendSeparator);
void AppendSegment(std::string_view segment, const std::string& nextSegment);
std::string FinishMake();

/// A separator follows a segment only when the next one is not empty.
std::string Make(const std::vector<std::string>& segs);

template <class... Segments>
std::string Make(std::string_view seg1, const Segments&... rest) {
  return Make(std::vector<std::string>{std::string(seg1), std::string(rest)...});
}

template <class T>
std::string Make(const std::vector<T>& segs) {
  std::vector<std::string> texts;
  for (const T& segment : segs) texts.push_back(Format("{0}", segment));
  return Make(texts);
}

/// The path with the platform's separator replaced by "/".
std::string ToAltPath(std::string path);

/// The names from the top of the hierarchy down to the object, or to its parent without `includeSelf`.
std::optional<std::string> GetScenePath(Ref<SceneObject> object, bool includeSelf = true, bool spacedOut = false,
                                        bool initialSlash = false);
/// The path by which the animator above the object addresses it.
std::string GetAnimationPath(Ref<SceneObject> object);

/// The files under `dir` whose names match `filter`: a folder's own files in name order, then its subfolders'.
std::vector<std::string> GetFilesInDirectoryWithFilter(const std::string& dir, std::string_view filter);
/// Matches the DOS wildcards: * and ?, and the forms >, < and " that treat dots specially.
bool StrictMatchPattern(std::string_view pattern, std::string_view path);

}  // namespace Paths
