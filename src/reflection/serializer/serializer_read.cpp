// Reading a stream back into a graph.
#include <cmath>
#include <unordered_set>

#include "engine/content/content.h"
#include "reflection/reflection_x.h"
#include "reflection/serializer/serializer_state.h"

using Kind = TypeInfo::Kind;
using Hint = Serializer::Hint;
using namespace SerializerDetail;

namespace {

// Cuts the part before the next slash off the front of `rest`: "Arm/Hand" gives "Arm" and leaves
// "Hand". Without a slash the whole text is the segment and `rest` becomes empty, which ends the
// caller's loop.
std::string_view Segment(std::string_view& rest) {
  const size_t slash = rest.find('/');
  const std::string_view segment = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  return segment;
}

// An empty `rest` returns the object itself. Among children of the same name the first one is
// followed, with no return to a later one if the path ends there.
Ref<SceneObject> FindBelow(Ref<SceneObject> object, std::string_view rest) {
  while (object && !rest.empty()) {
    const std::string_view name = Segment(rest);
    Ref<SceneObject> next;
    for (const Ref<SceneObject>& child : object->children()) {
      if (child->name() == name) {
        next = child;
        break;
      }
    }
    object = next;
  }
  return object;
}

float ReadFinite(BinaryReader& reader) {
  const float value = reader.Read<float>();
  if (!std::isfinite(value)) throw SerializerError("A placement holds a number that is not finite");
  return value;
}

void CheckFinite(const TypeInfo& type, const void* value) {
  if ((type.kind == Kind::Float && !std::isfinite(*static_cast<const float*>(value))) ||
      (type.kind == Kind::Double && !std::isfinite(*static_cast<const double*>(value)))) {
    throw SerializerError("A list holds a number that is not finite");
  }
}

// The codes run from 0 to DateTime without a gap, then 18 for text; 17 is not in use and is
// refused like anything above 18.
bool IsKnownCode(uint8_t code) { return code <= static_cast<uint8_t>(TypeCode::DateTime) || code == 18; }

/// Sets a number into a value of the type; the code must be the type's own.
void SetBits(const TypeInfo& type, void* address, TypeCode code, primitive value) {
  // A bare value is dressed up as a field at offset 0, so that SetPrimitive applies the same check
  // of the code as for real fields. The entry points at a local, so it must not outlive this call.
  FieldInfo field;
  field.type = &type;
  Serializer::FieldProperties entry;
  entry.field = &field;
  entry.typeCode = Serializer::CodeOf(type);
  entry.fullName = type.name;
  entry.SetPrimitive(address, code, value);
}

// Goes through the stream once, filling the object and member tables without following an index,
// then walks the objects backwards twice: first to set fields, then to hand over custom members.
// Since all records exist before the first field is set, members may refer forwards, backwards or
// in a ring. Object 0 is the root.
class ReaderRun {
 public:
  ReaderRun(State& s, BinaryReader& reader) : _s(s), _r(reader) {}

  std::shared_ptr<Serial::Shared> Run() {
    const int32_t prefabQty = _r.Read<int32_t>();
    // An instance takes at least one byte, so a count above the bytes left cannot be true: 5000
    // announced with 300 bytes to go is refused before any work is done. The object count below is
    // held to the same rule before the tables grow for it.
    if (prefabQty < 0 || static_cast<size_t>(prefabQty) > _r.remaining()) {
      throw SerializerError(Format("The stream announces {0} template instances", prefabQty));
    }
    LogPrefabReadWriteStart(prefabQty);
    for (int i = 0; i < prefabQty; ++i) ReadPrefabInstance();
    const int32_t objQty = _r.Read<int32_t>();
    if (objQty < 0 || static_cast<size_t>(objQty) > _r.remaining()) {
      throw SerializerError(Format("The stream announces {0} objects", objQty));
    }
    LogObjectReadWriteStart(objQty, 0);
    ValidateObjectCap(static_cast<size_t>(objQty));
    // Set before the first record is read, because ReadMemberValue checks indices against it.
    // Checking against the records read so far would refuse references to later objects.
    _s.objQty = objQty;
    for (_current = 0; _current < objQty; ++_current) ReadObject(_current);
    for (_current = objQty - 1; _current >= 0; --_current) ReconstructMembers(_current);
    // A separate pass, so that Recompose runs when the ordinary fields of the whole graph have
    // been dealt with.
    for (_current = objQty - 1; _current >= 0; --_current) SelfRecompose(_current);
    return objQty == 0 ? nullptr : AsShared(0);
  }

  // The record in work, which Read puts into its error report; -1 while the template instances are
  // being read.
  int current() const { return _current; }

 private:
  // Template instances

  void ReadPrefabInstance() {
    const size_t position = _r.position();
    const std::string path = _r.ReadString();
    // The path is read outside this block so that the log line can name it. The error goes on to
    // Read, which ends the operation.
    try {
      ReadPrefabInstance(path);
    } catch (const std::exception& error) {
      const std::string message = error.what();
      LogPrefabReadWrite(position, path, &message);
      throw;
    }
  }

