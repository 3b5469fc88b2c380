#pragma once

#include <string>
#include <vector>

#include "engine/render/property_id.h"

class Material;

/// A linked vertex and fragment shader. Needs an open window.
class GpuProgram {
 public:
  /// Compiles the source once for each stage; throws with the compiler's message.
  explicit GpuProgram(const std::string& source);
  ~GpuProgram();
  GpuProgram(const GpuProgram&) = delete;
  GpuProgram& operator=(const GpuProgram&) = delete;

  /// Makes it current, with each uniform taken from the material or else from the global values.
  /// "_MainTex" is whatever is bound to texture unit 0.
  void Use(const Material& material) const;

 private:
  struct Uniform {
    PropertyId id;
    int location;
    unsigned type;
    int textureUnit;
  };
  struct Block {
    PropertyId id;
    int bytes;
    unsigned buffer;
  };

  void FindUniforms();
  void FindBlocks();

  unsigned _program = 0;
  std::vector<Uniform> _uniforms;
  std::vector<Block> _blocks;
};
