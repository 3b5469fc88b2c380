/*
 * Hides a monarch's steed, takes away the monarch's damage sources and sets whether coins may be
 * grabbed, until the disguise is taken off. The monarch held in between marks the disguise as
 * worn, so a second PutOn can't overwrite the remembered damage sources with None.
 */
#include "powers/monarch_disguise.h"

#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "units/damageable.h"
#include "units/wallet/wallet.h"

void MonarchDisguise::PutOn(Ref<Player> monarch, Ref<SceneObject> stillShown, bool canGrabCoins) {
  if (!monarch || isWorn()) return;
  _monarch = monarch;
  if (monarch->damageable) {
    _damagedBy = monarch->damageable->damagedBy;
    monarch->damageable->damagedBy = DamageSource::None;
  }
  if (const Ref<Wallet> wallet = monarch->wallet()) wallet->canGrabCoins = canGrabCoins;
  _hidden.clear();
  const Ref<Steed> steed = monarch->steed();
  // Without a steed the disguise still counts as worn, and TakeOff still restores the damage
  // sources.
  if (!steed) return;
  const auto hide = [&](const Ref<Component>& part) {
    if (!part || !part->enabled() || (stillShown && part->object() == stillShown)) return;
    part->setEnabled(false);
    _hidden.push_back(part);
  };
  for (const Ref<Renderer>& renderer : steed->GetComponentsInChildren<Renderer>(true)) hide(renderer);
  for (const Ref<Animator>& animator : steed->GetComponentsInChildren<Animator>(true)) hide(animator);
}

void MonarchDisguise::TakeOff() {
  if (!isWorn()) return;
  for (const Ref<Component>& part : _hidden) {
    if (part) part->setEnabled(true);
  }
  _hidden.clear();
  if (_monarch->damageable) _monarch->damageable->damagedBy = _damagedBy;
  if (const Ref<Wallet> wallet = _monarch->wallet()) wallet->canGrabCoins = true;
  // Cleared last, since the steps above reach the damageable and the wallet through it.
  _monarch = nullptr;
}