  void ReadPrefabInstance(const std::string& path) {
    Ref<SceneObject> prefab;
    // True means that a mark type follows, whose attribute finds the template and reads its own
    // data from the stream; false means that the path is looked up in the content. An attribute's
    // Reacquire must take exactly the bytes its Deacquire wrote, or what follows is read from the
    // wrong place.
    if (_r.Read<bool>()) {
      const std::string typeName = _r.ReadString();
      const TypeInfo* type = Serializer::ResolveType(typeName);
      if (!type || !type->IsA(TypeOf<Serializer_Prefab>())) {
        throw SerializerError(Format("Unknown template mark type '{0}'", typeName));
      }
      const auto* reacquisitor = ReflectionX::GetAttr<Serializer::ExternalPrefabReacquisitor>(*type, true);
      if (!reacquisitor) throw SerializerError(Format("{0} cannot reacquire its template", typeName));
      prefab = reacquisitor->Reacquire(path, _r);
    } else {
      prefab = Content::Find<SceneObject>(path);
    }
    // A template that cannot be found ends the whole read, unlike a resource or scene object,
    // which is merely marked as missing.
    if (!prefab) throw SerializerError("Could not find prefab at recorded path '" + path + "'");
    // The replacement reads the placement in its own format, so the default reading below must not
    // run as well.
    if (sceneObjectSerializer) {
      sceneObjectSerializer->DeserializePrefabInstance(_r, prefab);
      return;
    }
    const Ref<SceneObject> instance = Instantiate(prefab);
    DeserializePrefabInstanceDefault(instance);
  }

  void DeserializePrefabInstanceDefault(Ref<SceneObject> instance) {
    const std::string sceneName = _r.ReadString();
    const std::string parentPath = _r.ReadString();
    const Ref<SceneObject> parent = Serializer::SceneObjectFind(sceneName, parentPath);
    const std::string name = _r.ReadString();
    const bool active = _r.Read<bool>();
    Vector3 position;
    position.x = ReadFinite(_r);
    position.y = ReadFinite(_r);
    position.z = ReadFinite(_r);
    float rotation[4];
    for (float& part : rotation) part = ReadFinite(_r);
    Vector3 scale;
    scale.x = ReadFinite(_r);
    scale.y = ReadFinite(_r);
    scale.z = ReadFinite(_r);
    // Tested after the whole placement has been read, so that the stream stands at the next record
    // even without an instance.
    if (!instance) return;
    // The parent comes before the placement, so that position, rotation and scale are set under
    // the final parent. Without a parent the instance stays where Instantiate put it.
    if (parent) instance->SetParent(parent);
    instance->setName(name);
    instance->SetActive(active);
    instance->setPosition(position);
    // The four numbers are a quaternion in the order x, y, z, w, of which z and w give the turn in
    // the plane, in degrees: z = w = 0.7071 makes 2 * 45 = 90. x and y are read to keep the place
    // in the stream.
    instance->setRotation(2.f * std::atan2(rotation[2], rotation[3]) * 180.f / static_cast<float>(M_PI));
    instance->setLocalScale(scale);
  }

  // Object records

