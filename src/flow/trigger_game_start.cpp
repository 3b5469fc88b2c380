/*
 * Starts the game's time when a player touches the trigger on the side with authority, then
 * disarms it through a saved field.
 */
#include "flow/trigger_game_start.h"

#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "engine/physics/collider.h"
#include "flow/game.h"

REFLECT(TriggerGameStart, Component) {}

REFLECT(TriggerGameStartData) { FIELD(enabled); }

void TriggerGameStart::OnTriggerStay(Ref<Collider> other) {
  if (!_data.enabled || !other->CompareTag(Tags::Player) || !Manager::HasAuth()) return;
  Managers::Inst()->game->StartTime();
  _data.enabled = false;
}
