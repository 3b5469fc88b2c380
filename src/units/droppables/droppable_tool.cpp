/*
 * Freezes a tool wherever this machine lacks world authority, and sets the armour's sunbeam
 * trigger only after that base step has run.
 */
#include "units/droppables/droppable_tool.h"

#include "engine/animation/animator.h"
#include "net/network_big_boss.h"

REFLECT(DroppableTool, Droppable) {}
REFLECT(DroppableArmor, DroppableTool) {}

void DroppableTool::OnEnable() {
  Droppable::OnEnable();
  if (!NetworkBigBoss::HasWorldAuth()) Freeze();
}

void DroppableArmor::OnEnable() {
  DroppableTool::OnEnable();
  if (const Ref<Animator> animator = GetComponentInChildren<Animator>()) animator->SetTrigger("OnPlaySunbeam");
}