  void ReadObject(int i) {
    const size_t position = _r.position();
    const std::string name = _r.ReadString();
    const TypeInfo* type = Serializer::ResolveType(name);
    if (!type) throw SerializerError(Format("Unknown type '{0}' in the stream", name));
    LogObjectReadWrite(position, i, *type);
    DeconstructedObject& obj = _s.deconObjs[i];
    obj.type = type;
    // Texts and enumerations have no member count after their value, so they return before one is
    // read. A text stays unboxed here; a box is made later where a pointer asks for one.
    if (type->kind == Kind::String) {
      obj.hint = Hint::String;
      obj.madeText = std::make_shared<const std::string>(_r.ReadString());
      return;
    }
    if (type->kind == Kind::Enum) {
      obj.hint = Hint::Enum;
      // The number is stored in 64 bits whatever the underlying type, with negative ones as two's
      // complement. WriteInteger narrows it, and a number it does not take is an error.
      const auto number = static_cast<int64_t>(_r.Read<uint64_t>());
      auto box = std::make_shared<Serial::Boxed>(*type);
      if (!type->WriteInteger(box->value(), number)) throw SerializerError(Format("{0} is no {1}", number, name));
      obj.made = Keep(box);
      return;
    }
    if (type->IsA(TypeOf<ScriptableResource>())) {
      obj.hint = Hint::Resource;
      // With a path, the record ends here and has no members. Without one, the resource was stored
      // by value and goes on to the member count below, to be built like any other object.
      if (_r.Read<bool>()) {
        const std::string path = _r.ReadString();
        const auto* acquisitor = ReflectionX::GetAttr<Serializer::ExternalResourceAcquisitor>(*type, true);
        Ref<Object> found = acquisitor ? Ref<Object>(acquisitor->Reacquire(path, *type, _r))
                                       : Ref<Object>(Content::Find<ScriptableResource>(path));
        // Something of another type under the same path counts as not found. A missing resource is
        // no error: members that refer to it are set to none.
        if (found && !found->typeInfo().IsA(*type)) found = nullptr;
        obj.madeEngine = found;
        obj.missing = !found;
        if (!found) LogFailedReacquisition(*type, path, i);
        return;
      }
    } else if (type->IsA(TypeOf<Serial::TypeRef>())) {
      obj.hint = Hint::Type;
      auto ref = std::make_shared<Serial::TypeRef>();
      ref->type = Serializer::ResolveType(_r.ReadString());
      // The reference object is kept even when the name leads to no type, but the mark makes
      // members that point at it none. FieldRef below works alike.
      obj.missing = !ref->type;
      obj.made = Keep(ref);
      return;
    } else if (type->IsA(TypeOf<Serial::FieldRef>())) {
      obj.hint = Hint::FieldInfo;
      auto ref = std::make_shared<Serial::FieldRef>();
      ref->owner = Serializer::ResolveType(_r.ReadString());
      // Read before the owner is looked at, so that an unknown owner does not leave the field name
      // in the stream.
      const std::string fieldName = _r.ReadString();
      if (ref->owner && ref->owner->kind == Kind::Class) ref->field = ref->owner->FindField(fieldName);
      obj.missing = !ref->field;
      obj.made = Keep(ref);
      return;
    }

    // The count comes before the data that places or builds the object, for lists as well. A
    // member takes at least one byte, which bounds it by the bytes left.
    const int32_t memberCount = _r.Read<int32_t>();
    if (memberCount < 0 || static_cast<size_t>(memberCount) > _r.remaining()) {
      throw SerializerError(Format("An object announces {0} members", memberCount));
    }
    // Scene objects and components are looked up by default, not made: they must already stand in
    // a scene or have come from a template instance above. When one is missing, its members are
    // still read, to reach the next record, and are then ignored.
    if (type == &TypeOf<SceneObject>()) {
      obj.hint = Hint::SceneObject;
      obj.madeEngine = sceneObjectSerializer ? Ref<Object>(sceneObjectSerializer->DeserializeSceneObject(_r))
                                             : Ref<Object>(ReadScenePlace());
      obj.missing = !obj.madeEngine;
      if (obj.missing) LogFailedReacquisition(*type, "", i);
    } else if (type->IsA(TypeOf<Component>())) {
      obj.hint = Hint::Component;
      if (sceneObjectSerializer) {
        obj.madeEngine = sceneObjectSerializer->DeserializeComponent(_r, *type);
      } else if (const Ref<SceneObject> object = ReadScenePlace()) {
        obj.madeEngine = object->GetComponent(*type);
      }
      obj.missing = !obj.madeEngine;
      if (obj.missing) LogFailedReacquisition(*type, "", i);
    } else if (IsArray(*type)) {
      ReadArray(obj, memberCount);
      return;
    } else {
      Construct(obj, i);
    }
    ReadMembers(obj, memberCount);
  }

  Ref<SceneObject> ReadScenePlace() {
    const std::string sceneName = _r.ReadString();
    const std::string path = _r.ReadString();
    return Serializer::SceneObjectFind(sceneName, path);
  }

  // Makes the empty object by one of three routes (graph object, asset, or a value in a box) and
  // then lets at most one constructor fill it. `address` is the start of the made object or boxed
  // value, which is what an external constructor expects.
  void Construct(DeconstructedObject& obj, int i) {
    const TypeInfo& type = *obj.type;
    try {
      void* address = nullptr;
      if (type.IsA(TypeOf<Serial::Shared>())) {
        if (!type.create) throw SerializerError(Format("{0} cannot be made", type.name));
        void* instance = type.create();
        // Serial::Shared need not be the first base, so the pointer is converted for ownership
        // while `address` keeps the unconverted one.
        std::shared_ptr<Serial::Shared> made(
            static_cast<Serial::Shared*>(type.CastToBase(instance, TypeOf<Serial::Shared>())));
        // Kept before the constructor runs, so that the object is already on the list that Read
        // cleans up if the constructor throws.
        obj.made = Keep(made);
        address = instance;
      } else if (type.IsA(TypeOf<Asset>())) {
        if (!type.createObject) throw SerializerError(Format("{0} cannot be made", type.name));
        auto* asset = dynamic_cast<Asset*>(type.createObject());
        if (!asset) throw SerializerError(Format("{0} is no asset", type.name));
        obj.madeEngine = asset;
        // The content takes ownership of the asset; the record holds a reference to it.
        Content::Keep(std::unique_ptr<Asset>(asset));
        address = Fields::AddressOf(*asset);
      } else if ((type.kind == Kind::Class && type.create) || Serializer::IsConvertableToPrimitve(type)) {
        auto box = std::make_shared<Serial::Boxed>(type);
        address = box->value();
        obj.made = Keep(box);
      } else {
        throw SerializerError(Format("{0} cannot be made", type.name));
      }
      // The attribute on the type wins over a constructor added by rule, and both win over the
      // object's own Reconstruct. The writer has to choose in the same order, as nothing in the
      // stream tells which one wrote the data.
      if (const auto* external = type.FindAttribute<Serializer::ExternalConstructor>()) {
        external->Reconstruct(type, _r, address);
      } else if (const auto found = _s.rules.extraExternalConstructor.find(&type);
                 found != _s.rules.extraExternalConstructor.end()) {
        found->second->Reconstruct(type, _r, address);
      } else if (auto* self = dynamic_cast<Serializer::ISelfConstructor*>(obj.made.get())) {
        self->Reconstruct(_r);
      }
    } catch (const std::exception& error) {
      Log::Error("Serializer could not make {0}: {1}", type.name, error.what());
      LogFailedReconstruction(type, i);
      throw;
    }
  }

