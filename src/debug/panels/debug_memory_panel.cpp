/*
 * Walks the live engine objects of one asset type, estimates the decoded size of each named one,
 * and writes a list with the largest first and a summary of the whole.
 */
#include "debug/panels/debug_memory_panel.h"

#include "debug/debug_tools.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/text.h"
#include "engine/render/texture.h"

namespace {

constexpr int MostListed = 300;
constexpr float BytesPerMegabyte = 1048576.f;

float BytesOf(const Texture& texture) {
  // Each side is widened before the multiplication, so the product is not computed as an int. One
  // Color32 per pixel is assumed, whatever the texture's own format.
  return static_cast<float>(static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) *
                            sizeof(Color32));
}

float BytesOf(const AudioClip& clip) { return static_cast<float>(clip.decodedBytes()); }

}  // namespace

template <class T>
void DebugMemoryPanel::OnButtonShowMemory(std::string_view typeName) {
  int count = 0;
  std::vector<std::pair<float, std::string>> sizes;
  Object::ForEachAlive([&](Object& object) {
    const T* asset = dynamic_cast<T*>(&object);
    count += asset != nullptr;
    // What has no name is the engine's own.
    if (asset && !asset->name().empty()) sizes.emplace_back(BytesOf(*asset) / BytesPerMegabyte, asset->name());
  });
  // Size comes first in the pair, so the largest ends up on top; equal sizes fall back to the
  // name, in descending order.
  std::ranges::sort(sizes, std::greater());

  float total = 0.f;
  texturesOutputText->text.clear();
  for (int listed = 0; const auto& [megabytes, name] : sizes) {
    // The total also takes in entries past the list's cut-off, while nameless assets reach only
    // the count.
    total += megabytes;
    if (listed++ < MostListed) texturesOutputText->text += Format("{0}: MB: {1:0.00}\n", name, megabytes);
  }
  memoryInfo->text = Format("Total {0} Memory : {1} MB\nTotal {0}s: {2}", typeName, total, count);
}

REFLECT(DebugMemoryPanel, Component) {
  FIELD(memoryPanel);
  FIELD(memoryInfo);
  FIELD(texturesOutputText);
  METHOD_AS("OnButtonMemory", self.overlay()->ShowPanel(self.memoryPanel));
  METHOD_AS("OnButtonShowTextures", self.OnButtonShowMemory<Texture>("Texture"));
  METHOD_AS("OnButtonShowAudio", self.OnButtonShowMemory<AudioClip>("AudioClip"));
}
