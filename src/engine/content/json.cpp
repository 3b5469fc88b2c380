/*
 * Converts between values in memory and JSON text by walking a type's field table, with one
 * recursive switch over the kinds of type for writing and a matching one for reading. Writer
 * appends everything to a single string and looks at its last character to place commas and line
 * breaks. Reading parses the whole text into a tree first and only then fills the value in place,
 * so a syntax error leaves the value untouched. Exceptions of the JSON library come out as Error.
 */
#include "engine/content/json.h"

#include <nlohmann/json.hpp>

#include "engine/content/content.h"

namespace Json {
namespace {

using Kind = TypeInfo::Kind;
using Node = nlohmann::ordered_json;

// Only a record that holds its own class can nest without end.
constexpr int deepestNesting = 64;

class Writer {
 public:
  explicit Writer(bool indented) : _indented(indented) {}

  void Write(const TypeInfo& type, const void* value) {
    void* source = const_cast<void*>(value);
    switch (type.kind) {
      case Kind::Bool: text += *static_cast<const bool*>(value) ? "true" : "false"; break;
      case Kind::Integer:
      case Kind::Enum: {
        // Integers travel as int64_t, so an unsigned type needs the cast back before printing: a
        // stored -1 is written as 18446744073709551615.
        const int64_t number = type.ReadInteger(value);
        text += type.isSigned ? std::to_string(number) : std::to_string(static_cast<uint64_t>(number));
        break;
      }
      case Kind::Float: WriteReal(*static_cast<const float*>(value)); break;
      case Kind::Double: WriteReal(*static_cast<const double*>(value)); break;
      case Kind::String: WriteText(*static_cast<const std::string*>(value)); break;
      case Kind::Class:
        Open('{');
        for (const FieldInfo& field : type.fields()) WriteMember(field.name, *field.type, field.In(value));
        Close('}');
        break;
      case Kind::List:
        Open('[');
        for (size_t index = 0; index < type.count(value); ++index) {
          BeginItem();
          type.visitElement(source, index, [&](void* element) { Write(*type.element, element); });
        }
        Close(']');
        break;
      case Kind::Map:
        Open('{');
        type.visitEntries(source, [&](void* key, void* mapped) {
          const bool isText = type.key->kind == Kind::String;
          // JSON keys must be strings, so a key of another type is first written as JSON of its
          // own and then quoted: the integer 5 becomes "5". Read parses such a key back.
          WriteMember(isText ? *static_cast<std::string*>(key) : WriteValue(*type.key, key), *type.element, mapped);
        });
        Close('}');
        break;
      case Kind::Holder:
        if (const auto [heldType, held] = type.held(value); held) return Write(*heldType, held);
        text += "null";
        break;
      case Kind::Reference: {
        const auto* asset = dynamic_cast<const Asset*>(static_cast<const Handle*>(value)->target());
        // Only an asset with a resource path can be found again when reading; an empty handle or
        // any other target becomes null.
        if (asset && !asset->resourcePath().empty()) return WriteText(asset->resourcePath());
        text += "null";
      }
    }
  }

  std::string text;

 private:
  template <class Real>
  void WriteReal(Real number) {
    const std::string digits = Format("{0}", std::isfinite(number) ? number : Real(0));
    // Digits with neither a point nor an exponent get ".0", so 3 is written as 3.0 and stays a
    // real number for whoever reads it.
    text += digits.find_first_of(".e") == digits.npos ? digits + ".0" : digits;
  }

  // The library does the quoting and escaping. With its replace handler, invalid UTF-8 turns into
  // a replacement character instead of throwing.
  void WriteText(const std::string& value) { text += Node(value).dump(-1, ' ', false, Node::error_handler_t::replace); }

  void WriteMember(const std::string& key, const TypeInfo& type, const void* value) {
    BeginItem();
    WriteText(key);
    text += _indented ? ": " : ":";
    Write(type, value);
  }

  void Open(char bracket) {
    text += bracket;
    ++_depth;
  }

  void BeginItem() {
    // An opening bracket at the end means that this is the first item, so no comma is due. Text
    // that ends in a bracket cannot confuse this, as a written string ends in its quote. Open must
    // have run before, since back() needs text that is not empty.
    if (text.back() != '{' && text.back() != '[') text += ',';
    BreakLine();
  }

  void Close(char bracket) {
    // The depth drops first, so that the closing bracket lines up with the line that opened it. An
    // empty object or list stays on one line, as {} or [].
    --_depth;
    if (text.back() != '{' && text.back() != '[') BreakLine();
    text += bracket;
  }

