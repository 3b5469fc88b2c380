// The walk over a graph and the writing of its stream.
#include <cmath>

#include "common/scene/scene_helpers.h"
#include "reflection/reflection_x.h"
#include "reflection/serializer/serializer_state.h"

using Kind = TypeInfo::Kind;
using Hint = Serializer::Hint;
using namespace SerializerDetail;

namespace SerializerDetail {

// A null object gives an empty text, which is how an instance without a parent gets its parent
// path in SerializePrefabInstanceDefault. The climb collects names from the object up, so they are
// joined in reverse: Hand under Arm under Body gives "/Body/Arm/Hand".
std::string ScenePath(const SceneObject* object) {
  if (!object) return "";
  std::vector<const SceneObject*> chain;
  for (const SceneObject* step = object; step; step = step->parent().get()) chain.push_back(step);
  std::string path;
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) path += "/" + (*step)->name();
  return path;
}

// An object that belongs to no scene gets an empty scene name.
std::string SceneNameOf(const SceneObject& object) {
  const Ref<Scene> scene = object.scene();
  return scene ? scene->name() : "";
}

}  // namespace SerializerDetail

namespace {

/// Something that the walk meets: an object, a text, a list or a value held where an object is expected.
struct Node {
  const TypeInfo* type = nullptr;
  const void* address = nullptr;
  // At most one of shared, text and engine is set, and it decides how Meet looks for an earlier
  // record. Lists and structures held by value set none of them, so they have no identity in the
  // index map.
  const Serial::Shared* shared = nullptr;
  const std::string* text = nullptr;
  Object* engine = nullptr;
};

/// An object whose members are still to be filled.
struct Frame {
  int idx = 0;
  // The next member to fill, counted from the object's memIdx and not from the start of the member
  // table.
  int cursor = 0;
  // Custom members take the cursors from customStart to customStart + customCount - 1, and
  // customs[cursor - customStart] holds the value for each.
  int customStart = 0;
  int customCount = 0;
  std::vector<Serializer::MemberValue> customs;
  // Addresses inside the container, read only when the cursor reaches them, so the container must
  // not change during the walk. A map stores key and value in turn: its third entry lies at 4 and
  // 5.
  std::vector<const void*> elements;
  bool popLog = false;  ///< The member that led here is still on the log's path.
};

// The Shared part need not start at the object's own address, so the pointer is adjusted through
// the type description instead of being cast directly. A type that does not register that base is
// refused with an exception.
const Serial::Shared* AsShared(const TypeInfo& type, const void* address) {
  void* base = type.CastToBase(const_cast<void*>(address), TypeOf<Serial::Shared>());
  if (!base) throw SerializerError(Format("{0} does not name Serial.Shared among its bases", type.name));
  return static_cast<const Serial::Shared*>(base);
}

// Gives null for engine objects that are neither scene objects nor components, such as resources;
// TryDeconstructPrefab then finds no mark for them.
SceneObject* SceneObjectOf(Object* engine) {
  if (auto* object = dynamic_cast<SceneObject*>(engine)) return object;
  if (auto* component = dynamic_cast<Component*>(engine)) return component->object().get();
  return nullptr;
}

// Walks depth first with its own stack of frames instead of recursing from object to object. Meet
// gives an object its index and reserves its members, and Run fills one member at a time through
// FillNext, which may call Meet again and push the next frame. The recorded addresses are read
// again while writing, so the graph must stay in place until then.
class Walker {
 public:
  explicit Walker(State& s) : _s(s) {}

  void Walk(const Serial::Shared& root) {
    const Node node = NodeOf(root);
    if (!node.type) throw SerializerError("A number cannot be the root of a stream");
    // The root has no owner, hence -1, which skips the owner test in Meet. An excluded root pushes
    // no frame, so Run ends at once and no object is recorded.
    LogObjectDeconstruct(Meet(node, -1), -1);
    Run();
  }

