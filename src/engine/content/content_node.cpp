/*
 * Parses YAML into a tree of nodes that share their data and are not changed once read. YamlReader
 * pulls one event at a time from libyaml: ReadNode expects its first event to be current already
 * and leaves its last one current, which is what lets lists and maps nest. Edits build a new node
 * through Sibling, which carries over the file and line, so a mistake found after merging still
 * points at written YAML.
 */
#include "engine/content/content_node.h"

#include <yaml.h>

#include "engine/fields/reflect.h"

REFLECT(ContentNode) {
  table.assign = [](void* to, const void* from) { *static_cast<Self*>(to) = *static_cast<const Self*>(from); };
}

struct ContentNode::Data {
  Kind kind = Kind::Null;
  std::string text;
  std::vector<ContentNode> items;
  std::vector<Entry> entries;
  // Shared by the nodes of one file, so each holds a pointer and not a copy of the name.
  std::shared_ptr<const std::string> file;
  int line = 0;
};

/// Turns libyaml's events into nodes.
class YamlReader {
 public:
  YamlReader(std::string_view yaml, std::string fileName) : _file(std::make_shared<std::string>(std::move(fileName))) {
    yaml_parser_initialize(&_parser);
    yaml_parser_set_input_string(&_parser, reinterpret_cast<const unsigned char*>(yaml.empty() ? "" : yaml.data()),
                                 yaml.size());
  }
  YamlReader(const YamlReader&) = delete;
  ~YamlReader() {
    yaml_event_delete(&_event);
    yaml_parser_delete(&_parser);
  }

  ContentNode ReadDocument() {
    Next();
    // The first event opens the stream; the second opens a document or, in an empty file, ends the
    // stream. An empty file is thus a null node.
    if (Next() == YAML_STREAM_END_EVENT) return {};
    Next();
    ContentNode root = ReadNode();
    Next();
    if (Next() != YAML_STREAM_END_EVENT) root.Fail("A file holds one document only");
    return root;
  }

 private:
  using Kind = ContentNode::Kind;

  static std::string Text(const yaml_char_t* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

  // Each call frees the event before it, so whatever is needed from that one must be copied first.
  yaml_event_type_t Next() {
    yaml_event_delete(&_event);
    if (!yaml_parser_parse(&_parser, &_event)) {
      throw ContentError(Format("{0}:{1}: {2}", *_file, _parser.problem_mark.line + 1,
                                _parser.problem ? _parser.problem : "This is not YAML"));
    }
    return _event.type;
  }

  ContentNode ReadNode() {
    const auto data = std::make_shared<ContentNode::Data>();
    data->file = _file;
    data->line = static_cast<int>(_event.start_mark.line) + 1;
    ContentNode node;
    node._data = data;

    std::string anchor;
    if (_event.type == YAML_ALIAS_EVENT) {
      const auto found = _anchors.find(Text(_event.data.alias.anchor));
      if (found == _anchors.end()) node.Fail("There is no such anchor");
      // An alias shares the anchored node's data and so reports the line of the anchor.
      return found->second;
    } else if (_event.type == YAML_SEQUENCE_START_EVENT) {
      anchor = Text(_event.data.sequence_start.anchor);
      data->kind = Kind::List;
      while (Next() != YAML_SEQUENCE_END_EVENT) data->items.push_back(ReadNode());
    } else if (_event.type == YAML_MAPPING_START_EVENT) {
      anchor = Text(_event.data.mapping_start.anchor);
      data->kind = Kind::Map;
      while (Next() != YAML_MAPPING_END_EVENT) ReadEntry(data->entries);
    } else {
      anchor = Text(_event.data.scalar.anchor);
      data->text = Text(_event.data.scalar.value);
      const bool spellsNull = data->text.empty() || data->text == "null" || data->text == "~";
      // Only unquoted text can spell null: a bare ~ is Null, while "~" and "" in quotes are
      // scalars.
      data->kind = spellsNull && _event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE ? Kind::Null : Kind::Scalar;
      if (data->kind == Kind::Null) data->text.clear();
    }
    // Known only once the node is complete, so an alias within it cannot refer to the node itself.
    // A repeated anchor name takes over for the aliases after it.
    if (!anchor.empty()) _anchors[anchor] = node;
    return node;
  }

  void ReadEntry(std::vector<ContentNode::Entry>& entries) {
    const ContentNode key = ReadNode();
    // Keys are compared by their text, so 1 and "1" count as the same key.
    for (const ContentNode::Entry& earlier : entries) {
      if (earlier.key.text() == key.text()) key.Fail(Format("'{0}' is given twice", key.text()));
    }
    Next();
    entries.push_back({key, ReadNode()});
  }

  yaml_parser_t _parser{};
  yaml_event_t _event{};
  std::shared_ptr<const std::string> _file;
  std::map<std::string, ContentNode> _anchors;
};

ContentNode ContentNode::Parse(std::string_view yaml, std::string fileName) {
  return YamlReader(yaml, std::move(fileName)).ReadDocument();
}

ContentNode::Kind ContentNode::kind() const { return _data ? _data->kind : Kind::Null; }

const std::string& ContentNode::text() const {
  static const std::string none;
  if (!isNull() && !isScalar()) Fail("Expected a single value");
  return _data ? _data->text : none;
}

const std::vector<ContentNode>& ContentNode::items() const {
  static const std::vector<ContentNode> none;
  if (!isNull() && !isList()) Fail("Expected a list");
  return _data ? _data->items : none;
}

const std::vector<ContentNode::Entry>& ContentNode::entries() const {
  static const std::vector<Entry> none;
  if (!isNull() && !isMap()) Fail("Expected keys with values");
  return _data ? _data->entries : none;
}

// The reference stays valid as long as some copy of this node lives; for a missing key it is to a
// static null.
const ContentNode& ContentNode::operator[](std::string_view key) const {
  static const ContentNode none;
  for (const Entry& entry : entries()) {
    if (entry.key.text() == key) return entry.value;
  }
  return none;
}

// A node without data has no place to hand on, so the result has none either.
ContentNode ContentNode::Sibling(Data data) const {
  if (_data) {
    data.file = _data->file;
    data.line = _data->line;
  }
  ContentNode node;
  node._data = std::make_shared<Data>(std::move(data));
  return node;
}

ContentNode ContentNode::WithText(std::string text) const { return Sibling({Kind::Scalar, std::move(text)}); }

ContentNode ContentNode::WithItems(std::vector<ContentNode> items) const {
  return Sibling({.kind = Kind::List, .items = std::move(items)});
}

ContentNode ContentNode::WithEntries(std::vector<Entry> entries) const {
  return Sibling({.kind = Kind::Map, .entries = std::move(entries)});
}

ContentNode ContentNode::Without(std::string_view key) const {
  std::vector<Entry> rest = entries();
  std::erase_if(rest, [&](const Entry& entry) { return entry.key.text() == key; });
  return WithEntries(std::move(rest));
}

std::string ContentNode::where() const {
  return _data && _data->file ? Format("{0}:{1}", *_data->file, _data->line) : "(no file)";
}

void ContentNode::Fail(std::string_view problem) const { throw ContentError(Format("{0}: {1}", where(), problem)); }