  void ReadArray(DeconstructedObject& obj, int32_t memberCount) {
    obj.hint = Hint::Array;
    const TypeInfo& type = *obj.type;
    const int32_t length = _r.Read<int32_t>();
    if (length < 0) throw SerializerError(Format("A list announces {0} elements", length));
    obj.length = length;
    obj.memIdx = _s.memQty;
    // A list of numbers is one block of bytes without codes or names. Its elements do not go into
    // the member table, so `memIdx` points at nothing of its own; `elementSize` 0 and `raw` tell
    // ApplyArray to use the bytes.
    if (type.kind == Kind::List && IsPrimitiveArrayElement(*type.element)) {
      if (memberCount != length) throw SerializerError("A list's member count is not its length");
      const size_t bytes = static_cast<size_t>(length) * type.element->size;
      // Checked before the resize, so that a false length cannot make the program set aside memory
      // for data that is not there.
      _r.Need(bytes);
      obj.raw.resize(bytes);
      // Copied through the shared buffer, which must not be empty or the loop would not end. With
      // a buffer of 2048, 5000 bytes go in pieces of 2048, 2048 and 904.
      for (size_t done = 0; done < bytes;) {
        const size_t chunk = std::min(bytes - done, _s.bufferBuffer.size());
        _r.ReadBytes(_s.bufferBuffer.data(), chunk);
        std::memcpy(obj.raw.data() + done, _s.bufferBuffer.data(), chunk);
        done += chunk;
      }
      obj.memQty = length;
      obj.elementSize = 0;
      return;
    }
    // Members per element: the number of stored fields for elements that are values, otherwise 1.
    // Three elements of two fields give length 3, size 2 and 6 members. In a map, keys and values
    // both count as elements, so two entries have length 4 and the length must be even. The
    // product is taken in 64 bits, so it cannot wrap round to a matching count.
    const int32_t elementSize = _r.Read<int32_t>();
    const bool values = type.kind == Kind::List && IsValueElement(*type.element);
    if (elementSize < 0 || (!values && elementSize != 1) || int64_t{length} * elementSize != int64_t{memberCount} ||
        (type.kind == Kind::Map && length % 2 != 0)) {
      throw SerializerError("A list's member count does not match its length");
    }
    // Values that store no fields take no bytes; a count of them is still not believed beyond the bytes that are left.
    if (elementSize == 0) _r.Need(static_cast<size_t>(length));
    obj.elementSize = elementSize;
    // Makes room for the whole list before the loop takes references into the table.
    ValidateMemberCap(static_cast<size_t>(_s.memQty) + memberCount);
    for (int i = 0; i < memberCount; ++i) {
      DeconstructedMember& member = _s.deconMems[_s.memQty++];
      ++obj.memQty;
      const size_t position = _r.position();
      // The two forms differ: a field of a value element has a name in front, while a plain
      // element has no name but a custom flag behind it.
      if (values) member.name = _r.ReadString();
      member.val = ReadMemberValue();
      if (!values) member.custom = _r.Read<bool>();
      if (values) {
        // The loop runs over members, the log over elements: member 5 at two fields per element
        // belongs to element 2. A size of 0 cannot get here, as the member count would then be 0
        // too.
        LogArrMemberReadWrite(position, i / elementSize, member.name, member.val);
      } else {
        LogListMemberReadWrite(position, i, member.val);
      }
    }
  }

  // The members of one object lie side by side in the shared table, from `memIdx` for `memQty`
  // entries. Another record must not be read in between.
  void ReadMembers(DeconstructedObject& obj, int32_t memberCount) {
    obj.memIdx = _s.memQty;
    if (memberCount == 0) return;
    ValidateMemberCap(static_cast<size_t>(_s.memQty) + memberCount);
    for (int i = 0; i < memberCount; ++i) {
      DeconstructedMember& member = _s.deconMems[_s.memQty++];
      ++obj.memQty;
      const size_t position = _r.position();
      member.name = _r.ReadString();
      member.val = ReadMemberValue();
      member.custom = _r.Read<bool>();
      LogRegularMemberReadWrite(position, member.name, member.val);
    }
  }

