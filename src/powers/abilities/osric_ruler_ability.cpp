/*
 * Spawns a double of the ruler and his steed for a limited time and removes it when the power is
 * ended or the figure is disabled. OnClone picks the prefab by steed type, hands the double its
 * settings and starts a task that delays the torch's cooldown look. DestroyClone finds the double
 * through the steed.
 */
#include "powers/abilities/osric_ruler_ability.h"

#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "powers/abilities/clone_ruler_ability_behaviour.h"

REFLECT(OsricRulerAbility, RulerAbility) {
  FIELD(offsetPositionX);
  FIELD(clonePositionTime);
  FIELD(cloneDuration);
  FIELD(cloneOverlay);
  METHOD(OnClone);
}

namespace {

std::string_view GetSteedPrefab(SteedType type) {
  switch (type) {
    case SteedType::Bear: return "Prefabs/Steeds/Clone/Bear_Clone";
    case SteedType::Lizard: return "Prefabs/Steeds/Clone/Lizard_Clone";
    case SteedType::Stag: return "Prefabs/Steeds/Clone/Stag_Clone";
    case SteedType::Unicorn: return "Prefabs/Steeds/Clone/Unicorn_Clone";
    case SteedType::Trap: return "Prefabs/Steeds/Clone/Beetle_Clone";
    case SteedType::Barrier: return "Prefabs/Steeds/Clone/Golem_Clone";
    case SteedType::Carrowmire: return "Prefabs/Steeds/Clone/Hollowmane_Clone";
    // A steed type not listed above gets the regular steed's double.
    default: return "Prefabs/Steeds/Clone/RegularSteed_Clone";
  }
}

}  // namespace

void OsricRulerAbility::OnClone() {
  const Ref<Steed> steed = GetComponentInParent<Steed>(true);
  const Ref<Player> ruler = GetComponentInParent<Player>(true);
  if (!steed || !ruler) return;
  const Ref<CloneRulerAbilityBehaviour> prefab =
      Content::Load<CloneRulerAbilityBehaviour>(GetSteedPrefab(steed->steedType));
  if (!prefab) return;
  const Ref<CloneRulerAbilityBehaviour> clone = Instantiate(prefab, Placement{nullptr, position(), 0.f, false});
  _clone = clone->object();
  _clone->setLocalScale(ruler->localScale());
  _clone->SetActive(true);
  clone->SetPlayerAndSteedType(steed, ruler, cloneDuration, clonePositionTime, offsetPositionX, cloneOverlay);
  // OnStart has added cloneDuration to the cooldown, so the torch changes only once the double's
  // time is up. With 10 seconds of double and a cooldown field of 30, the cooldown is 40 and the
  // torch shows it for roughly the last 30.
  StartTask(StartDelayedAbilityCooldownIndicator(cloneDuration), "StartDelayedAbilityCooldownIndicator");
}

Task OsricRulerAbility::StartDelayedAbilityCooldownIndicator(float delaySeconds) {
  if (delaySeconds > 0.f) co_yield Task::Seconds(delaySeconds);
  StartAbilityOnCooldownIndicator();
}

void OsricRulerAbility::DestroyClone() {
  const Ref<Steed> steed = player ? player->steed() : nullptr;
  if (steed && steed->clone) Destroy(steed->clone->object());
}

void OsricRulerAbility::DeactivateRulerAbility() { DestroyClone(); }

// The base class leaves player set, so DestroyClone can still reach the steed after it.
void OsricRulerAbility::OnDisable() {
  RulerAbility::OnDisable();
  DestroyClone();
}
