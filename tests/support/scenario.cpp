/*
 * Helpers with which scenarios light the campfire, find free ground and count the sounds of menu
 * moves.
 */
#include "support/scenario.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "economy/payable.h"
#include "economy/payable_upgrade.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "realm/dominion.h"

bool Scenario::LightTheCamp() {
  const Ref<PayableUpgrade> campfire = Nearest<PayableUpgrade>(managers()->dominion->campfirePosition);
  if (!campfire) return false;
  SetCoins(10);
  return PayFor(campfire);
}

// Walks in steps of `direction` until the nearest payable is more than 3 away. From 8 towards a
// lone one at 10, a direction of 1 gives 14, as 13 is exactly 3 off. After 40 steps it returns
// where it got to, open or not.
float Scenario::OpenGround(float from, int direction) const {
  float at = from;
  for (int step = 0; step < 40; ++step, at += float(direction)) {
    const Ref<Payable> other = Nearest<Payable>(at);
    if (!other || std::abs(other->x() - at) > 3.f) break;
  }
  return at;
}

std::shared_ptr<int> Scenario::CountMoves() {
  auto moves = std::make_shared<int>(0);
  auto wasPlaying = std::make_shared<bool>(false);
  const Ref<AudioClip> move = Content::Load<AudioClip>("Sounds/UI/Move");
  OnFrame.Subscribe(this, [=] {
    const bool playing = std::ranges::any_of(Scenes::FindComponents<AudioSource>(), [&](const Ref<AudioSource>& one) {
      return one->isPlaying() && one->clip == move;
    });
    // Counts only the change from silence to sound, so a clip that lasts many frames is one move.
    if (playing && !*wasPlaying) ++*moves;
    *wasPlaying = playing;
  });
  return moves;
}
