#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A mistake in a content file. The message begins with the file and line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A piece of a YAML file that knows where it was written. Cheap to copy. A field of this type receives its YAML as it
/// stands, for classes with a notation of their own.
class ContentNode {
 public:
  enum class Kind { Null, Scalar, List, Map };
  struct Entry;

  ContentNode() = default;
  /// Throws ContentError when the text is not valid YAML.
  static ContentNode Parse(std::string_view yaml, std::string fileName);

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  bool isScalar() const { return kind() == Kind::Scalar; }
  bool isList() const { return kind() == Kind::List; }
  bool isMap() const { return kind() == Kind::Map; }
  explicit operator bool() const { return !isNull(); }

  // Each fails when the node is of another kind. Null counts as empty.
  const std::string& text() const;
  const std::vector<ContentNode>& items() const;
  const std::vector<Entry>& entries() const;
  /// The value under `key`; null when there is none.
  const ContentNode& operator[](std::string_view key) const;

  /// Nodes with other contents that still point at this one's line.
  ContentNode WithText(std::string text) const;
  ContentNode WithItems(std::vector<ContentNode> items) const;
  ContentNode WithEntries(std::vector<Entry> entries) const;
  ContentNode Without(std::string_view key) const;

  /// "file:line"
  std::string where() const;
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  friend class YamlReader;
  struct Data;
  ContentNode Sibling(Data data) const;

  std::shared_ptr<const Data> _data;
};

struct ContentNode::Entry {
  ContentNode key;
  ContentNode value;
};