  void BreakLine() {
    if (_indented) text += '\n' + std::string(size_t{4} * static_cast<size_t>(_depth), ' ');
  }

  bool _indented;
  int _depth = 0;
};

void Expect(bool holds, const TypeInfo& type, const Node& node) {
  if (!holds) throw Error(Format("A JSON {0} does not fit a {1}", node.type_name(), type.name));
}

// Fills `value` from `node`, calling itself one level deeper for each member, element or entry. A
// holder takes a level of its own, so an object held by a field counts two levels below the object
// with that field.
void Read(const Node& node, const TypeInfo& type, void* value, int depth) {
  if (depth > deepestNesting) throw Error("The JSON is nested too deeply");
  switch (type.kind) {
    case Kind::Bool:
      Expect(node.is_boolean(), type, node);
      *static_cast<bool*>(value) = node.get<bool>();
      break;
    case Kind::Integer:
    case Kind::Enum:
      // A number with a fraction part, even 1.0, is not an integer to the parser and is refused,
      // as is one that WriteInteger cannot store.
      Expect(node.is_number_integer() && type.WriteInteger(value, node.get<int64_t>()), type, node);
      break;
    case Kind::Float:
      // Checked after narrowing to float: 1e39 is a valid double but infinite as a float.
      Expect(node.is_number() && std::isfinite(node.get<float>()), type, node);
      *static_cast<float*>(value) = node.get<float>();
      break;
    case Kind::Double:
      Expect(node.is_number(), type, node);
      *static_cast<double*>(value) = node.get<double>();
      break;
    case Kind::String:
      Expect(node.is_string() || node.is_null(), type, node);
      *static_cast<std::string*>(value) = node.is_null() ? "" : node.get<std::string>();
      break;
    case Kind::Class:
      // A nested null is accepted and changes no field, because find() on it finds nothing. At the
      // top level null is an error.
      Expect(node.is_object() || (node.is_null() && depth > 0), type, node);
      for (const FieldInfo& field : type.fields()) {
        if (const auto member = node.find(field.name); member != node.end()) {
          Read(*member, *field.type, field.In(value), depth + 1);
        }
      }
      break;
    case Kind::List:
      Expect(node.is_array() || node.is_null(), type, node);
      // Emptying first makes the elements start afresh, so that keys missing from the new items do
      // not keep values of the old ones. The loop also stops at count(), for a list that does not
      // grow to the size asked for.
      type.resize(value, 0);
      type.resize(value, node.size());
      for (size_t index = 0; index < std::min(node.size(), type.count(value)); ++index) {
        type.visitElement(value, index, [&](void* element) { Read(node[index], *type.element, element, depth + 1); });
      }
      break;
    case Kind::Map:
      Expect(node.is_object() || node.is_null(), type, node);
      type.resize(value, 0);
      for (const auto& member : node.items()) {
        // Undoes what Writer did to the key: "5" is parsed back to the number 5, while a string
        // key is taken as it is.
        const Node key = type.key->kind == Kind::String ? Node(member.key()) : Node::parse(member.key());
        type.addEntry(
            value, [&](void* to) { Read(key, *type.key, to, depth + 1); },
            [&](void* to) { Read(member.value(), *type.element, to, depth + 1); });
      }
      break;
    case Kind::Holder:
      if (node.is_null()) return type.hold(value, nullptr);
      // The JSON names no class, so the holder gets a new value of its declared element type.
      Read(node, *type.element, Fields::Emplace(type, value, *type.element), depth + 1);
      break;
    case Kind::Reference:
      Fields::SetReference(type, value, node.is_string() ? Content::Resolve(node.get<std::string>(), type) : nullptr);
  }
}

}  // namespace

std::string WriteValue(const TypeInfo& type, const void* value, bool indented) {
  Writer writer(indented);
  writer.Write(type, value);
  // A member is not moved implicitly on return, so the move saves a copy of the whole text.
  return std::move(writer.text);
}

void ReadValue(std::string_view text, const TypeInfo& type, void* value) {
  try {
    // Growing an ordered object copies its members recursively, so depth has to be refused while parsing.
    const auto limitDepth = [](int depth, Node::parse_event_t, Node&) {
      if (depth > deepestNesting) throw Error("The JSON is nested too deeply");
      return true;
    };
    Read(Node::parse(text, limitDepth), type, value, 0);
  } catch (const Node::exception& error) {
    // Only the library's exceptions are translated here; an Error thrown by Read or by the depth
    // check passes through unchanged.
    throw Error(error.what());
  }
}

}  // namespace Json
