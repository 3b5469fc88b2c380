#pragma once

#include "units/droppables/droppable.h"

/// An item that gives a profession, by its tag. Only the host moves tools; on a client they are frozen.
class DroppableTool : public Droppable {
 public:
  void OnEnable() override;
};

/// The armour that makes a squire a knight. It arrives in a beam of sunlight.
class DroppableArmor : public DroppableTool {
 public:
  void OnEnable() override;
};
