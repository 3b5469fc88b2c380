#pragma once

#include "engine/engine.h"
#include "engine/render/property_id.h"

class GpuProgram;
class Texture;

/// What the quads of one draw call need of a shader that has parts for them.
struct ShaderNeeds {
  bool outline = false;   ///< a quad has an outline colour
  bool keyColors = true;  ///< a quad's picture may hold key colours
  bool lit = true;        ///< a quad answers the light, with an ambient response other than 0
  bool distant = true;    ///< a quad lies beyond `HazeStart`, where the haze and the mist begin to show

  /// The depth from which the sprite shader's haze and mist show; nearer, they leave a sprite as it is.
  static constexpr float HazeStart = 1.2f;

  bool operator==(const ShaderNeeds&) const = default;
  ShaderNeeds& operator|=(const ShaderNeeds& other) {
    outline |= other.outline;
    keyColors |= other.keyColors;
    lit |= other.lit;
    distant |= other.distant;
    return *this;
  }
};

/// A GLSL program from content/Shaders, and the global values that a shader reads where its material has none.
class Shader : public Asset {
 public:
  Shader();
  ~Shader() override;

  /// Compiled on first use, which needs an open window. One that does not compile is a fault and gives null.
  const GpuProgram* Program(ShaderNeeds needs = {});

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

  /// A keyword that every shader is compiled with from now on, as a #define of that name; those compiled before are
  /// compiled again at their next use.
  static void EnableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);

  std::string source;  ///< A file beside this one, which may #include others.
  std::vector<std::string> defines;
  /// Its source draws outlines only where OUTLINE is defined, so that the draw calls without an outlined quad, nearly
  /// all of them, do not pay for the look at a transparent pixel's neighbours.
  bool outlines = false;
  /// Its source recolours key colours only where KEY_COLORS is defined, which the draw calls of pictures without any,
  /// the landscape's nearly all, leave out.
  bool keyColors = false;
  /// Its source lights the picture only where LIT is defined, which the draw calls of unlit quads alone leave out.
  bool lights = false;
  /// Its source mixes in the haze and the mist only where DISTANT is defined, which the draw calls of quads nearer
  /// than `ShaderNeeds::HazeStart` alone leave out.
  bool hazes = false;

 private:
  std::string ReadSource(std::string_view fileName, int depth) const;

  struct Compiled {
    std::unique_ptr<GpuProgram> program;
    bool failed = false;
    size_t keywords = 0;  ///< How many global keywords it was compiled with.
  };

  std::array<Compiled, 16> _programs;  // by outline, key colours, light and haze
};
