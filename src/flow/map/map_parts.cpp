/*
 * Holds the visible states of the chart's pieces: the clouds that cover a land, the land's
 * markers, and the figurines' animations. A MapLand passes Reset and Reveal on to its clouds,
 * while SetUnlocked switches those clouds on or off without touching their place or alpha, so
 * Reset is what restores a cloud that has drifted off.
 */
#include "flow/map/map_parts.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "flow/game.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"

REFLECT(MapCloud, Component) {}

REFLECT(MapLand, Component) {
  FIELD(land);
  FIELD(boat);
  FIELD(pointer);
  FIELD(campfire);
  FIELD(portal);
  FIELD(destroyedPortal);
}

REFLECT(MapUnlock, Component) {
  FIELD(figurineBounceSound);
  METHOD(OnAnimBounce);
}

void MapCloud::OnCreate() { _homeX = GetComponent<RectTransform>()->anchoredPosition.x; }

void MapCloud::Reset() {
  object()->SetActive(true);
  Show(0.f, 1.f);
}

void MapCloud::Reveal() {
  object()->SetActive(true);
  StartTask(DriftAway(0.5f));
}

Task MapCloud::DriftAway(float duration) {
  // Each cloud starts after its own random delay of up to the duration, so the clouds of one land
  // do not leave in step.
  co_yield Task::Seconds(Random::Range(0.f, duration));
  const float drift = Random::Range(-10.f, 10.f);
  for (float elapsed = 0.f; elapsed < duration;) {
    Show(drift * elapsed / duration, 1.f - elapsed / duration);
    elapsed += Time::realDeltaTime();
    co_yield Task::NextFrame();
  }
}

void MapCloud::Show(float drift, float alpha) {
  // Measured from the stored home rather than the current place, so repeated frames do not add up:
  // halfway through a drift of 10 the cloud stands 5 to the side.
  GetComponent<RectTransform>()->anchoredPosition.x = _homeX + drift;
  GetComponent<Image>()->color = Color::white.WithAlpha(alpha);
}

void MapLand::OnEnable() {
  if (boat) boat->object()->SetActive(false);
  if (campfire) SetVisited(false);
  if (pointer) pointer->setEnabled(false);
  portal->object()->SetActive(false);
  destroyedPortal->object()->SetActive(false);
}

void MapLand::SetCurrent() {
  const Managers& managers = *Managers::Inst();
  boat->object()->SetActive(true);
  // Sailing away is not enough by itself: without a boat in the dominion it is shown wrecked too.
  boat->SetBool("Wreck", managers.game->result() != GameResult::SailedAway || !managers.dominion->boat);
}

void MapLand::SetUnlocked(bool unlocked) {
  for (const Ref<MapCloud>& cloud : clouds()) cloud->object()->SetActive(!unlocked);
}

void MapLand::SetVisited(bool visited) { campfire->object()->SetActive(visited); }

void MapLand::SetPortalDestroyed(bool destroyed) {
  portal->object()->SetActive(!destroyed);
  destroyedPortal->object()->SetActive(destroyed);
}

void MapLand::SetSelected(bool selected) {
  pointer->setEnabled(selected);
  GetComponent<Image>()->color = selected ? Color(0.8f, 0.8f, 0.8f) : Color::white;
}

// One value goes both to the button, for direct presses, and to the flag that Map reads when it
// steps through or selects lands.
void MapLand::setSelectable(bool selectable) { GetComponent<Button>()->interactable = _selectable = selectable; }

void MapLand::Reset() {
  for (const Ref<MapCloud>& cloud : clouds()) cloud->Reset();
}

void MapLand::Reveal() {
  for (const Ref<MapCloud>& cloud : clouds()) cloud->Reveal();
}

void MapUnlock::Hide() { GetComponent<Animator>()->Play("Locked"); }

void MapUnlock::OnAnimBounce() { figurineBounceSound->Play(); }

void MapUnlock::Trigger(std::string_view name) { GetComponent<Animator>()->SetTrigger(name); }
