/*
 * Works out what a definition means once its bases and variables are put in. Inherit comes first
 * and merges the bases under what is written, with separate rules for components and children.
 * Fill comes second and replaces the variables, so that overriding a variable also changes the
 * inherited texts that use it. A base whose path holds a variable has to wait for Fill, which then
 * calls Inherit again. Each step builds new nodes and leaves the ones it was given unchanged.
 */
#include "engine/content/definition.h"

#include "engine/content/content_store.h"

namespace Definition {
namespace {

using Entries = std::vector<ContentNode::Entry>;

// Bounds how deep variables may refer to one another, so that two defined by each other fail
// instead of recursing forever.
constexpr int deepestVariable = 16;

Entries::iterator FindEntry(Entries& entries, std::string_view key) {
  return std::ranges::find(entries, key, [](const auto& entry) -> std::string_view { return entry.key.text(); });
}

// An existing key keeps its position and a new one goes last. A null map has no place of its own,
// so the result then takes the key's line.
ContentNode With(const ContentNode& map, const ContentNode& key, ContentNode value) {
  Entries entries = map.entries();
  if (const auto found = FindEntry(entries, key.text()); found != entries.end()) {
    *found = {key, std::move(value)};
  } else {
    entries.push_back({key, std::move(value)});
  }
  return (map ? map : key).WithEntries(std::move(entries));
}

ContentNode With(const ContentNode& map, std::string_view key, ContentNode value) {
  return With(map, map.WithText(std::string(key)), std::move(value));
}

std::vector<ContentNode> OneOrMany(const ContentNode& node) {
  return node.isScalar() ? std::vector{node} : node.items();
}

bool HasVariable(const ContentNode& node) { return node.isScalar() && node.text().find("${") != std::string::npos; }

/// Maps merge key by key. Anything else replaces what was inherited, as does a definition with a base of its own.
ContentNode MergeValue(ContentNode base, const ContentNode& over) {
  // With {size: 2, color: red} as base, {size: 3} gives {size: 3, color: red}. A key written
  // without a value is null, not a map, and so clears the inherited value.
  if (!base.isMap() || !over.isMap() || over["extends"]) return over;
  for (const auto& [key, value] : over.entries()) base = With(base, key, MergeValue(base[key.text()], value));
  return base;
}

ContentNode MergeComponents(const ContentNode& base, const ContentNode& over) {
  Entries merged = base.entries();
  for (const auto& [key, fields] : over.entries()) {
    // A replacing component takes the position and the fields of the inherited one under its own
    // key: with base A {x: 1}, B {replaces: A, y: 2} gives B {x: 1, y: 2}.
    const ContentNode& replaced = fields["replaces"];
    const auto inherited = FindEntry(merged, replaced ? replaced.text() : key.text());
    if (inherited != merged.end()) {
      *inherited = {key, MergeValue(inherited->value, fields.Without("replaces"))};
    } else if (replaced) {
      replaced.Fail(Format("There is no {0} to replace", replaced.text()));
    } else {
      merged.push_back({key, fields});
    }
  }
  return over.WithEntries(std::move(merged));
}

ContentNode Apply(ContentNode base, const ContentNode& over);

ContentNode MergeChildren(const ContentNode& base, const ContentNode& over) {
  std::vector<ContentNode> merged = base.items();
  for (const ContentNode& child : over.items()) {
    // Only inherited children can be namesakes, so two new ones of the same name both stay. The
    // end is worked out on each turn because push_back may invalidate iterators.
    const auto inheritedEnd = merged.begin() + std::ssize(base.items());
    const auto namesake =
        child["name"] ? std::ranges::find(merged.begin(), inheritedEnd, NameOf(child), NameOf) : inheritedEnd;
    if (namesake == inheritedEnd) {
      merged.push_back(Inherit(child));
    } else {
      *namesake = child["extends"] ? Inherit(child) : Apply(*namesake, child);
    }
  }
  return over.WithItems(std::move(merged));
}

// "./Icon" removes the children named Icon, and anything else a component by its key. Removing
// nothing is a mistake.
ContentNode Remove(const ContentNode& object, const ContentNode& what) {
  if (what.text().starts_with("./")) {
    std::vector<ContentNode> children = object["children"].items();
    if (std::erase_if(children, [&](const ContentNode& child) { return NameOf(child) == what.text().substr(2); })) {
      return With(object, "children", what.WithItems(std::move(children)));
    }
  } else if (const ContentNode rest = object["components"].Without(what.text());
             rest.entries().size() < object["components"].entries().size()) {
    return With(object, "components", rest);
  }
  what.Fail(Format("There is no {0} to remove", what.text()));
}

ContentNode Apply(ContentNode base, const ContentNode& over) {
  const bool isObject = !ClassOf(base) && !ClassOf(over);
  // The result takes the line of the overriding definition, and a null base becomes an empty map
  // to merge into.
  base = over.WithEntries(base.entries());
  if (isObject) {
    // Removal comes before the merge, so one definition can remove a component and write it afresh
    // without the inherited fields.
    for (const ContentNode& what : OneOrMany(over["remove"])) base = Remove(base, what);
  }
  for (const auto& [key, value] : over.entries()) {
    const std::string& name = key.text();
    if (name == "extends" || name == "abstract" || (isObject && name == "remove")) continue;
    const auto merge = isObject && name == "components" ? MergeComponents
                       : isObject && name == "children" ? MergeChildren
                                                        : nullptr;
    base = With(base, key, merge ? merge(base[name], value) : MergeValue(base[name], value));
  }
  return base;
}

/// The variables that one definition sees: its own, then those of the objects around it.
struct Scope {
  const ContentNode& definition;
  const Scope* outer = nullptr;