  // One byte of code, followed by nothing for Empty, by the number for a code that has an
  // encoding, or else by a 32-bit object index.
  Value ReadMemberValue() {
    const uint8_t code = _r.Read<uint8_t>();
    if (!IsKnownCode(code)) throw SerializerError(Format("Unknown type code {0}", code));
    Value value{static_cast<TypeCode>(code)};
    if (value.code == TypeCode::Empty) return value;
    if (PrimitiveExtensions::HasEncoding(value.code)) {
      PrimitiveExtensions::TryRead(_r, value.code, value.prim);
      return value;
    }
    const int32_t index = _r.Read<int32_t>();
    // Allowed are -2 for excluded, -1 for none, and 0 up to one less than the object count. Later
    // passes use the index on the table without checking it again.
    if (index < Serializer::excluded || index >= _s.objQty) {
      throw SerializerError(Format("Object index {0} lies outside the stream", index));
    }
    value.prim = primitive(index);
    return value;
  }

  // Members

  void* AddressOf(const DeconstructedObject& obj) const {
    // The fields of a boxed value are counted from the value, not from the box. For other graph
    // objects the cast to void* gives the start of the complete object, which may differ from its
    // Shared part.
    if (auto* box = dynamic_cast<Serial::Boxed*>(obj.made.get())) return box->value();
    if (obj.made) return dynamic_cast<void*>(obj.made.get());
    if (obj.madeEngine) return Fields::AddressOf(*obj.madeEngine.target());
    return nullptr;
  }

  void ReconstructMembers(int i) {
    const DeconstructedObject& obj = _s.deconObjs[i];
    // Lists are skipped because they are applied where a member refers to them. Missing objects
    // have nothing to set.
    if (obj.missing || obj.memQty == 0 || obj.hint == Hint::Array) return;
    void* owner = AddressOf(obj);
    if (!owner) return;
    int start = 0;
    // The first members of engine objects are state flags, not fields: active for a scene object;
    // active and then enabled for a component, unless its type carries ExcludeEnabled. Fields
    // therefore start at 1 or 2, and the writer must keep the same layout.
    if (obj.hint == Hint::SceneObject) {
      auto* object = static_cast<SceneObject*>(obj.madeEngine.target());
      object->SetActive(StateFlag(obj, 0, object->activeSelf()));
      start = 1;
    } else if (obj.hint == Hint::Component) {
      auto* component = dynamic_cast<Component*>(obj.madeEngine.target());
      component->object()->SetActive(StateFlag(obj, 0, component->activeSelf()));
      start = 1;
      if (!obj.type->FindAttribute<Serializer::ExcludeEnabled>()) {
        component->setEnabled(StateFlag(obj, 1, component->enabled()));
        start = 2;
      }
    }
    const auto& fields = Serializer::GetTypeProperties(obj.type)->fields;
    for (int k = start; k < obj.memQty; ++k) {
      const DeconstructedMember& member = _s.deconMems[obj.memIdx + k];
      // Custom members wait for SelfRecompose, and an excluded one leaves the field as it is.
      if (member.custom || IsExcluded(member.val)) continue;
      // Matched by full name, not by position, so a type may reorder its fields. A name the type
      // no longer has is passed over, and a field that the stream does not mention keeps its
      // value.
      const auto entry =
          std::ranges::find_if(fields, [&](const Serializer::FieldProperties& e) { return e.fullName == member.name; });
      if (entry == fields.end()) continue;
      try {
        ApplyField(*entry, owner, member.val);
      } catch (const std::exception& error) {
        Log::Error("Wowwee");
      }
    }
  }

  // A member that is absent or holds no Boolean yields `otherwise`, the object's present state.
  bool StateFlag(const DeconstructedObject& obj, int k, bool otherwise) const {
    if (k >= obj.memQty) return otherwise;
    const Value& value = _s.deconMems[obj.memIdx + k].val;
    return value.code == TypeCode::Boolean ? value.prim.As<bool>() : otherwise;
  }

  static bool IsExcluded(const Value& value) {
    return value.code == TypeCode::Object && value.index() == Serializer::excluded;
  }

  void ApplyField(const Serializer::FieldProperties& entry, void* owner, const Value& value) {
    // A number field that meets something other than a number goes on to the general function,
    // which refuses it.
    if (entry.isPrimitive && PrimitiveExtensions::HasEncoding(value.code)) {
      entry.SetPrimitive(owner, value.code, value.prim);
      return;
    }
    ReconstructMemberValue(entry.type(), entry.In(owner), value);
  }

  // Each call makes a new box. Two pointers to the same text record thus get two boxes, while
  // pointers to a boxed value record share the one made for it.
  std::shared_ptr<Serial::Shared> Box(const TypeInfo& type) {
    auto box = std::make_shared<Serial::Boxed>(type);
    return Keep(box);
  }

