#include "engine/physics/collider_index.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/contact_reporter.h"
#include "engine/physics/rigidbody.h"

void ColliderIndex::File(Collider& collider) {
  const int layer = collider.layer();
  if (collider._layer != layer) {
    Remove(collider);
    std::vector<Entry>& entries = _layers.at(layer).entries;
    collider._layer = layer;
    collider._slot = int(entries.size());
    collider._serial = _nextSerial++;
    entries.push_back({{}, &collider});
    _layers[layer].membersChanged = true;
  }
  Retrace(collider);
}

void ColliderIndex::Retrace(Collider& collider) {
  collider.Trace(collider._outline);
  Layer& layer = _layers[collider._layer];
  Entry& entry = layer.entries[collider._slot];
  entry.box = collider._outline.box;
  entry.isTrigger = collider._isTrigger;
  entry.audience = collider._audience;
  entry.rigidbody = collider._rigidbody;
  layer.hasTriggers |= collider._isTrigger;
  layer.isSorted = false;
}

void ColliderIndex::Remove(Collider& collider) {
  if (collider._layer < 0) return;
  Layer& layer = _layers[collider._layer];
  layer.entries.back().collider->_slot = collider._slot;
  layer.entries[collider._slot] = layer.entries.back();
  layer.entries.pop_back();
  layer.isSorted = false;
  layer.membersChanged = true;
  collider._layer = -1;
  collider._serial = 0;
}

void ColliderIndex::Sort(Layer& layer) {
  if (layer.isSorted) return;
  // Ties may fall either way: the overlaps are put in order before anybody hears of them.
  const auto left = [](const Entry& entry) { return entry.box.min.x; };
  std::vector<Entry>& order = layer.leftToRight;
  if (std::exchange(layer.membersChanged, false)) {
    order = layer.entries;
    for (size_t slot = 0; slot < order.size(); ++slot) order[slot].slot = static_cast<uint32_t>(slot);
    std::ranges::sort(order, {}, left);
    // A collider that stops being a trigger is filed again, which leaves the flag up until the next change of members:
    // the sweep then only finds nothing.
    layer.hasTriggers = std::ranges::any_of(order, [](const Entry& entry) { return entry.collider->_isTrigger; });
  } else if (!InsertionSort(layer)) {
    std::ranges::sort(order, {}, left);
  }
  layer.isSorted = true;
}

bool ColliderIndex::InsertionSort(Layer& layer) {
  // From one step to the next the colliders move little, so last step's order needs only a few shifts. A budget keeps
  // a shuffled layer from costing the square of its size.
  std::vector<Entry>& order = layer.leftToRight;
  for (Entry& entry : order) {
    const uint32_t slot = entry.slot;
    entry = layer.entries[slot];
    entry.slot = slot;
  }
  size_t budget = order.size() * ShiftsPerEntry;
  for (size_t next = 1; next < order.size(); ++next) {
    const Entry moving = order[next];
    size_t place = next;
    for (; place > 0 && moving.box.min.x < order[place - 1].box.min.x; --place) {
      if (budget-- == 0) {
        order[place] = moving;
        return false;
      }
      order[place] = order[place - 1];
    }
    order[place] = moving;
  }
  return true;
}

bool ColliderIndex::AreTriggered(const Entry& a, const Entry& b) {
  return (a.isTrigger || b.isTrigger) && ((a.audience | b.audience) & ContactReporter::Triggers) != 0 &&
         a.rigidbody != b.rigidbody && a.collider->_outline.Overlaps(b.collider->_outline);
}

void ColliderIndex::FindTriggerOverlaps(std::vector<std::pair<Collider*, Collider*>>& overlaps) {
  // Tests an entry against those of a list that begin after it does and before it ends.
  const auto scan = [&](const Entry& entry, auto from, auto end) {
    for (; from != end && from->box.min.x <= entry.box.max.x; ++from) {
      if (entry.box.Overlaps(from->box) && AreTriggered(entry, *from)) {
        overlaps.emplace_back(entry.collider, from->collider);
      }
    }
  };

  for (int i = 0; i < LayerCount; ++i) {
    if (_layers[i].entries.empty()) continue;
    for (int j = i; j < LayerCount; ++j) {
      if (!LayersMeet(i, j) || _layers[j].entries.empty()) continue;
      if (!_layers[i].hasTriggers && !_layers[j].hasTriggers) continue;
      Sort(_layers[i]);
      Sort(_layers[j]);

      auto a = _layers[i].leftToRight.cbegin();
      auto b = _layers[j].leftToRight.cbegin();
      const auto aEnd = _layers[i].leftToRight.cend();
      const auto bEnd = _layers[j].leftToRight.cend();
      if (i == j) {
        for (; a != aEnd; ++a) scan(*a, a + 1, aEnd);
      }
      while (a != aEnd && b != bEnd) {
        if (a->box.min.x <= b->box.min.x) {
          scan(*a++, b, bEnd);
        } else {
          scan(*b++, a, aEnd);
        }
      }
    }
  }
}