 private:
  // An empty node, with a null type, stands for a boxed number. Walk rejects it, and SharedValue
  // turns such boxes into plain values before it calls here, so Meet can rely on a type being
  // present.
  static Node NodeOf(const Serial::Shared& object) {
    if (const auto* box = dynamic_cast<const Serial::Boxed*>(&object)) {
      const TypeInfo& type = box->valueType();
      // A boxed enumeration is an object of its own, an Enum record; any other number is only a member's value.
      if (Serializer::IsConvertableToPrimitve(type) && type.kind != Kind::Enum) return {};
      if (type.kind == Kind::String)
        return {&type, box->value(), nullptr, static_cast<const std::string*>(box->value())};
      return {&type, box->value()};
    }
    const TypeInfo& type = TypeInfo::Entry(typeid(object));
    return {&type, dynamic_cast<const void*>(&object), &object};
  }

  void Run() {
    while (!_frames.empty()) {
      // The frame is addressed by its index because FillNext may push onto the vector and move the
      // frames.
      const size_t top = _frames.size() - 1;
      const DeconstructedObject& obj = _s.deconObjs[_frames[top].idx];
      if (_frames[top].cursor >= obj.memQty) {
        if (_frames[top].popLog) LogPopMember();
        _frames.pop_back();
        continue;
      }
      const size_t depth = _frames.size();
      FillNext(top);
      // The walk may have grown the tables: look the member up again.
      const DeconstructedMember& member = _s.deconMems[_s.deconObjs[_frames[top].idx].memIdx + _frames[top].cursor - 1];
      if (PrimitiveExtensions::HasEncoding(member.val.code)) {
        LogPrimParse(member.val.code, member.val.prim);
      } else {
        LogObjectDeconstruct(member.val.code == TypeCode::Empty ? Serializer::nullValue : member.val.index(),
                             _frames[top].idx);
      }
      // A new frame means that the member led to an object with members of its own. Its name then
      // stays on the log's path until that frame is finished; otherwise it is removed right away.
      if (_frames.size() > depth) {
        _frames.back().popLog = true;
      } else {
        LogPopMember();
      }
    }
  }

  // Returns the index of the object's record, making one if needed, or the excluded marker.
  // Filling is left to Run: only the slots are reserved here, because an object's members must lie
  // side by side. With 10 slots in use, an object of 3 fields takes 10 to 12, and the first child
  // met later starts at 13.
  int Meet(const Node& node, int ownerIdx) {
    if (ownerIdx >= 0) {
      const DeconstructedObject& owner = _s.deconObjs[ownerIdx];
      // A direct reference back to the owner is settled by address, without asking the object for
      // its own Hash or Equals.
      if ((node.shared && node.shared == owner.shared) || (node.engine && node.engine == owner.engine)) {
        return ownerIdx;
      }
    }
    // Lists and structures held by value are never looked up, so each meeting makes a new record,
    // even for the same address.
    const bool shareable = node.shared || node.text || node.engine;
    const Key key{node.text, node.shared, node.engine};
    if (shareable) {
      if (const auto found = _s.deconObjIdxs.find(key); found != _s.deconObjIdxs.end()) return found->second;
    }
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): only a boxed primitive has no type, and it is no node
    if (Serializer::ExcludedBySerializer(*node.type)) return Serializer::excluded;
    ValidateObjectCap(static_cast<size_t>(_s.objQty) + 1);
    const int idx = _s.objQty++;
    // The index is registered before any member is looked at. A cycle that leads back here finds
    // this record instead of walking the object without end. The key holds pointers, not copies,
    // so the text or object must outlive the walk.
    if (shareable) _s.deconObjIdxs.emplace(key, idx);
    DeconstructedObject& obj = _s.deconObjs[idx];
    obj.type = node.type;
    obj.address = node.address;
    obj.shared = node.shared;
    obj.text = node.text;
    obj.engine = node.engine;
    obj.memIdx = _s.memQty;

