/*
 * Turns YAML nodes into typed values by switching on the kind of the type and recursing through
 * its field table, elements and entries. Shorthands are accepted along the way, such as lists for
 * classes, names for flags and layers, and maps that define a referenced object on the spot.
 * References go through FindTarget, which follows a path, or DefineTarget, which builds the target
 * through the content store or ObjectReader. A mistake is reported by failing on the node that
 * holds it, and ReadEachField confines it to one field.
 */
#include "engine/content/value_reader.h"

#include <charconv>

#include "engine/content/content_store.h"
#include "engine/content/definition.h"
#include "engine/content/object_reader.h"
#include "engine/core/curve.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scenes.h"

namespace {

using Kind = TypeInfo::Kind;

/// Takes what stands before `separator` off the front of `text`.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view head = text.substr(0, text.find(separator));
  // Drops the separator too: "Body/Lantern" gives "Body" and leaves "Lantern". Without a separator
  // everything is taken, and min() keeps the removal within the text.
  text.remove_prefix(std::min(head.size() + 1, text.size()));
  return head;
}

// Accepts decimal, or hexadecimal after "0x", and only if the whole text is used: "0x1F" gives 31,
// while "12a", "0x" and numbers beyond 64 bits give nothing.
std::optional<int64_t> ParseInteger(std::string_view text) {
  const bool isHex = text.starts_with("0x");
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.begin() + (isHex ? 2 : 0), text.end(), number, isHex ? 16 : 10);
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

template <class Real>
Real ReadReal(const ContentNode& node) {
  const std::string_view text = node.text();
  Real number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // Trailing characters are an error, so "1.5m" does not pass as 1.5. from_chars also understands
  // "nan", which is refused here.
  if (error != std::errc() || end != text.end() || std::isnan(number)) node.Fail(Format("'{0}' is not a number", text));
  return number;
}

int64_t ReadInteger(const ContentNode& node, const TypeInfo& type) {
  if (type.kind == Kind::Enum && node.isList()) {
    // A list for an enumeration combines its items as bits: values 1 and 4 give 5, and an empty
    // list gives 0.
    int64_t flags = 0;
    for (const ContentNode& flag : node.items()) flags |= ReadInteger(flag, type);
    return flags;
  }
  // Names are tried before digits, so a name known to the type wins over its reading as a number.
  if (const auto named = type.ValueOf(node.text())) return *named;
  if (const auto number = ParseInteger(node.text())) return *number;
  node.Fail(Format("'{0}' is not a {1}", node.text(), type.kind == Kind::Enum ? type.name : "whole number"));
}

LayerMask ReadLayerMask(const ContentNode& node) {
  if (node.isScalar())
    return node.text() == "All" ? LayerMask::All() : LayerMask::OfLayer(ObjectReader::ReadLayer(node));
  LayerMask mask;
  // A list is the union of its items, each read by this same function, so "All" may stand among
  // the names.
  for (const ContentNode& name : node.items()) mask = mask | ReadLayerMask(name);
  return mask;
}

}  // namespace

const TypeInfo& ValueReader::ClassNamed(const ContentNode& name) {
  // The number after '#' only tells apart several components of one class: "Light#2" looks up
  // "Light".
  const TypeInfo* type = TypeInfo::Find(name.text().substr(0, name.text().find('#')));
  if (!type) name.Fail(Format("There is no type '{0}'", name.text()));
  return *type;
}

void ValueReader::Read(const ContentNode& node, const TypeInfo& type, void* value) const {
  switch (type.kind) {
    case Kind::Bool:
      if (node.text() != "true" && node.text() != "false") node.Fail("Expected true or false");
      *static_cast<bool*>(value) = node.text() == "true";
      break;
    case Kind::Integer:
    case Kind::Enum:
      if (!type.WriteInteger(value, ReadInteger(node, type))) node.Fail("The number is out of range");
      break;
    case Kind::Float: *static_cast<float*>(value) = ReadReal<float>(node); break;
    case Kind::Double: *static_cast<double*>(value) = ReadReal<double>(node); break;
    case Kind::String: *static_cast<std::string*>(value) = node.text(); break;
    case Kind::Class: ReadClass(node, type, value); break;
    case Kind::List: ReadList(node, type, value); break;
    case Kind::Map:
      // The map is emptied first, so the result holds just the entries written here and no
      // defaults.
      type.resize(value, 0);
      for (const ContentNode::Entry& entry : node.entries()) {
        type.addEntry(
            value, [&](void* key) { Read(entry.key, *type.key, key); },
            [&](void* mapped) { Read(entry.value, *type.element, mapped); });
      }
      break;
    case Kind::Holder: ReadHolder(node, type, value); break;
    case Kind::Reference: {
      // A map defines the target in place, an absent node clears the reference, and any other node
      // is a path. Only the absent node may end without a target.
      Object* target = node.isMap() ? DefineTarget(node, type) : node ? FindTarget(node, type) : nullptr;
      if ((node && !target) || !Fields::SetReference(type, value, target)) {
        node.Fail(Format("There is no {0} at '{1}'", type.element->name, node.isMap() ? "this place" : node.text()));
      }
    }
  }
}

