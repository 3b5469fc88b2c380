/*
 * Builds a program from one source text and lists its uniforms and uniform blocks once, so that
 * Use can fill them by id before each draw. A value comes from the material if it has one and from
 * Shader's globals otherwise; blocks are filled from the globals alone. Texture unit 0 is left to
 * the caller, which binds the main texture there.
 */
#include "engine/render/gpu/gpu_program.h"

#include <epoxy/gl.h>

#include <array>
#include <stdexcept>

#include "engine/render/gpu/gpu_texture.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace {

using Text = std::array<char, 2048>;

void Attach(GLuint program, GLenum stage, const std::string& source) {
  // GLSL wants #version before everything else, so the source must not bring its own. The define
  // picks the half of the source that belongs to the stage.
  const std::string text = std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n#define ") +
                           (stage == GL_VERTEX_SHADER ? "VERTEX\n" : "FRAGMENT\n") + source;
  const char* start = text.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &start, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  Text message{};
  glGetShaderInfoLog(shader, message.size(), nullptr, message.data());
  glAttachShader(program, shader);
  // The shader is only marked here and lives on while attached to the program, so it needs no
  // further care even if the next line throws.
  glDeleteShader(shader);
  if (!compiled) throw std::runtime_error(message.data());
}

void Link(GLuint program) {
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return;
  Text message{};
  glGetProgramInfoLog(program, message.size(), nullptr, message.data());
  throw std::runtime_error(message.data());
}

// What a shader reads from a texture that nobody has set.
const GpuTexture& Transparent() {
  static const GpuTexture texture(1, 1, {});
  return texture;
}

const GpuTexture& TextureFor(const Material& material, PropertyId id) {
  Ref<Texture> texture = material.GetTexture(id);
  if (!texture) texture = Shader::GetGlobalTexture(id);
  return texture ? texture->Gpu() : Transparent();
}

}  // namespace

GpuProgram::GpuProgram(const std::string& source) : _program(glCreateProgram()) {
  try {
    Attach(_program, GL_VERTEX_SHADER, source);
    Attach(_program, GL_FRAGMENT_SHADER, source);
    Link(_program);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws.
    glDeleteProgram(_program);
    throw;
  }
  FindUniforms();
  FindBlocks();
}

GpuProgram::~GpuProgram() {
  // The objects vanished with the window's context, and without one no GL call may be made.
  if (!Window::IsOpen()) return;
  for (const Block& block : _blocks) glDeleteBuffers(1, &block.buffer);
  glDeleteProgram(_program);
}

void GpuProgram::FindUniforms() {
  GLint count = 0;
  glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
  int lastUnit = 0;
  for (int i = 0; i < count; ++i) {
    Text name{};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(_program, i, name.size(), nullptr, &size, &type, name.data());
    const int location = glGetUniformLocation(_program, name.data());
    // Members of uniform blocks have no location; FindBlocks deals with them. The sampler _MainTex
    // is never set and so keeps GL's initial value, unit 0.
    if (location < 0 || PropertyId(name.data()) == Material::MainTex) continue;
    // Counting up before use gives the other samplers the units 1, 2 and so on, which keeps unit 0
    // free.
    _uniforms.push_back({name.data(), location, type, type == GL_SAMPLER_2D ? ++lastUnit : 0});
  }
}

void GpuProgram::FindBlocks() {
  GLint count = 0;
  glGetProgramiv(_program, GL_ACTIVE_UNIFORM_BLOCKS, &count);
  for (int i = 0; i < count; ++i) {
    Text name{};
    glGetActiveUniformBlockName(_program, i, name.size(), nullptr, name.data());
    Block& block = _blocks.emplace_back(Block{name.data(), 0, 0});
    glGetActiveUniformBlockiv(_program, i, GL_UNIFORM_BLOCK_DATA_SIZE, &block.bytes);
    glGenBuffers(1, &block.buffer);
    // Block i reads from binding point i and is also entry i of `_blocks`, which Use relies on.
    glUniformBlockBinding(_program, i, i);
  }
}

void GpuProgram::Use(const Material& material) const {
  // Has to come first, as glUniform writes to the program in use.
  glUseProgram(_program);
  for (const Uniform& uniform : _uniforms) {
    if (uniform.type == GL_SAMPLER_2D) {
      TextureFor(material, uniform.id).Bind(uniform.textureUnit);
      glUniform1i(uniform.location, uniform.textureUnit);
      continue;
    }
    const Vector4 value =
        material.HasProperty(uniform.id) ? material.GetVector(uniform.id) : Shader::GetGlobalVector(uniform.id);
    // Every value is kept as four floats and cut down to what the shader declares: an int takes x
    // without its fraction. Other types, such as matrices, are left as they are.
    switch (uniform.type) {
      case GL_INT: glUniform1i(uniform.location, int(value.x)); break;
      case GL_FLOAT: glUniform1f(uniform.location, value.x); break;
      case GL_FLOAT_VEC2: glUniform2f(uniform.location, value.x, value.y); break;
      case GL_FLOAT_VEC3: glUniform3f(uniform.location, value.x, value.y, value.z); break;
      case GL_FLOAT_VEC4: glUniform4f(uniform.location, value.x, value.y, value.z, value.w); break;
      default: break;
    }
  }
  for (size_t i = 0; i < _blocks.size(); ++i) {
    const auto values = std::as_bytes(Shader::GetGlobalVectorArray(_blocks[i].id));
    // This also binds the buffer to the general target, which the next two calls write to.
    glBindBufferBase(GL_UNIFORM_BUFFER, i, _blocks[i].buffer);
    // The buffer always gets the block's full size, whatever the length of the array. In a block
    // of 1024 bytes, ten vectors fill the first 160 and the rest is undefined; a longer array is
    // cut off.
    glBufferData(GL_UNIFORM_BUFFER, _blocks[i].bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, std::min<size_t>(values.size(), _blocks[i].bytes), values.data());
  }
}