    if (node.text) {
      obj.hint = Hint::String;
      return idx;
    }
    if (auto* resource = dynamic_cast<ScriptableResource*>(node.engine)) {
      obj.hint = Hint::Resource;
      // A resource with a path is written as a reference and needs no members. One without a path
      // goes on below and has its fields recorded like those of an ordinary object.
      if (!resource->resourcePath().empty()) return idx;
    } else if (node.type->IsA(TypeOf<Serial::FieldRef>())) {
      obj.hint = Hint::FieldInfo;
      return idx;
    } else if (node.type->IsA(TypeOf<Serial::TypeRef>())) {
      obj.hint = Hint::Type;
      return idx;
    } else if (IsArray(*node.type)) {
      MeetArray(idx);
      return idx;
    } else if (node.type->kind == Kind::Enum) {
      Log::Warning("ENUM AS OBJECT!");
      obj.hint = Hint::Enum;
      return idx;
    }

    if (node.engine) TryDeconstructPrefab(*node.engine);
    // Only the active flag is recorded, and no frame is pushed, so the walk does not go on from a
    // scene object to its components or children.
    if (auto* sceneObject = dynamic_cast<SceneObject*>(node.engine)) {
      AddState(idx, "activeSelf", sceneObject->activeSelf());
      _s.deconObjs[idx].hint = Hint::SceneObject;
      return idx;
    }
    if (auto* component = dynamic_cast<Component*>(node.engine)) {
      // These states must come first in the component's slots and agree with StateCount, which
      // tells the frame how many members are already filled.
      AddState(idx, "gameObject.activeSelf", component->activeSelf());
      if (!node.type->FindAttribute<Serializer::ExcludeEnabled>()) AddState(idx, "enabled", component->enabled());
      _s.deconObjs[idx].hint = Hint::Component;
    }

    Frame frame{idx};
    auto* composer = node.shared ? dynamic_cast<Serializer::ISelfComposer*>(const_cast<Serial::Shared*>(node.shared))
                                 : dynamic_cast<Serializer::ISelfComposer*>(node.engine);
    if (composer) {
      // The buffer is shared by the whole state, so its entries are copied into the frame and it
      // is cleared before another composer is met. Names are set now, values when the cursor
      // arrives. A component with two states and two customs has its customs at 2 and 3 and its
      // fields from 4.
      composer->Decompose(_s.buffer);
      frame.customStart = _s.deconObjs[idx].memQty;
      for (const auto& [name, value] : _s.buffer.entries()) {
        DeconstructedMember& member = Reserve(idx);
        member.name = name;
        member.custom = true;
        frame.customs.push_back(value);
      }
      frame.customCount = static_cast<int>(frame.customs.size());
      _s.buffer.Clear();
    }
    const auto& fields = Serializer::GetTypeProperties(node.type)->fields;
    // The field's index is kept in the slot because states and customs come before the fields, so
    // the cursor alone does not tell which field is meant.
    for (size_t i = 0; i < fields.size(); ++i) Reserve(idx).keyIndex = static_cast<int>(i);
    frame.cursor = StateCount(idx);
    _frames.push_back(std::move(frame));
    return idx;
  }

  // Must match the AddState calls in Meet. If it were too low, FillNext would take a state's slot
  // for a field and overwrite it. Scene objects need no case, since Meet returns before a frame is
  // made for them.
  int StateCount(int idx) const {
    switch (_s.deconObjs[idx].hint) {
      case Hint::Component: return _s.deconObjs[idx].type->FindAttribute<Serializer::ExcludeEnabled>() ? 1 : 2;
      default: return 0;
    }
  }

  // Appends one slot at the end of the member table, so it may only be called for the object met
  // last, before any other object takes slots. The returned reference holds only until the table
  // grows again.
  DeconstructedMember& Reserve(int idx) {
    ValidateMemberCap(static_cast<size_t>(_s.memQty) + 1);
    DeconstructedObject& obj = _s.deconObjs[idx];
    ++obj.memQty;
    return _s.deconMems[_s.memQty++];
  }

  void AddState(int idx, const char* name, bool value) {
    DeconstructedMember& member = Reserve(idx);
    member.name = name;
    member.val = {TypeCode::Boolean, primitive(value)};
  }