void ValueReader::ReadEachField(const ContentNode& fields, Object& object) const {
  for (const ContentNode::Entry& entry : fields.entries()) {
    ContentStore::Get().Attempt([&] { ReadField(entry, object.typeInfo(), Fields::AddressOf(object)); }, entry.key);
  }
}

void ValueReader::ReadField(const ContentNode::Entry& entry, const TypeInfo& type, void* instance) const {
  const FieldInfo* field = type.FindField(entry.key.text());
  if (!field) entry.key.Fail(Format("{0} has no field '{1}'", type.name, entry.key.text()));
  Read(entry.value, *field->type, field->In(instance));
}

void ValueReader::ReadClass(const ContentNode& node, const TypeInfo& type, void* value) const {
  // These two types come first because they have notations of their own: a ContentNode keeps the
  // YAML unread, and a LayerMask takes layer names, not fields.
  if (&type == &TypeOf<ContentNode>()) {
    *static_cast<ContentNode*>(value) = node;
  } else if (&type == &TypeOf<LayerMask>()) {
    *static_cast<LayerMask*>(value) = ReadLayerMask(node);
  } else if (node.isScalar()) {
    if (!type.parse || !type.parse(value, node.text())) node.Fail(Format("'{0}' is not a {1}", node.text(), type.name));
  } else if (node.isList() && (&type == &TypeOf<Curve>() || &type == &TypeOf<Gradient>())) {
    // A bare list stands for the `keys` of a curve or gradient. Without this case it would be
    // spread over the fields in order.
    ReadField({node.WithText("keys"), node}, type, value);
  } else if (node.isList()) {
    const std::vector<FieldInfo>& fields = type.fields();
    if (node.items().size() > fields.size()) node.Fail(Format("A {0} has {1} fields only", type.name, fields.size()));
    // Items fill the fields by position, and those left over keep their values. Alpha is set
    // beforehand so that a color of three items is opaque; a fourth item overwrites it.
    if (&type == &TypeOf<Color>()) static_cast<Color*>(value)->a = 1.f;
    for (size_t index = 0; index < node.items().size(); ++index) {
      Read(node.items()[index], *fields[index].type, fields[index].In(value));
    }
  } else {
    for (const ContentNode::Entry& entry : node.entries()) ReadField(entry, type, value);
  }
}

void ValueReader::ReadList(const ContentNode& node, const TypeInfo& type, void* list) const {
  const std::vector<ContentNode>& items = node.items();
  // Going through 0 gives fresh elements instead of reusing old ones. The count is then compared,
  // because a list may have less room than was asked for.
  type.resize(list, 0);
  type.resize(list, items.size());
  if (type.count(list) < items.size()) node.Fail(Format("There is room for {0} items only", type.count(list)));
  for (size_t index = 0; index < items.size(); ++index) {
    type.visitElement(list, index, [&](void* element) { Read(items[index], *type.element, element); });
  }
}

void ValueReader::ReadHolder(const ContentNode& node, const TypeInfo& type, void* holder) const {
  if (!node) return type.hold(holder, nullptr);
  // `type` names the class only if the element has no field of that name and the map has no
  // `class`. Otherwise `type` is left to be read as an ordinary field.
  const std::string_view classKey =
      type.element->FindField("type") || (node.isMap() && node["class"]) ? "class" : "type";
  const bool namesClass = type.element->kind == Kind::Class && node.isMap() && node[classKey];
  const TypeInfo& concrete = namesClass ? ClassNamed(node[classKey]) : *type.element;
  // The class must be one that can be created and must derive from the declared element, or else
  // the holder could not hold it.
  if (!concrete.create || !concrete.IsA(*type.element)) {
    node.Fail(Format("A {0} cannot be made as a {1}", concrete.name, type.element->name));
  }
  // The key that named the class is removed, since it would be looked up as a field.
  Read(namesClass ? node.Without(classKey) : node, concrete, Fields::Emplace(type, holder, concrete));
}

