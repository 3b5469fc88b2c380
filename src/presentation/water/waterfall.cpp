/*
 * Compares the season with the state last applied, every ten seconds from enabling on, and freezes
 * or thaws the falls when they differ.
 */
#include "presentation/water/waterfall.h"

#include "engine/animation/animator.h"
#include "monarch/steeds/steed_spawn.h"
#include "world/world.h"

REFLECT(Waterfall, Component) {
  FIELD(stream);
  FIELD(streamBack);
  FIELD(splashes);
  FIELD(ripples);
}

namespace {

constexpr int APFreeze = Animator::StringToHash("Frozen");
constexpr float CheckSeconds = 10.f;

}  // namespace

void Waterfall::OnEnable() { StartTask(FollowSeasons()); }

Task Waterfall::FollowSeasons() {
  for (bool frozen = false;;) {
    // The loop starts out thawed, so in winter the first check freezes at once, and in other
    // seasons it changes nothing.
    if (frozen != World::Current()->IsWinter()) SetFrozen(frozen = !frozen);
    co_yield Task::Seconds(CheckSeconds);
  }
}

void Waterfall::SetFrozen(bool frozen) {
  for (const Ref<Animator>& water : {stream, streamBack}) {
    if (water) water->SetBool(APFreeze, frozen);
  }
  for (const Ref<Animator>& spray : {splashes, ripples}) {
    if (spray) spray->object()->SetActive(!frozen);
  }
  if (const auto shrine = GetComponent<SteedSpawn>()) frozen ? shrine->StopSound() : shrine->RestartSound();
}