  // Sets elementSize, which decides the layout here and in WriteArray: 0 for a list of plain
  // numbers, 1 for one slot per key, value or element, and the field count for a list of
  // structures. Three structures of two fields take 6 slots.
  void MeetArray(int idx) {
    DeconstructedObject& obj = _s.deconObjs[idx];
    obj.hint = Hint::Array;
    const TypeInfo& type = *obj.type;
    void* container = const_cast<void*>(obj.address);
    const size_t length = type.count(container);
    Frame frame{idx};
    if (type.kind == Kind::Map) {
      obj.elementSize = 1;
      type.visitEntries(container, [&](void* key, void* value) {
        frame.elements.push_back(key);
        frame.elements.push_back(value);
      });
    } else if (IsPrimitiveArrayElement(*type.element)) {
      // Here memQty counts elements, but no slots are reserved and no frame is pushed; WriteArray
      // reads the numbers straight from the container.
      obj.memQty = static_cast<int>(length);
      obj.elementSize = 0;
      return;
    } else {
      for (size_t i = 0; i < length; ++i) {
        type.visitElement(container, i, [&](void* element) { frame.elements.push_back(element); });
      }
      obj.elementSize = IsValueElement(*type.element)
                            ? static_cast<int>(Serializer::GetTypeProperties(type.element)->fields.size())
                            : 1;
    }
    const size_t slots = type.kind == Kind::Map ? frame.elements.size() : length * obj.elementSize;
    ValidateMemberCap(static_cast<size_t>(_s.memQty) + slots);
    _s.deconObjs[idx].memQty = static_cast<int>(slots);
    _s.memQty += static_cast<int>(slots);
    // An empty container has nothing to fill and needs no frame.
    if (slots > 0) _frames.push_back(std::move(frame));
  }

  // The cursor moves on before the value is worked out, which is why Run looks at cursor - 1
  // afterwards. The slot is computed first, since the reference to the object may go stale once
  // another object is met.
  void FillNext(size_t top) {
    const int idx = _frames[top].idx;
    const int cursor = _frames[top].cursor++;
    const DeconstructedObject& obj = _s.deconObjs[idx];
    const int slot = obj.memIdx + cursor;
    if (obj.hint == Hint::Array) {
      const TypeInfo& type = *obj.type;
      if (Logging()) {
        const bool values = type.kind == Kind::List && obj.elementSize > 0 && IsValueElement(*type.element);
        if (values) {
          const auto& fields = Serializer::GetTypeProperties(type.element)->fields;
          LogPushMember(Format("[{0:D2}]{1}", cursor / obj.elementSize, fields[cursor % obj.elementSize].fullName));
        } else {
          LogPushMemberParse(cursor);
        }
      }
      if (type.kind == Kind::Map) {
        const TypeInfo& entryType = cursor % 2 == 0 ? *type.key : *type.element;
        // Working out the value may meet objects and grow the member table, so it is kept in a
        // local and the slot is indexed again afterwards. The branches below do the same.
        const Value value = DeconstructObjectMember(entryType, _frames[top].elements[cursor], idx);
        _s.deconMems[slot].val = value;
      } else if (obj.elementSize == 1 && !IsValueElement(*type.element)) {
        const Value value = DeconstructObjectMember(*type.element, _frames[top].elements[cursor], idx);
        _s.deconMems[slot].val = value;
      } else {
        const auto& fields = Serializer::GetTypeProperties(type.element)->fields;
        // The remainder picks the field and the quotient the element: with 3 fields each, cursor 7
        // is field 1 of element 2, both counted from 0.
        const int field = cursor % obj.elementSize;
        const void* element = _frames[top].elements[cursor / obj.elementSize];
        _s.deconMems[slot].name = fields[field].fullName;
        _s.deconMems[slot].keyIndex = field;
        const Value value = FieldValue(fields[field], element, idx);
        _s.deconMems[slot].val = value;
      }
      return;
    }
    const Frame& frame = _frames[top];
    if (Logging()) {
      const bool custom = cursor >= frame.customStart && cursor < frame.customStart + frame.customCount;
      LogPushMember(custom ? _s.deconMems[slot].name
                           : Serializer::GetTypeProperties(obj.type)->fields[_s.deconMems[slot].keyIndex].fullName);
    }
    if (cursor >= frame.customStart && cursor < frame.customStart + frame.customCount) {
      const Serializer::MemberValue custom = frame.customs[cursor - frame.customStart];
      const Value value = CustomValue(custom, idx);
      _s.deconMems[slot].val = value;
      return;
    }
    const auto& fields = Serializer::GetTypeProperties(obj.type)->fields;
    const Serializer::FieldProperties& entry = fields[_s.deconMems[slot].keyIndex];
    _s.deconMems[slot].name = entry.fullName;
    const Value value = FieldValue(entry, obj.address, idx);
    _s.deconMems[slot].val = value;
  }