  /// `defining` is the variable whose value is being filled: there its own name means the outer one's.
  ContentNode Lookup(const std::string& name, const ContentNode& use, std::string_view defining, int depth) const {
    if (depth > deepestVariable) use.Fail(Format("The variable '{0}' is defined by itself", name));
    if (name != defining) {
      for (const auto& [key, value] : definition["vars"].entries()) {
        // The value is filled in the scope that defines it, not where it is used, so its own
        // variables keep their meaning.
        if (key.text() == name) return Substitute(value, name, depth + 1);
      }
    }
    // The definition's vars come first and can hide these two. For "items/sword", path gives the
    // whole and name gives "sword".
    if (const ContentNode& path = definition[pathKey]) {
      if (name == "path") return path;
      if (name == "name") return path.WithText(path.text().substr(path.text().rfind('/') + 1));
    }
    if (!outer) use.Fail(Format("There is no variable '{0}'", name));
    return outer->Lookup(name, use, {}, depth);
  }

  ContentNode Substitute(const ContentNode& node, std::string_view defining = {}, int depth = 0) const {
    if (node.isList()) {
      std::vector<ContentNode> items;
      for (const ContentNode& item : node.items()) items.push_back(Substitute(item, defining, depth));
      return node.WithItems(std::move(items));
    }
    if (node.isMap()) {
      Entries entries;
      for (const auto& [key, value] : node.entries()) {
        entries.push_back({Substitute(key, defining, depth), Substitute(value, defining, depth)});
      }
      return node.WithEntries(std::move(entries));
    }
    if (!HasVariable(node)) return node;

    std::string text = node.text();
    for (size_t open = 0; (open = text.find("${", open)) != text.npos;) {
      const size_t close = text.find('}', open);
      if (close == text.npos) node.Fail("A variable lacks its closing brace");
      const ContentNode value = Lookup(text.substr(open + 2, close - open - 2), node, defining, depth);
      // A variable that is the whole text may stand for a list or map, which is returned as it is.
      // Within longer text, value.text() fails for those.
      if (!value.isScalar() && open == 0 && close + 1 == text.size()) return value;
      text.replace(open, close + 1 - open, value.text());
      // Goes on behind the inserted value, which is filled already: if a is x, "${a}-${b}" becomes
      // "x-${b}" and the search resumes at 1.
      open += value.text().size();
    }
    return node.WithText(std::move(text));
  }
};

ContentNode FillWithin(ContentNode node, const Scope* outer) {
  // A base that a variable names could not be merged in before.
  if (const ContentNode& base = node["extends"])
    node = Inherit(With(node, "extends", Scope{node, outer}.Substitute(base)));

  // Made after the base is merged in, so that inherited vars are seen as well.
  const Scope scope{node, outer};
  Entries entries;
  for (const auto& [key, value] : node.entries()) {
    if (key.text() == "vars") continue;
    if (!ClassOf(node) && (key.text() == "children" || key.text() == "objects")) {
      std::vector<ContentNode> children;
      // Children see this definition's variables through the scope. Entries of objects get their
      // bases here, as Apply does not merge them one by one.
      for (const ContentNode& child : value.items()) children.push_back(FillWithin(Inherit(child), &scope));
      entries.push_back({key, value.WithItems(std::move(children))});
    } else {
      entries.push_back({key, scope.Substitute(value)});
    }
  }
  return node.WithEntries(std::move(entries));
}

}  // namespace

ContentNode Inherit(const ContentNode& written, std::string_view path) {
  if (HasVariable(written["extends"])) return written;
  ContentNode base;
  for (const ContentNode& basePath : OneOrMany(written["extends"])) {
    const ContentNode& inherited = ContentStore::Get().InheritedDefinition(basePath);
    // Of several bases, a later one overrides those before it.
    base = base ? Apply(base, inherited) : inherited;
  }
  if (path.empty()) return Apply(base, written);
  // Unless it names itself, an object resource is called after its own path, so a base's name is
  // not passed on.
  if (!ClassOf(base)) base = base.Without("name");
  return With(Apply(base, written), pathKey, written.WithText(std::string(path)));
}

ContentNode Fill(const ContentNode& inherited) { return FillWithin(inherited, nullptr); }

const ContentNode& ClassOf(const ContentNode& node) { return node["class"] ? node["class"] : node["type"]; }

std::string NameOf(const ContentNode& node) {
  if (node["name"].isScalar()) return node["name"].text();
  const std::string& path = node[pathKey].text();
  return path.substr(path.rfind('/') + 1);
}

}  // namespace Definition
