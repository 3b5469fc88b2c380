/*
 * Translates between layer names and bit positions. The names come from one content asset, in
 * which a name's place in the list is its layer index.
 */
#include "engine/scene/layer_mask.h"

#include "engine/content/content.h"
#include "engine/core/log.h"

/// The names of the layers, by index.
class LayerNames : public Asset {
 public:
  static const std::vector<std::string>& All() {
    // Loaded at the first lookup and kept from then on, so content must be ready before any name
    // is looked up.
    static const Ref<LayerNames> asset = Content::Load<LayerNames>("Settings/Layers");
    return asset->names;
  }

  void OnLoaded() override {
    if (names.size() > LayerMask::layerCount) throw std::length_error("There is room for 32 layers only");
  }

  std::vector<std::string> names;
};

REFLECT(LayerNames, Asset) { FIELD(names); }

REFLECT(LayerMask) { FIELD(bits); }

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // Names at indices 0 and 3 give 1 | 8 = 9. An empty list gives a mask without layers.
  for (const std::string_view name : names) mask = mask | Of(name);
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = LayerNames::All();
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) throw TracedError(Format("There is no layer '{0}'", name));
  return static_cast<int>(found - names.begin());
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < std::ssize(LayerNames::All()) ? LayerNames::All()[layer] : "";
}