  Value FieldValue(const Serializer::FieldProperties& entry, const void* owner, int ownerIdx) {
    if (entry.isPrimitive) return {entry.typeCode, entry.GetPrimitive(owner)};
    return DeconstructObjectMember(entry.type(), entry.In(owner), ownerIdx);
  }

  // The first part that is set wins, in the order number, object, engine object. With none set,
  // the member is written as Empty.
  Value CustomValue(const Serializer::MemberValue& custom, int ownerIdx) {
    if (custom.number) return {custom.number->type, custom.number->prim};
    if (custom.object) return SharedValue(*custom.object, ownerIdx);
    if (custom.engineObject) return EngineValue(custom.engineObject.target(), ownerIdx);
    return {};
  }

  // A boxed number is stored in the member itself and gets no record. Unlike NodeOf, this test
  // makes no exception for enumerations, so a convertible one held by a member is also stored as a
  // number.
  Value SharedValue(const Serial::Shared& object, int ownerIdx) {
    if (const auto* box = dynamic_cast<const Serial::Boxed*>(&object);
        box && Serializer::IsConvertableToPrimitve(box->valueType())) {
      // GetPrimitive reads through a field description, so a temporary one is built that carries
      // just the type. It points to a local and must not outlive this call.
      Serializer::FieldProperties entry;
      FieldInfo field;
      field.type = &box->valueType();
      entry.field = &field;
      return {Serializer::CodeOf(box->valueType()), entry.GetPrimitive(box->value())};
    }
    return Value::Index(Meet(NodeOf(object), ownerIdx));
  }

  // A null target becomes an Empty value, not an index.
  Value EngineValue(Object* engine, int ownerIdx) {
    if (!engine) return {};
    return Value::Index(Meet({&engine->typeInfo(), Fields::AddressOf(*engine), nullptr, nullptr, engine}, ownerIdx));
  }

  /// The member value of a value of the type at the address.
  Value DeconstructObjectMember(const TypeInfo& type, const void* address, int ownerIdx) {
    if (Serializer::IsConvertableToPrimitve(type)) {
      Serializer::FieldProperties entry;
      FieldInfo field;
      field.type = &type;
      entry.field = &field;
      return {Serializer::CodeOf(type), entry.GetPrimitive(address)};
    }
    switch (type.kind) {
      case Kind::String:
        return Value::Index(Meet({&type, address, nullptr, static_cast<const std::string*>(address)}, ownerIdx));
      case Kind::Holder: {
        // A holder gets no record of its own. An empty one gives Empty, a pointer to a shared
        // object keeps that object's identity through SharedValue, and any other is replaced by
        // the value it holds.
        const auto [heldType, held] = type.held(address);
        if (!held) return {};
        if (Serial::Detail::IsPtr(type)) return SharedValue(*AsShared(*heldType, held), ownerIdx);
        return DeconstructObjectMember(*heldType, held, ownerIdx);
      }
      case Kind::Reference: return EngineValue(static_cast<const Handle*>(address)->target(), ownerIdx);
      // Lists, maps and structures in a field become records of their own, whereas structures
      // inside a list are spread over the list's slots.
      default: return Value::Index(Meet({&type, address}, ownerIdx));
    }
  }

