#pragma once

#include "engine/engine.h"
#include "engine/render/property_id.h"

class GpuProgram;
class Texture;

/// A GLSL program from content/Shaders, and the global values that a shader reads where its material has none.
class Shader : public Asset {
 public:
  Shader();
  ~Shader() override;

  /// Compiled on first use, which needs an open window. One that does not compile is a fault and gives null.
  /// `outlined` asks for the program that also draws outlines, where the shader has one (`outlines`).
  const GpuProgram* Program(bool outlined = false);

  static void SetGlobalVector(PropertyId id, Vector4 value);
  static void SetGlobalFloat(PropertyId id, float value) { SetGlobalVector(id, {value, 0.f, 0.f, 0.f}); }
  static void SetGlobalInt(PropertyId id, int value) { SetGlobalFloat(id, float(value)); }
  static void SetGlobalColor(PropertyId id, Color value) { SetGlobalVector(id, {value.r, value.g, value.b, value.a}); }
  static void SetGlobalTexture(PropertyId id, Ref<Texture> texture);
  /// Fills the uniform block of that name.
  static void SetGlobalVectorArray(PropertyId id, std::span<const Vector4> values);

  static Vector4 GetGlobalVector(PropertyId id);
  static float GetGlobalFloat(PropertyId id) { return GetGlobalVector(id).x; }
  static int GetGlobalInt(PropertyId id) { return int(GetGlobalFloat(id)); }
  static Ref<Texture> GetGlobalTexture(PropertyId id);
  static std::span<const Vector4> GetGlobalVectorArray(PropertyId id);

  std::string source;  ///< A file beside this one, which may #include others.
  std::vector<std::string> defines;
  /// Its source draws outlines only where OUTLINE is defined, so that the draw calls without an outlined quad, nearly
  /// all of them, do not pay for the look at a transparent pixel's neighbours.
  bool outlines = false;

 private:
  std::string ReadSource(std::string_view fileName, int depth) const;

  struct Compiled {
    std::unique_ptr<GpuProgram> program;
    bool failed = false;
  };

  const GpuProgram* Compile(Compiled& compiled, bool outlined);

  Compiled _plain, _outlined;
};
