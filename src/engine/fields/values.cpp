/*
 * Works on values known only by their `TypeInfo`: it copies and hashes them, fills holders, sets
 * references and makes records. `Copy` and `Hash` switch on the kind and call themselves for
 * fields, elements, keys and held values until they reach text, references or plain bytes. `Copy`
 * uses `Emplace` for held values and `SetReference` for references that change their target.
 */
#include <cstring>

#include "engine/core/log.h"
#include "engine/fields/reflect.h"

namespace Fields {
namespace {

using Kind = TypeInfo::Kind;

uint64_t HashBytes(const void* bytes, size_t count, uint64_t hash) {
  constexpr uint64_t fnvPrime = 0x100000001B3;
  // This is the FNV-1a step. Each byte changes the running hash, so the order of the calls counts
  // and a result can be passed on as the next start.
  for (size_t at = 0; at < count; ++at) hash = (hash ^ static_cast<const uint8_t*>(bytes)[at]) * fnvPrime;
  return hash;
}

// The closing zero is hashed too, so that "ab" followed by "c" differs from "a" followed by "bc".
uint64_t HashText(const std::string& text, uint64_t hash) { return HashBytes(text.c_str(), text.size() + 1, hash); }

}  // namespace

bool SetReference(const TypeInfo& type, void* reference, Object* target) {
  void* view = type.view(target);
  // A null target also has a null view, but it is accepted and empties the reference.
  if (target && !view) return false;
  *static_cast<Handle*>(reference) = Handle(target, view);
  return true;
}

void* Emplace(const TypeInfo& type, void* holder, const TypeInfo& concrete) {
  if (!concrete.create || !concrete.IsA(*type.element)) {
    throw TracedError(Format("A {0} cannot be made as a {1}", concrete.name, type.element->name));
  }
  // `hold` expects a pointer to the element type, so the new instance is first cast to that base.
  // `held` then gives back the address that fits the table of `concrete`. The checks above come
  // first, so a refusal leaves the holder alone.
  type.hold(holder, concrete.CastToBase(concrete.create(), *type.element));
  return type.held(holder).address;
}

void Copy(const TypeInfo& type, void* to, const void* from, FunctionRef<Object*(Object*)> remap) {
  // The visitors take a plain `void*`, so the const is dropped; the callbacks only read the
  // source. `to` must be another instance, because a map there is emptied before the source is
  // walked.
  void* source = const_cast<void*>(from);
  switch (type.kind) {
    case Kind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); break;
    case Kind::Class:
      if (type.assign) return type.assign(to, from);
      for (const FieldInfo& field : type.fields()) Copy(*field.type, field.In(to), field.In(from), remap);
      break;
    case Kind::List:
      type.resize(to, type.count(from));
      for (size_t index = 0; index < type.count(from); ++index) {
        type.visitElement(source, index, [&](void* original) {
          type.visitElement(to, index, [&](void* copy) { Copy(*type.element, copy, original, remap); });
        });
      }
      break;
    case Kind::Map:
      type.resize(to, 0);
      type.visitEntries(source, [&](void* key, void* value) {
        type.addEntry(
            to, [&](void* copy) { Copy(*type.key, copy, key, remap); },
            [&](void* copy) { Copy(*type.element, copy, value, remap); });
      });
      break;
    case Kind::Holder:
      if (const auto [heldType, held] = type.held(from); held) {
        // The copy gets the class of the held object, which may derive from the element type. Two
        // `shared_ptr`s to one value end up with a value each.
        Copy(*heldType, Emplace(type, to, *heldType), held, remap);
      } else {
        type.hold(to, nullptr);
      }
      break;
    case Kind::Reference: {
      const Handle original = *static_cast<const Handle*>(from);
      Object* target = original ? remap(original.target()) : nullptr;
      *static_cast<Handle*>(to) = original;
      // The copy starts out equal to the original and is changed only when `remap` answers another
      // object. If that object is of the wrong type, `SetReference` refuses it and the original
      // target stays.
      if (target != original.target()) SetReference(type, to, target);
      break;
    }
    // Only numbers, flags and enumerations get here, and their bytes are the whole value.
    default: std::memcpy(to, from, type.size);
  }
}

void Copy(const TypeInfo& type, void* to, const void* from) {
  Copy(type, to, from, [](Object* target) { return target; });
}

uint64_t Hash(const TypeInfo& type, const void* value, uint64_t hash) {
  void* source = const_cast<void*>(value);
  switch (type.kind) {
    case Kind::String: return HashText(*static_cast<const std::string*>(value), hash);
    case Kind::Class:
      // Going field by field keeps padding bytes out of the hash. The order of the fields counts,
      // but their names do not.
      for (const FieldInfo& field : type.fields()) hash = Hash(*field.type, field.In(value), hash);
      return hash;
    case Kind::List:
      for (size_t index = 0; index < type.count(value); ++index) {
        type.visitElement(source, index, [&](void* element) { hash = Hash(*type.element, element, hash); });
      }
      return hash;
    case Kind::Map:
      // Each key is mixed in before its value, in the order in which the map is walked. An empty
      // map leaves the hash unchanged.
      type.visitEntries(
          source, [&](void* key, void* mapped) { hash = Hash(*type.element, mapped, Hash(*type.key, key, hash)); });
      return hash;
    case Kind::Holder: {
      const auto [heldType, held] = type.held(value);
      return held ? Hash(*heldType, held, hash) : hash;
    }
    case Kind::Reference: {
      const Object* target = static_cast<const Handle*>(value)->target();
      return HashText(target ? target->name() : "", hash);
    }
    default: return HashBytes(value, type.size, hash);
  }
}

std::shared_ptr<Record> CreateRecord(std::string_view className) {
  const TypeInfo* type = TypeInfo::Find(className);
  if (!type || !type->create || !type->IsA(TypeOf<Record>())) return nullptr;
  // `create` answers the start of the whole object, and `Record` may lie further in, so the
  // pointer is moved there before it becomes a `Record*`. The virtual destructor lets the
  // `shared_ptr` delete the derived class.
  return std::shared_ptr<Record>(static_cast<Record*>(type->CastToBase(type->create(), TypeOf<Record>())));
}

}  // namespace Fields