  // Records the nearest marked instance around the object, starting with the object itself, and
  // records it once however many of its parts are met. Outer instances are not added by this
  // climb.
  void TryDeconstructPrefab(Object& engine) {
    SceneObject* object = SceneObjectOf(&engine);
    Ref<Serializer_Prefab> marker;
    for (SceneObject* step = object; step && !marker; step = step->parent().get()) {
      marker = step->GetComponent(TypeOf<Serializer_Prefab>()).As<Serializer_Prefab>();
    }
    if (!marker) return;
    for (int i = 0; i < _s.prefabQty; ++i) {
      if (_s.deconPrefabs[i].instance == marker) return;
    }
    ValidatePrefabCap(static_cast<size_t>(_s.prefabQty));
    _s.deconPrefabs[_s.prefabQty++] = {0, marker};
  }

  State& _s;
  std::vector<Frame> _frames;
};

/// A template instance's pass is the number of recorded instances that enclose it, so that every instance is made
/// after all that hold it, in whichever order the walk met them.
void WorkOutPasses(State& s) {
  // With A around B around C, all recorded, the passes are 0, 1 and 2; without B, C gets 1. The
  // numbers therefore have no gaps, which the writing loop needs in order to stop at the first
  // empty pass. The pair i = j is not skipped, so an instance must not count as its own ancestor.
  for (int i = 0; i < s.prefabQty; ++i) {
    int order = 0;
    for (int j = 0; j < s.prefabQty; ++j) {
      if (SceneX::IsAncestorOf(s.deconPrefabs[j].instance, s.deconPrefabs[i].instance)) ++order;
    }
    s.deconPrefabs[i].order = order;
  }
}

void SerializeSceneObjectDefault(BinaryWriter& writer, const SceneObject& object) {
  writer.WriteString(SceneNameOf(object));
  writer.WriteString(ScenePath(&object));
}

// Only the owner's scene and path are written here; the component's type name has already been
// written by WriteObject.
void SerializeComponentDefault(BinaryWriter& writer, const Component& component) {
  SerializeSceneObjectDefault(writer, *component.object());
}

void SerializePrefabInstanceDefault(BinaryWriter& writer, const Serializer_Prefab& marker) {
  const SceneObject& object = *marker.object();
  writer.WriteString(SceneNameOf(object));
  writer.WriteString(ScenePath(object.parent().get()));
  writer.WriteString(object.name());
  writer.Write(object.activeSelf());
  const Vector3 position = object.position();
  writer.Write(position.x);
  writer.Write(position.y);
  writer.Write(position.z);
  // Turns an angle in degrees into half that angle in radians, as a quaternion needs. The rotation
  // is about z alone, so x and y are 0: 90 degrees gives a half of about 0.785, and both z and w
  // are about 0.707.
  const float half = object.rotation() * static_cast<float>(M_PI) / 360.f;
  writer.Write(0.f);
  writer.Write(0.f);
  writer.Write(std::sin(half));
  writer.Write(std::cos(half));
  const Vector3 scale = object.localScale();
  writer.Write(scale.x);
  writer.Write(scale.y);
  writer.Write(scale.z);
}

// Writes the instances of one pass and tells whether there were any; the caller counts up until
// the answer is false. Nothing in the stream separates the passes.
bool WritePrefabInstances(State& s, BinaryWriter& writer, int order) {
  bool any = false;
  for (int i = 0; i < s.prefabQty; ++i) {
    const DeconstructedPrefab& prefab = s.deconPrefabs[i];
    if (prefab.order != order) continue;
    any = true;
    const Serializer_Prefab& marker = *prefab.instance;
    LogPrefabReadWrite(writer.position(), marker.resourcePath(), nullptr);
    if (marker.resourcePath().empty()) {
      throw SerializerError(Format("The template mark on '{0}' has no resource path", marker.object()->name()));
    }
    writer.WriteString(marker.resourcePath());
    const auto* reacquisitor = ReflectionX::GetAttr<Serializer::ExternalPrefabReacquisitor>(marker.typeInfo(), true);
    // The flag tells whether a type name and the reacquisitor's own data come before the
    // instance's place.
    writer.Write(reacquisitor != nullptr);
    if (reacquisitor) {
      writer.WriteString(Serializer::TypeName(marker.typeInfo()));
      reacquisitor->Deacquire(marker, writer);
    }
    if (sceneObjectSerializer) {
      sceneObjectSerializer->SerializePrefabInstance(writer, marker);
    } else {
      SerializePrefabInstanceDefault(writer, marker);
    }
  }
  return any;
}

