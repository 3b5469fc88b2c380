#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

/// Every collider that is in the world, by layer: the source of query results and of trigger overlaps.
///
/// Triggers never enter Box2D. A crowd of units standing on one spot would give its broad phase a pair for any two of
/// them; here only layers that meet are compared, by a sweep along x, the one long axis of an island.
class ColliderIndex {
 public:
  static constexpr int LayerCount = 32;

  void SetMatrix(const std::array<uint32_t, LayerCount>& matrix) { _matrix = matrix; }
  bool LayersMeet(int a, int b) const { return (_matrix[a] >> b & 1u) != 0; }

  /// Files the collider under its present layer and shape, or moves it there.
  void File(Collider& collider);
  /// The quick way for a collider that has only moved.
  void Retrace(Collider& collider);
  void Remove(Collider& collider);

  /// Calls `visit(collider, outline)` for whatever comes near the box, until it returns false.
  template <class Visit>
  void ForEachNear(const Aabb& box, uint32_t layers, Visit visit) const {
    for (; layers != 0; layers &= layers - 1) {
      for (const Entry& entry : _layers[std::countr_zero(layers)].entries) {
        if (entry.box.Overlaps(box) && !visit(*entry.collider, entry.collider->_outline)) return;
      }
    }
  }

  /// Appends every overlap of a trigger with a collider of another body that some component wants to hear of.
  void FindTriggerOverlaps(std::vector<std::pair<Collider*, Collider*>>& overlaps);

 private:
  /// What the sweep asks of a collider, kept here so that the many near misses in a crowd never touch the collider.
  struct Entry {
    Aabb box;
    Collider* collider;
    uint32_t slot = 0;  ///< In `leftToRight`: where the entry stands in `entries`.
    bool isTrigger = false;
    uint8_t audience = 0;
    Ref<Rigidbody> rigidbody;
  };

  struct Layer {
    std::vector<Entry> entries;
    std::vector<Entry> leftToRight;
    bool isSorted = true;
    bool hasTriggers = false;
    bool membersChanged = false;  ///< Since the last sort; else only places have changed.
  };

  static constexpr size_t ShiftsPerEntry = 8;

  static void Sort(Layer& layer);
  /// Puts last step's order right. False if it was too far out: the order is then left shuffled.
  static bool InsertionSort(Layer& layer);
  static bool AreTriggered(const Entry& a, const Entry& b);

  std::array<Layer, LayerCount> _layers;
  std::array<uint32_t, LayerCount> _matrix{};
  uint32_t _nextSerial = 1;
};
