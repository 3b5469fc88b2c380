#pragma once

#include "common/scene/manager.h"
#include "units/droppables/droppable.h"

/// Knows every enabled droppable on the island, so that units looking for one need not scan the scene.
class DroppableRegistrar : public Manager {
 public:
  /// In the order in which they were enabled.
  std::vector<Ref<Droppable>> droppedItemList;

  void Init() override;
  void AddDroppedItem(Ref<Droppable> tool);
  void RemoveDroppedItem(Ref<Droppable> tool);

  /// Fills the buffer (any array of Refs to one kind of droppable) with the items within `range` of `pos` along x that
  /// pass the condition. Returns how many there are.
  template <class Buffer, class Condition>
  int GetDroppablesInRange(float pos, float range, Buffer& droppableBuffer, Condition searchCondition) const {
    using Kind = typename std::ranges::range_value_t<Buffer>::Target;
    size_t count = 0;
    for (const Ref<Droppable>& item : droppedItemList) {
      if (count == std::size(droppableBuffer)) break;
      if (std::abs(item->x() - pos) > range) continue;
      const Ref<Kind> match = item.As<Kind>();
      if (match && searchCondition(match)) droppableBuffer[count++] = match;
    }
    return int(count);
  }

  /// The earliest such item.
  Ref<Droppable> FindFirstInRange(float pos, float range, FunctionRef<bool(Ref<Droppable>)> searchCondition) const;

  /// The item that a friendly unit should go for, claimed for it if nobody else has. At night that is one inside the
  /// walls if there is any.
  Ref<Droppable> ClaimBestDroppable(Ref<SceneObject> claimer, float range,
                                    FunctionRef<bool(Ref<Droppable>)> searchCondition);

  void DestroyDroppablesInCave();
};
