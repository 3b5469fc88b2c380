/*
 * Walks a carter to and fro between his resource and the campfire in an endless routine, while
 * triggers on the mule's animator switch the cart between empty and loaded. Nothing is added to
 * any store.
 */
#include "economy/merchant/resource_collector.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/merchant/mule.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "routine/routine.h"

REFLECT(ResourceCollector, Component) {
  FIELD(resourceObject);
  FIELD(mulePrefab);
  FIELD(collectingStone);
}

ROUTINE(ResourceCollector::Behaviour);

namespace {

constexpr float CartSpeed = 0.8f;
constexpr float Pause = 1.f;

}  // namespace

void ResourceCollector::OnStart() {
  // The template is optional. Without a mule the animator stays null, and the routine skips the
  // cart's triggers.
  if (!_mule && mulePrefab) _mule = Mule::CreateBeside(mulePrefab, object());
  if (_mule) {
    _mule->PlaceBeside(object());
    _mule->Follow(object());
    _mule->SetPack(false);
    _muleAnimator = _mule->GetComponent<Animator>();
  }
  _mover = GetComponent<Mover>();
  // Started last, because the routine uses the mover and the mule's animator.
  _behaviour = Skein::Create<&ResourceCollector::Behaviour>(this, {.startNow = true});
}

Routine::Steps ResourceCollector::Behaviour() {
  while (true) {
    if (_muleAnimator) _muleAnimator->SetTrigger("OnEmptyCart");
    co_yield Wait::For().Seconds(Pause);
    // Without a resource he skips the walk out, but the pauses and the change of cart still
    // happen.
    if (resourceObject) co_yield _mover->SetGoal(resourceObject->x(), CartSpeed);
    co_yield Wait::For().Seconds(Pause);
    if (_muleAnimator) _muleAnimator->SetTrigger(collectingStone ? "OnStoneCart" : "OnOreCart");
    co_yield Wait::For().Seconds(Pause);
    co_yield _mover->SetGoal(Managers::Inst()->dominion->campfirePosition, CartSpeed);
    co_yield Wait::For().Seconds(Pause);
  }
}