// The first character decides: '.' starts at the owner, '/' at a root object, and anything else is
// a resource path.
Object* ValueReader::FindTarget(const ContentNode& path, const TypeInfo& reference) const {
  std::string_view text = path.text();
  if (text.starts_with('.')) return Follow(_owner, text, reference);
  if (!text.starts_with('/')) return Content::Resolve(text, reference);

  if (!_owner) return nullptr;
  // For "/Body/Lantern:Light" the separator is found at 5, so 4 characters give "Body", and Follow
  // gets "/Lantern:Light". Its leading slash makes an empty step, which is skipped.
  const std::string_view rootName = text.substr(1, text.find_first_of("/:", 1) - 1);
  // Within a template only its own root can be named; in a scene the first root with that name is
  // taken.
  for (const Ref<SceneObject>& root : _owner->isTemplate() ? std::vector{_owner->root()} : _owner->scene()->roots()) {
    if (root->name() == rootName) return Follow(root, text.substr(1 + rootName.size()), reference);
  }
  return nullptr;
}

Object* ValueReader::Follow(Ref<SceneObject> object, std::string_view path, const TypeInfo& reference) {
  // Splits off the part before ':' and walks it step by step, leaving the component part in
  // `path`. A null start, a missing parent or an unknown child ends the loop with null.
  for (std::string_view steps = TakeUntil(path, ':'); object && !steps.empty();) {
    const std::string_view step = TakeUntil(steps, '/');
    if (step == "..") {
      object = object->parent();
    } else if (!step.empty() && step != ".") {
      object = object->FindChild(step);
    }
  }
  if (!object) return nullptr;
  // With no component named, the object itself is the target if the reference accepts it; if not,
  // the search below takes its first component that fits.
  if (path.empty() && reference.view(object.get())) return object.get();

  const std::string_view className = TakeUntil(path, '#');
  const TypeInfo* wanted = TypeInfo::Find(className);
  // Counting starts at 1: "Light#2" skips one match and returns the second, and a missing number
  // means the first. The decrement comes last in the condition below, so that only components that
  // fit are counted.
  int64_t toSkip = ParseInteger(path).value_or(1) - 1;
  for (const Ref<Component>& component : object->components()) {
    const bool isOfClass = className.empty() || (wanted && component->typeInfo().IsA(*wanted));
    if (isOfClass && reference.view(component.get()) && toSkip-- == 0) return component.get();
  }
  return nullptr;
}

Object* ValueReader::DefineTarget(const ContentNode& written, const TypeInfo& reference) {
  const TypeInfo& target = *reference.element;
  if (!reference.targetsSceneMember) {
    ContentNode named = written;
    // Without `extends` there is no base to supply a class, so the reference's declared class is
    // added. That also happens if the target has a `type` field of its own, as `type` then does
    // not name the class.
    if (!written["extends"] && (!Definition::ClassOf(written) || (target.FindField("type") && !written["class"]))) {
      std::vector<ContentNode::Entry> entries = written.entries();
      entries.push_back({written.WithText("class"), written.WithText(target.name)});
      named = written.WithEntries(std::move(entries));
    }
    const ContentNode definition = Definition::Fill(Definition::Inherit(named));
    // The class is asked for only after inheriting, as it may come from the extended definition.
    return &ContentStore::Get().ReadAsset(definition, ClassNamed(Definition::ClassOf(definition)));
  }

  ContentNode object = written;
  // A map with neither `extends` nor `components` holds just the fields of one component. For a
  // Light, {range: 5} is wrapped as {name: Light, components: {Light: {range: 5}}}.
  if (&target != &TypeOf<SceneObject>() && !written["extends"] && !written["components"]) {
    const ContentNode className = written.WithText(target.name);
    object = written.WithEntries({{written.WithText("name"), className},
                                  {written.WithText("components"), written.WithEntries({{className, written}})}});
  }
  Ref<Object> made;
  ObjectReader::ReadTemplate(Definition::Fill(Definition::Inherit(object)), made);
  // The empty path makes Follow return the new object itself or its first component that fits the
  // reference.
  return Follow(made.As<SceneObject>(), {}, reference);
}