// The code goes first and decides what follows: nothing for Empty, the encoded number for a
// number, otherwise a 32-bit object index.
void WriteMemberValue(BinaryWriter& writer, const Value& value) {
  writer.Write(static_cast<uint8_t>(value.code));
  if (value.code == TypeCode::Empty) return;
  if (PrimitiveExtensions::HasEncoding(value.code)) {
    PrimitiveExtensions::TryWrite(writer, value.prim, value.code);
  } else {
    writer.Write(int32_t{value.index()});
  }
}

void WriteArray(State& s, BinaryWriter& writer, const DeconstructedObject& obj) {
  const TypeInfo& type = *obj.type;
  void* container = const_cast<void*>(obj.address);
  if (obj.elementSize == 0) {
    const TypeInfo& element = *type.element;
    writer.Write(int32_t{obj.memQty});
    for (int i = 0; i < obj.memQty; ++i) {
      type.visitElement(container, i, [&](void* value) {
        // A bool uses the writer's own bool form, while other numbers are copied as they lie in
        // memory, element.size bytes each. No type code goes with the elements.
        if (element.kind == Kind::Bool) {
          writer.Write(*static_cast<const bool*>(value));
        } else {
          writer.WriteBytes(value, element.size);
        }
      });
    }
    return;
  }
  // A map's length counts keys and values separately, so 3 entries give 6. A list of structures
  // with 6 slots and 2 fields each gives 3. Size 0 has returned above, so the division is defined.
  const int length = type.kind == Kind::Map ? obj.memQty : obj.memQty / obj.elementSize;
  writer.Write(int32_t{length});
  writer.Write(int32_t{obj.elementSize});
  const bool values = type.kind == Kind::List && IsValueElement(*type.element);
  for (int i = 0; i < obj.memQty; ++i) {
    const DeconstructedMember& member = s.deconMems[obj.memIdx + i];
    if (values) {
      LogArrMemberReadWrite(writer.position(), i / obj.elementSize, member.name, member.val);
    } else {
      LogListMemberReadWrite(writer.position(), i, member.val);
    }
    // Values of structures carry their field name and no flag after them; the others carry no name
    // but end with a false, where WriteObject puts a member's custom flag.
    if (values) writer.WriteString(member.name);
    WriteMemberValue(writer, member.val);
    if (!values) writer.Write(false);
  }
}

