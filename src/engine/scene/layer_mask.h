#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// A set of the 32 layers that content/Settings/Layers.yaml names. In content: a name, a list of names, or "All".
struct LayerMask {
  static constexpr int layerCount = 32;

  uint32_t bits = 0;

  static constexpr LayerMask All() { return {~0u}; }
  static constexpr LayerMask OfLayer(int layer) { return {1u << layer}; }
  /// These look names up in the content, so keep the result, but not in a static at file scope. An unknown name throws.
  static LayerMask Of(std::string_view name) { return OfLayer(NameToLayer(name)); }
  static LayerMask Of(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);

  constexpr bool Contains(int layer) const { return (bits >> layer & 1u) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
  constexpr LayerMask operator~() const { return {~bits}; }
  bool operator==(const LayerMask&) const = default;
};
