/*
 * Reads one animated value of a clip from content and writes it to a scene object or component at
 * a given time. The constructor settles the target first, because the target's type decides how
 * the keys are read. Playing takes two steps: FindHolder looks up the object or component, then
 * Apply evaluates the keys and writes the result to that holder. Whatever its type, a value
 * travels as a Vector4, with a lone number, switch or integer in x.
 */
#include "engine/animation/field_track.h"

#include <cstring>
#include <sstream>

#include "engine/engine.h"

namespace {

// These are nothing but one to four floats, and blend channel by channel.
bool IsMadeOfFloats(const TypeInfo* type) {
  return type == &TypeOf<float>() || type == &TypeOf<Vector2>() || type == &TypeOf<Vector3>() ||
         type == &TypeOf<Vector4>() || type == &TypeOf<Color>();
}

}  // namespace

FieldTrack::FieldTrack(const ContentNode& target, const ContentNode& keys) : _source(target) {
  const std::string& text = target.text();
  const size_t colon = text.rfind(':');
  if (colon != std::string::npos) _child = text.substr(0, colon);
  // Without a colon, npos + 1 wraps round to 0 and the whole text is the target; 'Arm/Hand:x'
  // splits into the child 'Arm/Hand' and 'x'.
  ReadTarget(text.substr(colon + 1));

  if (!keys.isMap()) {
    // A lone value becomes one key at 0, which Evaluate then returns for every time.
    _keys.push_back({0.f, ReadValue(keys)});
    return;
  }
  for (const auto& [time, value] : keys.entries()) {
    if (value) _keys.push_back({Content::Read<float>(time), ReadValue(value)});
  }
  if (_keys.empty()) keys.Fail("an animated field needs a value");
  // Evaluate needs ascending times. Keys at the same time keep the order of their entries: with 1
  // and then 3 at 0.5, the track heads for 1 and jumps to 3 at 0.5.
  std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void FieldTrack::ReadTarget(const std::string& name) {
  static const std::map<std::string, Target> ofObjects = {
      {"active", Target::Active},     {"x", Target::X},           {"y", Target::Y},          {"z", Target::Z},
      {"rotation", Target::Rotation}, {"scaleX", Target::ScaleX}, {"scaleY", Target::ScaleY}};
  if (ofObjects.contains(name)) {
    _target = ofObjects.at(name);
    _valueType = _target == Target::Active ? &TypeOf<bool>() : &TypeOf<float>();
    return;
  }

  std::istringstream path(name);
  std::string step;
  std::getline(path, step, '.');
  _valueType = _componentType = TypeInfo::Find(step);
  if (!_componentType) _source.Fail(Format("unknown component '{0}'", step));
  // This switch is set through setEnabled and not by offset, so it is settled before the walk
  // through the fields.
  if (name == step + ".enabled") {
    _target = Target::Enabled;
    _valueType = &TypeOf<bool>();
    return;
  }
  while (std::getline(path, step, '.')) {
    const FieldInfo* field = _valueType->FindField(step);
    if (!field) _source.Fail(Format("unknown field '{0}'", step));
    // Offsets add up through nested fields, so the sum leads from the start of the component
    // straight to the innermost one.
    _offset += field->offset;
    _valueType = field->type;
  }
  if (!IsMadeOfFloats(_valueType) && _valueType != &TypeOf<bool>() && _valueType != &TypeOf<int>()) {
    _source.Fail(Format("'{0}' is of a type that cannot be animated", name));
  }
}

bool FieldTrack::isStepped() const { return _valueType == &TypeOf<bool>() || _valueType == &TypeOf<int>(); }

Vector4 FieldTrack::ReadValue(const ContentNode& node) const {
  if (_valueType == &TypeOf<bool>()) return Vector4(Content::Read<bool>(node) ? 1.f : 0.f);
  if (_valueType == &TypeOf<int>()) return Vector4(static_cast<float>(Content::Read<int>(node)));
  const AnyValue floats(*_valueType);
  Content::ReadValue(node, *_valueType, floats.get());
  Vector4 value(0.f);
  std::memcpy(&value.x, floats.get(), _valueType->size);
  return value;
}

Vector4 FieldTrack::Evaluate(float time) const {
  // Finds the first key later than `time`. Before the first key and after the last, the nearest
  // key's value holds; in between, keys of 2 at 0 and 4 at 1 give 2.5 at 0.25, while stepped types
  // keep the earlier value.
  const auto next = std::find_if(_keys.begin(), _keys.end(), [&](const Key& key) { return key.time > time; });
  if (next == _keys.begin()) return next->value;
  const Key& previous = *(next - 1);
  if (next == _keys.end() || isStepped()) return previous.value;
  return glm::mix(previous.value, next->value, Mathf::InverseLerp(previous.time, next->time, time));
}

Ref<Object> FieldTrack::FindHolder(Ref<SceneObject> root) const {
  const Ref<SceneObject> object = _child.empty() ? root : root->FindChild(_child);
  if (!object || !_componentType) return object;
  return object->GetComponent(*_componentType);
}

void FieldTrack::Apply(Object& holder, float time) const {
  const Vector4 value = Evaluate(time);
  // The casts are unchecked, so `holder` has to be what FindHolder of this same track returned.
  if (_componentType) {
    ApplyToField(static_cast<Component&>(holder), value);
  } else {
    ApplyToObject(static_cast<SceneObject&>(holder), value.x);
  }
}

void FieldTrack::ApplyToObject(SceneObject& object, float value) const {
  Vector3 position = object.localPosition();
  Vector3 scale = object.localScale();
  switch (_target) {
    case Target::Active: return object.SetActive(value != 0.f);
    case Target::Rotation: return object.setLocalRotation(value);
    case Target::ScaleX:
    case Target::ScaleY: (_target == Target::ScaleX ? scale.x : scale.y) = value; return object.setLocalScale(scale);
    default:
      (_target == Target::X ? position.x : _target == Target::Y ? position.y : position.z) = value;
      return object.setLocalPosition(position);
  }
}

void FieldTrack::ApplyToField(Component& component, Vector4 value) const {
  if (_target == Target::Enabled) return component.setEnabled(value.x != 0.f);

  // The offset counts from the start of _componentType, so the address is first moved to that part
  // of the component's actual type.
  void* instance = component.typeInfo().CastToBase(Fields::AddressOf(component), *_componentType);
  void* field = static_cast<char*>(instance) + _offset;
  const bool flag = value.x != 0.f;
  const int number = Mathf::ToInt(value.x);
  const void* bytes = &value.x;
  if (_valueType == &TypeOf<bool>()) bytes = &flag;
  if (_valueType == &TypeOf<int>()) bytes = &number;

  // A value that holds still is not written again, which spares the component an OnFieldsChanged
  // on each call.
  if (std::memcmp(field, bytes, _valueType->size) == 0) return;
  std::memcpy(field, bytes, _valueType->size);
  component.OnFieldsChanged();
}