  /// Sets a member value into a value of the type at the address.
  void ReconstructMemberValue(const TypeInfo& type, void* address, const Value& value) {
    if (IsExcluded(value)) return;
    const bool ptr = Serial::Detail::IsPtr(type);
    // What counts as none: the codes without a usable value, index -1, and a record marked as
    // missing. Excluded has returned above and -1 is tested first, so the table is not entered
    // with a negative index.
    if (value.code == TypeCode::Empty || value.code == TypeCode::DBNull || value.code == TypeCode::Decimal ||
        (value.code != TypeCode::Object && !PrimitiveExtensions::HasEncoding(value.code)) ||
        (value.code == TypeCode::Object &&
         (value.index() == Serializer::nullValue || _s.deconObjs[value.index()].missing))) {
      SetNone(type, address);
      return;
    }
    if (value.code != TypeCode::Object) {
      if (Serializer::IsConvertableToPrimitve(type)) {
        SetBits(type, address, value.code, value.prim);
      } else if (ptr) {
        // The box takes its type from the code in the stream, not from the pointer; Share then
        // decides whether the pointer may hold it.
        const std::shared_ptr<Serial::Shared> box = Box(*PrimitiveExtensions::GetCodedType(value.code));
        auto& boxed = static_cast<Serial::Boxed&>(*box);
        SetBits(boxed.valueType(), boxed.value(), value.code, value.prim);
        Share(type, address, box);
      } else if (type.kind == Kind::Holder && Serializer::IsConvertableToPrimitve(*type.element) &&
                 type.element->create) {
        void* element = type.element->create();
        // Until `hold` takes the element over, nobody owns it, so a refused number has to destroy
        // it here.
        try {
          SetBits(*type.element, element, value.code, value.prim);
        } catch (...) {
          type.element->destroy(element);
          throw;
        }
        type.hold(address, element);
      } else {
        throw SerializerError("A number cannot be set into " + Serializer::TypeName(type));
      }
      return;
    }
    const int index = value.index();
    const DeconstructedObject& record = _s.deconObjs[index];
    if (record.madeText) {
      if (type.kind == Kind::String) {
        *static_cast<std::string*>(address) = *record.madeText;
      } else if (ptr) {
        const std::shared_ptr<Serial::Shared> box = Box(TypeOf<std::string>());
        static_cast<Serial::Boxed&>(*box).As<std::string>() = *record.madeText;
        Share(type, address, box);
      } else if (type.kind == Kind::Holder && type.element->kind == Kind::String) {
        type.hold(address, new std::string(*record.madeText));
      } else {
        throw SerializerError("A text cannot be set into " + Serializer::TypeName(type));
      }
    } else if (record.madeEngine) {
      if (type.kind != Kind::Reference || !Fields::SetReference(type, address, record.madeEngine.target())) {
        throw SerializerError("An engine object cannot be set into " + Serializer::TypeName(type));
      }
    } else if (record.hint == Hint::Array) {
      // The list is built anew for each member that refers to it, so two fields with the same
      // index end up with separate lists.
      ApplyArrayTo(index, type, address);
    } else if (const auto* box = dynamic_cast<const Serial::Boxed*>(record.made.get())) {
      const TypeInfo& held = box->valueType();
      // A field or holder of the very type gets a copy of the boxed value, while a pointer shares
      // the box itself, so changes through one pointer show through the others.
      if (&type == &held) {
        Fields::Copy(held, address, box->value());
      } else if (ptr) {
        Share(type, address, record.made);
      } else if (type.kind == Kind::Holder && type.element == &held && held.create) {
        void* element = held.create();
        Fields::Copy(held, element, box->value());
        type.hold(address, element);
      } else {
        throw SerializerError(Format("A {0} cannot be set into {1}", held.name, Serializer::TypeName(type)));
      }
    } else if (record.made && ptr) {
      Share(type, address, record.made);
    } else {
      throw SerializerError("The object cannot be set into " + Serializer::TypeName(type));
    }
  }

  static void Share(const TypeInfo& type, void* address, const std::shared_ptr<Serial::Shared>& target) {
    if (!Serial::Detail::Share(type, address, target)) {
      throw SerializerError("The object is of the wrong type for " + Serializer::TypeName(type));
    }
  }

  static void SetNone(const TypeInfo& type, void* address) {
    // A holder is emptied and a reference cleared. Numbers, texts and lists have no empty state,
    // so none is an error for them.
    if (type.kind == Kind::Holder) {
      type.hold(address, nullptr);
    } else if (type.kind == Kind::Reference) {
      *static_cast<Handle*>(address) = Handle();
    } else {
      throw SerializerError("None cannot be set into " + Serializer::TypeName(type));
    }
  }