// Records carry no index of their own: it follows from their position, so they must be written in
// table order. Texts, enumerations, type and field references end after their own data, without a
// member count.
void WriteObject(State& s, BinaryWriter& writer, int idx) {
  const DeconstructedObject& obj = s.deconObjs[idx];
  LogObjectReadWrite(writer.position(), idx, *obj.type);
  const std::string name = Serializer::TypeName(*obj.type);
  if (name.empty()) throw SerializerError("A type without a registered name cannot be written");
  writer.WriteString(name);
  switch (obj.hint) {
    case Hint::String: writer.WriteString(*obj.text); return;
    case Hint::Enum: {
      const TypeInfo& type = *obj.type;
      writer.Write(static_cast<int64_t>(type.ReadInteger(obj.address)));
      return;
    }
    case Hint::Type: {
      const auto* ref = static_cast<const Serial::TypeRef*>(obj.shared);
      writer.WriteString(ref->type ? Serializer::TypeName(*ref->type) : "");
      return;
    }
    case Hint::FieldInfo: {
      const auto* ref = static_cast<const Serial::FieldRef*>(obj.shared);
      writer.WriteString(ref->owner ? Serializer::TypeName(*ref->owner) : "");
      writer.WriteString(ref->field ? ref->field->name : "");
      return;
    }
    default: break;
  }
  if (obj.hint == Hint::Resource) {
    const auto& resource = *static_cast<const ScriptableResource*>(obj.engine);
    // Meet made the same test on the path to decide whether to record members, so the path must
    // not change between the walk and the writing.
    const bool hasPath = !resource.resourcePath().empty();
    writer.Write(hasPath);
    if (hasPath) {
      writer.WriteString(resource.resourcePath());
      if (const auto* acquisitor = ReflectionX::GetAttr<Serializer::ExternalResourceAcquisitor>(*obj.type, true)) {
        acquisitor->Deacquire(resource, *obj.type, writer);
      }
      return;
    }
  }
  // For an array this count of slots comes before the sizes that WriteArray adds: three structures
  // of two fields give 6, 3 and 2.
  writer.Write(int32_t{obj.memQty});
  if (obj.hint == Hint::SceneObject) {
    const auto& object = *static_cast<const SceneObject*>(obj.engine);
    sceneObjectSerializer ? sceneObjectSerializer->SerializeSceneObject(writer, object)
                          : SerializeSceneObjectDefault(writer, object);
  } else if (obj.hint == Hint::Component) {
    const auto& component = *dynamic_cast<const Component*>(obj.engine);
    sceneObjectSerializer ? sceneObjectSerializer->SerializeComponent(writer, component)
                          : SerializeComponentDefault(writer, component);
  } else if (obj.hint == Hint::Array) {
    WriteArray(s, writer, obj);
    return;
  } else if (const auto* external = obj.type->FindAttribute<Serializer::ExternalConstructor>()) {
    external->Deconstruct(obj.address, *obj.type, writer);
  } else if (const auto found = s.rules.extraExternalConstructor.find(obj.type);
             found != s.rules.extraExternalConstructor.end()) {
    found->second->Deconstruct(obj.address, *obj.type, writer);
  } else if (const auto* self = dynamic_cast<const Serializer::ISelfConstructor*>(obj.shared)) {
    self->Deconstruct(writer);
  }
  for (int i = 0; i < obj.memQty; ++i) {
    const DeconstructedMember& member = s.deconMems[obj.memIdx + i];
    LogRegularMemberReadWrite(writer.position(), member.name, member.val);
    writer.WriteString(member.name);
    WriteMemberValue(writer, member.val);
    writer.Write(member.custom);
  }
}

}  // namespace

// The walk is completed before anything is written, since the stream starts with counts and
// members may refer to objects of any index. A null root writes two zero counts and nothing else.
void Serializer::SerializeToWriter(const Serial::Shared* obj, BinaryWriter& writer, bool log,
                                   const std::string& overrideLogPath) {
  Retain();
  State& s = S();
  // Stays -1 until objects are written, so a logged [-1] means the failure came from the walk or
  // the template instances.
  int current = -1;
  try {
    if (log) StartLogging(obj ? TypeName(TypeInfo::Entry(typeid(*obj))) : "null", true, overrideLogPath);
    LogDeconstructionStart();
    if (obj) Walker(s).Walk(*obj);
    WorkOutPasses(s);
    writer.Write(int32_t{s.prefabQty});
    LogPrefabReadWriteStart(s.prefabQty);
    for (int order = 0; WritePrefabInstances(s, writer, order); ++order) {
    }
    writer.Write(int32_t{s.objQty});
    LogObjectReadWriteStart(s.objQty, s.memQty);
    for (current = 0; current < s.objQty; ++current) WriteObject(s, writer, current);
  } catch (const std::exception& error) {
    // The failure is logged while the debug log is still open, then the tables are cleared as on
    // success so that the next operation does not start with leftovers. Bytes already handed to
    // the writer are not taken back.
    Log::Error("Serializer failed at object [{0}]: {1}", current, error.what());
    LogException(error, current);
    ClearAllCache();
    EndLogging();
    Release();
    throw;
  }
  ClearAllCache();
  EndLogging();
  Release();
}
