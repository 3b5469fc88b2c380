#pragma once

#include "engine/engine.h"
#include "engine/render/property_id.h"
#include "engine/render/vertex.h"

class Shader;
class Texture;

/// A shader with the values it draws with.
///
/// "_RecolorA" to "_RecolorC", "_Overlay", "_OutlineColor", "_AmbientResponse", "_WaveCutoffHeight", "_WindParams",
/// "_Offset" and "_Sway" travel in the vertices: materials that hold nothing else batch with all of the same shader.
class Material : public Asset {
  REFLECTED

 public:
  static const PropertyId MainTex;

  /// Materials/Sprite, which a renderer without a material draws with.
  static Ref<Material> Default();
  /// A new material, which the caller destroys.
  static Ref<Material> Copy(Ref<Material> original);
  void CopyFrom(const Material& original);

  void SetVector(PropertyId id, Vector4 value);
  void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0.f, 0.f, 0.f}); }
  void SetInt(PropertyId id, int value) { SetFloat(id, float(value)); }
  void SetColor(PropertyId id, Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
  void SetTexture(PropertyId id, Ref<Texture> texture);
  /// Shaders read it as the vector of the texture's name with "_Offset" added.
  void SetTextureOffset(PropertyId id, Vector2 offset);

  bool HasProperty(PropertyId id) const;
  Vector4 GetVector(PropertyId id) const;
  float GetFloat(PropertyId id) const { return GetVector(id).x; }
  int GetInt(PropertyId id) const { return int(GetFloat(id)); }
  Color GetColor(PropertyId id) const;
  Ref<Texture> GetTexture(PropertyId id) const;

  const SpriteValues& spriteValues() const { return _state.sprite; }
  float swayOffset() const { return _state.swayOffset; }
  float sway() const { return _state.sway; }
  bool BatchesWith(const Material& other) const {
    return this == &other || (!_state.hasUniforms && !other._state.hasUniforms && shader == other.shader);
  }

  void OnLoaded() override;

  Ref<Shader> shader;

 private:
  struct Property {
    PropertyId id;
    Vector4 value{0.f};
    Ref<Texture> texture;
  };
  struct State {
    std::vector<Property> properties;
    SpriteValues sprite;
    float swayOffset = 0.f;
    float sway = 0.f;
    bool hasUniforms = false;
  };

  const Property* Find(PropertyId id) const;
  Property& FindOrAdd(PropertyId id);
  bool SetVertexValue(PropertyId id, Vector4 value);

  // The starting values, as content gives them.
  OrderedMap<std::string, float> floats;
  OrderedMap<std::string, Color> colors;
  OrderedMap<std::string, Vector4> vectors;
  OrderedMap<std::string, Ref<Texture>> textures;

  State _state;
};