  void ApplyArrayTo(int index, const TypeInfo& type, void* address) {
    // A list that holds itself, at once or through other lists, would be applied for ever: a stream that says so is
    // refused rather than run down the stack.
    if (!_listsUnderWay.insert(index).second) throw SerializerError("A list holds itself");
    // Takes the index out again on every way out, exceptions included. The set thus holds just the
    // lists now being filled, and the same list may appear again beside itself, though not inside
    // itself.
    struct Done {
      std::unordered_set<int>& under;
      int index;
      ~Done() { under.erase(index); }
    } done{_listsUnderWay, index};
    const DeconstructedObject& record = _s.deconObjs[index];
    // Compared by stream name and not by address, so two type entries of the same name fit each
    // other.
    if (Serializer::TypeName(type) == Serializer::TypeName(*record.type) && IsArray(type)) {
      ApplyArray(record, type, address);
    } else if (Serial::Detail::IsPtr(type)) {
      const std::shared_ptr<Serial::Shared> box = Box(*record.type);
      ApplyArray(record, *record.type, static_cast<Serial::Boxed&>(*box).value());
      Share(type, address, box);
    } else if (type.kind == Kind::Holder && type.element == record.type && record.type->create) {
      // Filled in a local value first, so that an element that throws leaves nothing to free; the
      // owned copy is made after the list is complete.
      AnyValue element(*record.type);
      ApplyArray(record, *record.type, element.get());
      void* held = record.type->create();
      Fields::Copy(*record.type, held, element.get());
      type.hold(address, held);
    } else {
      throw SerializerError(
          Format("A {0} cannot be set into {1}", Serializer::TypeName(*record.type), Serializer::TypeName(type)));
    }
  }

  void ApplyArray(const DeconstructedObject& record, const TypeInfo& type, void* container) {
    if (type.kind == Kind::Map) {
      // Emptied first, so entries the map had before do not mix with those read. Members then go
      // in pairs: 0 is the first key, 1 its value, 2 the second key.
      type.resize(container, 0);
      for (int k = 0; k + 1 < record.memQty; k += 2) {
        const Value& key = _s.deconMems[record.memIdx + k].val;
        const Value& value = _s.deconMems[record.memIdx + k + 1].val;
        type.addEntry(
            container, [&](void* into) { ReconstructMemberValue(*type.key, into, key); },
            [&](void* into) { ReconstructMemberValue(*type.element, into, value); });
      }
      return;
    }
    const TypeInfo& element = *type.element;
    type.resize(container, record.length);
    // A container of fixed size does not follow the resize, so the count is compared before
    // elements are touched.
    if (type.count(container) != static_cast<size_t>(record.length)) {
      throw SerializerError("A fixed list's length differs from the stream's");
    }
    if (record.elementSize == 0 && IsPrimitiveArrayElement(element)) {
      const size_t size = element.size;
      // Only a list of numbers was read as bytes; a list of other values announces its elements but brings none.
      if (record.raw.size() != static_cast<size_t>(record.length) * size) {
        throw SerializerError("A list's bytes do not match its elements");
      }
      for (int k = 0; k < record.length; ++k) {
        type.visitElement(container, k, [&](void* into) {
          const uint8_t* from = record.raw.data() + k * size;
          // Any byte but 0 becomes true. Copying the byte as it is could give a bool that is
          // neither true nor false.
          if (element.kind == Kind::Bool) {
            *static_cast<bool*>(into) = *from != 0;
            return;
          }
          // The bytes in `raw` need not be aligned for the element, so they go through an aligned
          // buffer where CheckFinite can read them as a float or double. Elements of more than 8
          // bytes would not fit.
          alignas(8) uint8_t bits[8] = {};
          std::memcpy(bits, from, size);
          CheckFinite(element, bits);
          std::memcpy(into, bits, size);
        });
      }
      return;
    }
    if (!IsValueElement(element)) {
      for (int k = 0; k < record.length; ++k) {
        const Value& value = _s.deconMems[record.memIdx + k].val;
        type.visitElement(container, k, [&](void* into) { ReconstructMemberValue(element, into, value); });
      }
      return;
    }
    const auto& fields = Serializer::GetTypeProperties(&element)->fields;
    for (int k = 0; k < record.length; ++k) {
      type.visitElement(container, k, [&](void* into) {
        for (int j = 0; j < record.elementSize; ++j) {
          // Each element owns a run of `elementSize` members: with 3 fields, element 2 takes
          // members 6 to 8. With size 0 the loop does nothing and the elements stay as the resize
          // left them.
          const DeconstructedMember& member = _s.deconMems[record.memIdx + k * record.elementSize + j];
          if (IsExcluded(member.val)) continue;
          const auto entry = std::ranges::find_if(
              fields, [&](const Serializer::FieldProperties& e) { return e.fullName == member.name; });
          if (entry != fields.end()) ApplyField(*entry, into, member.val);
        }
      });
    }
  }

  // Custom members and the root

