/*
 * Keeps a material's values in one list of properties and mirrors those that travel in the
 * vertices into fields of their own. OnLoaded turns the maps from content into that state through
 * the public setters, and copies take over the state alone. The setters also decide on batching: a
 * texture, or a value without a vertex field, marks the material as holding uniforms, which
 * BatchesWith reads.
 */
#include "engine/render/material.h"

#include "engine/render/shader.h"
#include "engine/render/texture.h"

REFLECT(Material, Asset) {
  FIELD(shader);
  FIELD(floats);
  FIELD(colors);
  FIELD(vectors);
  FIELD(textures);
}

const PropertyId Material::MainTex("_MainTex");

namespace {

const PropertyId RecolorA("_RecolorA"), RecolorB("_RecolorB"), RecolorC("_RecolorC"), Overlay("_Overlay"),
    OutlineColor("_OutlineColor"), AmbientResponse("_AmbientResponse"), WaveCutoffHeight("_WaveCutoffHeight"),
    WindParams("_WindParams"), Offset("_Offset"), Sway("_Sway");

Color ToColor(Vector4 value) { return {value.x, value.y, value.z, value.w}; }

}  // namespace

Ref<Material> Material::Default() {
  static Ref<Material> material;
  if (!material) material = Content::Load<Material>("Materials/Sprite");
  return material;
}

Ref<Material> Material::Copy(Ref<Material> original) {
  const auto copy = Content::Create<Material>();
  copy->CopyFrom(*original);
  return copy;
}

// The maps of starting values stay behind, because OnLoaded works them into the state that is
// copied here.
void Material::CopyFrom(const Material& original) {
  setName(original.name());
  shader = original.shader;
  _state = original._state;
}

void Material::OnLoaded() {
  if (!shader) throw std::runtime_error("A material needs a shader");
  // Set first, so that content can override it, and so that GetFloat finds the default rather than
  // the zero of a missing property.
  SetFloat(AmbientResponse, SpriteValues().ambientResponse);
  for (const auto& [key, value] : floats) SetFloat(key, value);
  for (const auto& [key, value] : colors) SetColor(key, value);
  for (const auto& [key, value] : vectors) SetVector(key, value);
  for (const auto& [key, value] : textures) SetTexture(key, value);
}

void Material::SetVector(PropertyId id, Vector4 value) {
  FindOrAdd(id).value = value;
  // No setter lowers the flag again, even when a value goes back to zero. SetFloat with 2 on
  // "_Sway" stores (2, 0, 0, 0), makes the sway 2 and leaves the flag alone.
  if (!SetVertexValue(id, value)) _state.hasUniforms = true;
}

bool Material::SetVertexValue(PropertyId id, Vector4 value) {
  SpriteValues& sprite = _state.sprite;
  // clang-format off
  if (id == RecolorA) sprite.recolorA = ToColor(value);
  else if (id == RecolorB) sprite.recolorB = ToColor(value);
  else if (id == RecolorC) sprite.recolorC = ToColor(value);
  else if (id == Overlay) sprite.overlay = ToColor(value);
  else if (id == OutlineColor) sprite.outline = ToColor(value);
  else if (id == AmbientResponse) sprite.ambientResponse = value.x;
  else if (id == WaveCutoffHeight) sprite.waveCutoffHeight = value.x;
  else if (id == WindParams) sprite.windParams = Vector2(value);
  else if (id == Offset) _state.swayOffset = value.x;
  else if (id == Sway) _state.sway = value.x;
  else return false;
  // clang-format on
  return true;
}

void Material::SetTexture(PropertyId id, Ref<Texture> texture) {
  FindOrAdd(id).texture = texture;
  _state.hasUniforms = true;
}

// For "_MainTex" this sets "_MainTex_Offset", which has no vertex field and so raises the uniforms
// flag.
void Material::SetTextureOffset(PropertyId id, Vector2 offset) { SetVector(id.name() + "_Offset", {offset, 0.f, 0.f}); }

bool Material::HasProperty(PropertyId id) const { return Find(id) != nullptr; }

Vector4 Material::GetVector(PropertyId id) const {
  const Property* property = Find(id);
  return property ? property->value : Vector4(0.f);
}

Color Material::GetColor(PropertyId id) const { return ToColor(GetVector(id)); }

Ref<Texture> Material::GetTexture(PropertyId id) const {
  const Property* property = Find(id);
  return property ? property->texture : nullptr;
}

const Material::Property* Material::Find(PropertyId id) const {
  const auto found = std::ranges::find(_state.properties, id, &Property::id);
  return found == _state.properties.end() ? nullptr : &*found;
}

// The reference holds only until the next property is added, which may move the whole list.
Material::Property& Material::FindOrAdd(PropertyId id) {
  const auto found = std::ranges::find(_state.properties, id, &Property::id);
  return found == _state.properties.end() ? _state.properties.emplace_back(Property{id}) : *found;
}
