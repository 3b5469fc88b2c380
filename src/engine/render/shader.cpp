/*
 * Compiles shader variants on demand and holds the values and keywords that all shaders share.
 * Program picks a variant from what a draw needs and what the shader supports, and builds it from
 * defines followed by the source with its includes pasted in. Globals are indexed by property
 * number. Changing a global or adding a keyword flushes the batch first, so that draws already
 * waiting there go out under the old state.
 */
#include "engine/render/shader.h"

#include <filesystem>
#include <fstream>

#include "engine/render/gpu/batch.h"
#include "engine/render/gpu/gpu_program.h"
#include "engine/render/texture.h"

REFLECT(Shader, Asset) {
  FIELD(source);
  FIELD(defines);
  FIELD(outlines);
  FIELD(keyColors);
  FIELD(lights);
  FIELD(hazes);
}

namespace {

constexpr int MaxIncludeDepth = 8;

struct Global {
  Vector4 value{0.f};
  Ref<Texture> texture;
  std::vector<Vector4> array;
};

Global& GlobalAt(PropertyId id) {
  static std::deque<Global> globals;
  // Growing a deque at its end leaves references to earlier globals valid.
  if (size_t(id.index()) >= globals.size()) globals.resize(id.index() + 1);
  return globals[id.index()];
}

std::vector<std::string>& Keywords() {
  static std::vector<std::string> keywords;
  return keywords;
}

Global& Changing(PropertyId id) {
  Batch::Flush();
  return GlobalAt(id);
}

}  // namespace

Shader::Shader() = default;
Shader::~Shader() = default;

const GpuProgram* Shader::Program(ShaderNeeds needs) {
  const bool outlined = outlines && needs.outline, keyed = keyColors && needs.keyColors, lit = lights && needs.lit,
             distant = hazes && needs.distant;
  // Each combination has its own slot: outlined and lit is 8 + 2 = 10. A need that the shader
  // doesn't declare counts as absent, so it compiles no extra variant.
  Compiled& compiled = _programs[size_t(outlined) * 8 + size_t(keyed) * 4 + size_t(lit) * 2 + size_t(distant)];
  const std::vector<std::string>& keywords = Keywords();
  // Keywords are only ever added, without duplicates, so their count tells whether a variant is
  // out of date. Failures are kept too, or a broken shader would be compiled and logged again at
  // every draw.
  if ((compiled.program || compiled.failed) && compiled.keywords == keywords.size()) return compiled.program.get();
  compiled = {.keywords = keywords.size()};
  try {
    std::string text = outlined ? "#define OUTLINE\n" : "";
    for (const std::string& keyword : keywords) text += "#define " + keyword + "\n";
    if (keyed) text += "#define KEY_COLORS\n";
    if (lit) text += "#define LIT\n";
    if (distant) text += "#define DISTANT\n";
    for (const std::string& define : defines) text += "#define " + define + "\n";
    compiled.program = std::make_unique<GpuProgram>(text + ReadSource(source, 0));
  } catch (const std::exception& error) {
    compiled.failed = true;
    Log::Fault("The shader {0} ({1}) does not compile: {2}", name(), source, error);
  }
  return compiled.program.get();
}

// Includes at any depth are looked up beside the shader's own asset, not beside the file that
// names them.
std::string Shader::ReadSource(std::string_view fileName, int depth) const {
  const auto folder = std::filesystem::path(Content::FileOf(resourcePath(), ".yaml")).parent_path();
  std::ifstream file(folder / fileName);
  // The depth limit also turns a file that includes itself into an error instead of endless
  // recursion.
  if (!file || depth > MaxIncludeDepth) throw std::runtime_error(Format("cannot read {0}", fileName));

  constexpr std::string_view include = "#include \"";
  std::string text = "#line 1\n";
  int number = 1;
  for (std::string line; std::getline(file, line); ++number) {
    if (line.starts_with(include)) {
      const std::string included = line.substr(include.size(), line.rfind('"') - include.size());
      line = ReadSource(included, depth + 1) + Format("#line {0}", number + 1);
    }
    text += line + "\n";
  }
  return text;
}

void Shader::SetGlobalVector(PropertyId id, Vector4 value) { Changing(id).value = value; }

void Shader::SetGlobalTexture(PropertyId id, Ref<Texture> texture) { Changing(id).texture = texture; }

void Shader::SetGlobalVectorArray(PropertyId id, std::span<const Vector4> values) {
  Changing(id).array.assign(values.begin(), values.end());
}

Vector4 Shader::GetGlobalVector(PropertyId id) { return GlobalAt(id).value; }

Ref<Texture> Shader::GetGlobalTexture(PropertyId id) { return GlobalAt(id).texture; }

// The span looks into the stored array, so setting that array again may leave it dangling.
std::span<const Vector4> Shader::GetGlobalVectorArray(PropertyId id) { return GlobalAt(id).array; }

void Shader::EnableKeyword(std::string_view keyword) {
  if (IsKeywordEnabled(keyword)) return;
  Batch::Flush();
  // Variants notice the longer list at their next use and compile again.
  Keywords().emplace_back(keyword);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  return std::ranges::find(Keywords(), keyword) != Keywords().end();
}