  std::shared_ptr<Serial::Shared> AsShared(int index) {
    const DeconstructedObject& record = _s.deconObjs[index];
    if (record.missing) return nullptr;
    if (record.madeText) {
      const std::shared_ptr<Serial::Shared> box = Box(TypeOf<std::string>());
      static_cast<Serial::Boxed&>(*box).As<std::string>() = *record.madeText;
      return box;
    }
    if (record.hint == Hint::Array) {
      const std::shared_ptr<Serial::Shared> box = Box(*record.type);
      ApplyArray(record, *record.type, static_cast<Serial::Boxed&>(*box).value());
      return box;
    }
    if (record.madeEngine) throw SerializerError("An engine object cannot be held as a graph object");
    return record.made;
  }

  void SelfRecompose(int i) {
    const DeconstructedObject& obj = _s.deconObjs[i];
    if (obj.missing) return;
    auto* composer = obj.made ? dynamic_cast<Serializer::ISelfComposer*>(obj.made.get())
                              : dynamic_cast<Serializer::ISelfComposer*>(obj.madeEngine.target());
    if (!composer) return;
    for (int k = 0; k < obj.memQty; ++k) {
      const DeconstructedMember& member = _s.deconMems[obj.memIdx + k];
      // Ordinary members have been set as fields already. An excluded one is left out of the
      // buffer, so that Has answers false for it.
      if (!member.custom || IsExcluded(member.val)) continue;
      Serializer::MemberValue& value = _s.buffer[member.name];
      // Starts as none and stays so for a null index or a missing record; the name is still
      // present, unlike that of an excluded member.
      value = {};
      if (PrimitiveExtensions::HasEncoding(member.val.code)) {
        value.number = tprimitive(member.val.code, member.val.prim);
      } else if (member.val.code == TypeCode::Object && member.val.index() >= 0) {
        const DeconstructedObject& record = _s.deconObjs[member.val.index()];
        if (record.madeEngine) {
          value.engineObject = record.madeEngine;
        } else {
          value.object = AsShared(member.val.index());
        }
      }
    }
    composer->Recompose(_s.buffer);
    // One buffer serves all objects, so the names of this one must go before the next is composed.
    // What Recompose wants to keep it has to copy during the call.
    _s.buffer.Clear();
  }

  // Lists everything made for the graph. On success Read passes the list on as the graph's
  // objects; on failure it uses the list to take them apart.
  std::shared_ptr<Serial::Shared> Keep(std::shared_ptr<Serial::Shared> made) {
    _s.made.push_back(made);
    return made;
  }

  State& _s;
  BinaryReader& _r;
  int _current = -1;
  std::unordered_set<int> _listsUnderWay;  ///< The lists being applied, by index, outermost first.
};

}  // namespace

std::pair<std::shared_ptr<Serial::Shared>, std::vector<std::shared_ptr<Serial::Shared>>> Serializer::Read(
    BinaryReader& reader, const TypeInfo& rootType, bool log, const std::string& overrideLogPath) {
  // Held for the length of the operation, so that the tables exist even when no caller has
  // retained them. Both ways out give it back.
  Retain();
  State& s = S();
  if (log) StartLogging(TypeName(rootType), false, overrideLogPath);
  ReaderRun run(s, reader);
  std::shared_ptr<Serial::Shared> root;
  std::vector<std::shared_ptr<Serial::Shared>> made;
  try {
    root = run.Run();
    // Moved out before the state is cleared below, since the caller's graph needs these objects.
    made = std::move(s.made);
  } catch (const std::exception& error) {
    Log::Error("Serializer failed at object [{0}]: {1}", run.current(), error.what());
    LogException(error, run.current());
    // The objects made so far may already point at one another. The links are cut while the list
    // still names them, before the cache is cleared.
    for (const auto& object : s.made) Serial::BreakLinks(*object);
    ClearAllCache();
    // The log belongs to the state, so it is closed while the state is still retained.
    EndLogging();
    Release();
    throw;
  }
  ClearAllCache();
  EndLogging();
  Release();
  return {std::move(root), std::move(made)};
}

Ref<SceneObject> Serializer::SceneObjectFind(const std::string& sceneName, const std::string& path) {
  const Ref<Scene> scene = Scenes::Find(sceneName);
  // Without a scene of that name the path is looked for through Scenes instead, so a renamed or
  // unloaded scene does not by itself make the object missing.
  if (!scene) return Scenes::FindObject(path, true);
  if (path.size() < 2) return nullptr;
  // Drops the leading slash: "/Root/Arm/Hand" gives the root name "Root" and leaves "Arm/Hand". A
  // path of one character or none names no object.
  std::string_view rest = std::string_view(path).substr(1);
  const std::string_view rootName = Segment(rest);
  for (const Ref<SceneObject>& root : scene->roots()) {
    if (root->name() != rootName) continue;
    // Roots may share a name, so a root without the rest of the path does not end the search; the
    // next one of that name is tried.
    if (const Ref<SceneObject> found = FindBelow(root, rest)) return found;
  }
  return nullptr;
}
