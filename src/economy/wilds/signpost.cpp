/*
 * The reflected methods set availability and the map's alpha together. Paying withdraws the offer
 * and starts a task that gives the map to the nearest monarch, shows it and destroys it.
 */
#include "economy/wilds/signpost.h"

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"

REFLECT(Signpost, Payable) {
  FIELD(map);
  METHOD_AS("SetAvailable", self.SetAvailable(true));
  METHOD_AS("SetUnavailable", self.SetAvailable(false));
}

namespace {

constexpr Vector3 AboveMonarch{0.f, 1.5f, -0.1f};
constexpr float RiseSeconds = 0.5f;
constexpr float BlinkSeconds = 1.f;
constexpr float FadeSeconds = 1.f;

}  // namespace

void Signpost::OnStart() {
  Payable::OnStart();
  _available = false;
  if (map) map->setAlpha(0.f);
}

void Signpost::SetAvailable(bool available) {
  _available = available;
  if (map) map->setAlpha(available ? 1.f : 0.f);
}

void Signpost::Pay() {
  // Cleared before the task starts, so CanPay refuses a second payment while the map is still
  // rising.
  _available = false;
  StartTask(PickedUp());
}

Task Signpost::PickedUp() {
  const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
  if (!map || !monarch) co_return;
  // Once parented, the map's local position is relative to the monarch, so it follows him while it
  // rises.
  map->object()->SetParent(monarch->object());
  Tween::LocalMove(map->object(), AboveMonarch, RiseSeconds);
  co_yield Task::Seconds(RiseSeconds);
  map->BlinkOverlay(Color::white);
  co_yield Task::Seconds(BlinkSeconds);
  map->FadeOut(FadeSeconds);
  co_yield Task::Seconds(FadeSeconds);
  Destroy(map->object());
}
