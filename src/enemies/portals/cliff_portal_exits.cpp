// The ways out of the cave: ahead of the blast, caught by it, or giving up.

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/scanner.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/fullscreen_effect.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/formation.h"
#include "units/droppables/droppable_registrar.h"
#include "units/effects.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"
#include "world/level/level_config.h"

namespace {

/// The blast's glare grows over its last seconds, and fades over as many.
constexpr float WhiteoutTime = 2.f;
// The time to cover the screen, and again to uncover it.
constexpr float SwirlTime = 0.5f;
constexpr float EscortRallyDistance = 10.f;
constexpr float CaveScanLength = 1000.f;
constexpr float CaveScanHeight = 3.f;
// Size of the buffer for one scan, and so the most colliders it can bring out.
constexpr size_t MaxCitizensInCave = 1024;

// Never empty, and the second monarch is listed only while active and present, so front and back
// are the same monarch in a game for one.
std::vector<Ref<Player>> ActiveMonarchs() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  if (Managers::IsP2Active() && dominion->playerTwo) return {dominion->playerOne, dominion->playerTwo};
  return {dominion->playerOne};
}

}  // namespace

// Distances from the portal, in player order. With one monarch both numbers are equal, so callers
// can take the smaller or the larger without asking how many play.
std::pair<float, float> CliffPortalState::MonarchDistances() const {
  const std::vector<Ref<Player>> monarchs = ActiveMonarchs();
  return {std::abs(x() - monarchs.front()->x()), std::abs(x() - monarchs.back()->x())};
}

// With the fuse lit

void CliffPortalState::CheckDetonation() {
  // Everybody has to be out for a clean exit, so the monarch farthest from the portal decides it.
  const auto [first, second] = MonarchDistances();
  const float farthest = std::max(first, second);
  const float fuse = Managers::Inst()->game->currentLevelConfig->caveEscapeTimer;
  // The frame goes on after it.
  if (farthest < retreatDetectionDistance.min) ChangeState(State::ExitCleanly);

  // The glare of the blast or of daylight, whichever is nearer. Once begun, it only grows.
  float glare = Mathf::InverseLerp(fuse - WhiteoutTime, fuse, TimeInState());
  // Keeps the glare from dropping when a monarch turns back or the fuse is still long: from 0.25
  // it reaches at least 0.75 half a second later.
  if (_currentEffectLerpVal > 0.f) glare = std::max(glare, _currentEffectLerpVal + Time::deltaTime());
  // The bounds are reversed, so nearer means brighter. With a range of 5 to 15, a farthest monarch
  // at 15 gives 0, at 10 gives 0.5 and at 5 gives 1.
  glare = std::max(glare, Mathf::InverseLerp(retreatDetectionDistance.max, retreatDetectionDistance.min, farthest));
  // Entering ExitCleanly above restarts the time in state, so a host whose monarchs have just got
  // out does not also run into this. Clients go on drawing the glare until the host tells them how
  // it ended.
  if (TimeInState() > fuse && NetworkBigBoss::HasWorldAuth()) return CatchStragglers();

  if (glare > 0.01f) {
    if (!_whiteOutSoundPlaying) {
      // The crumbling fades and the white-out sound starts on the first visible frame; the stored
      // handle keeps later frames from starting it again.
      FadeAndForget(spawnedCaveCrumblingSound, WhiteoutTime);
      if (whiteOutSound) _whiteOutSoundPlaying = whiteOutSound->Play();
    }
    if (!_screenShakeSoundPlaying) _screenShakeSoundPlaying = PlayAt(screenShakeExitingAudio, position());
  }
  ShowFullscreenEffect(_fullscreenWhiteoutMat, side() == Side::Left, glare);
  _currentEffectLerpVal = glare;
}

/// One of two monarchs can get out alone, at the cost of the other's crown.
void CliffPortalState::CatchStragglers() {
  const auto [first, second] = MonarchDistances();
  // The nearer monarch decides whether anyone got out. With a limit of 5, distances of 40 and 60
  // mean death for the assault; 3 and 40 cost only the second monarch the crown, and the exit
  // still counts as clean outside a multiplayer challenge.
  if (std::min(first, second) >= retreatDetectionDistance.min) return ChangeState(State::ExitDeath);

  for (const Ref<Player>& monarch : ActiveMonarchs()) {
    if (std::abs(x() - monarch->x()) >= retreatDetectionDistance.min) monarch->LoseCrown({}, true, false);
  }
  Log::Info("Losing crown with exit diff: {0}", first);
  ChangeState(ChallengeData::InMpChallenge() ? State::ExitDeath : State::ExitCleanly);
}

// Entry action of both endings that follow a lit fuse. Citizens and cameras are brought out either
// way, but monarchs are set down outside only if they survived. The call with false starts the
// clock again and ends the falling stones.
void CliffPortalState::Escape(bool survived) {
  const Ref<Managers> managers = Managers::Inst();
  FadeAndForget(playingMusic, 1.f);
  FadeAndForget(spawnedCaveCrumblingSound, 1.f);
  managers->caveHelper->DestroyFormation(side());
  managers->enemies->Retreat();
  if (survived) PlaceAtExit(managers->dominion->playerOne);
  MoveCitizensOut();
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    camera->SetTarget(CaveWaitPosition(), true);
  }
  if (survived && ActiveMonarchs().size() > 1) PlaceAtExit(ActiveMonarchs().back());
  Mouth()->OnTraversePortal(false);

  // The bomb may no longer be registered by now, and then no payment is credited.
  if (!survived) {
    managers->stats->SetBool(Stat::DiedAfterUpdate);
  } else if (ThisBomb()) {
    Stats::Increment(Stat::P1_PaidForDetonatedBomb, Stat::P2_PaidForDetonatedBomb, ThisBomb()->PlayerThatSpawnBombId);
  }
}

void CliffPortalState::UpdateWhiteoutExit() {
  // Fades from full white: one second after the exit the strength is 0.5, and after two the cave
  // is destroyed.
  ShowFullscreenEffect(_fullscreenWhiteoutMat, side() == Side::Left, 1.f - TimeInState() / WhiteoutTime);
  if (TimeInState() < WhiteoutTime) return;

  const Ref<Managers> managers = Managers::Inst();
  ClearFullscreenEffect();
  DestroyCave();
  // The state still tells which ending this was, so it must not be cleared before this call.
  if (NetworkBigBoss::HasWorldAuth()) managers->game->DefeatGreed(_state == State::ExitDeath);
  managers->stats->Increment(Stat::CavesDestroyed);
  if (_cliffPortalType == CliffPortalType::Skull) {
    Log::Info("Destroyed cave starting timer");
    managers->caveHelper->StartCursedCrownTimeWindow();
  }
  // Host and client each time their own fade, so the end is not sent. It also keeps the steps
  // above from running again next frame.
  ChangeStateLocally(State::None);
}

void CliffPortalState::DestroyCave() {
  _portal->MakeImpassable(true);
  // Triggers still pending from the assault are dropped, so that none competes with the final one.
  _animator->ResetAllTriggers();
  _animator->SetTrigger("PermanentDestroy");
  PlayAt(externalExplosionAudio, position());
  if (_cliffPortalType == CliffPortalType::Skull) PlayAt(skullCaveCrumbleAudio, position());
}

// Giving up

void CliffPortalState::CallOffAssault() {
  MoveCitizensOut();
  Managers::Inst()->enemies->Retreat();
  FadeAndForget(playingMusic, 1.f);
  // Lets the coming swirl move everybody out once.
  hasDoneCaveExit = false;
}

void CliffPortalState::UpdateSwirlExit() {
  // Runs from 0 to 2 in one second. The first half covers the screen, the second uncovers it from
  // the other side: after 0.25 and after 0.75 seconds the strength is 0.5 both times.
  const float progress = TimeInState() / SwirlTime;
  const bool isOutside = progress >= 1.f;
  // Done on the first frame with the screen covered, whatever the frame rate; the exchange keeps
  // the later frames from repeating it.
  if (isOutside && !std::exchange(hasDoneCaveExit, true)) DoPrematureExit();
  ShowFullscreenEffect(_fullscreenSwirlMat, (side() == Side::Left) == isOutside, isOutside ? 2.f - progress : progress);
  if (progress < 2.f) return;

  const Ref<Managers> managers = Managers::Inst();
  ClearFullscreenEffect();
  _portal->MakeImpassable(false);
  const bool anyCrown = std::ranges::any_of(ActiveMonarchs(), [](Ref<Player> monarch) { return monarch->hasCrown; });
  // Giving up loses the game if no active monarch has a crown left, or if a multiplayer challenge
  // has fewer than two crowns left.
  const bool isLost = !anyCrown || (ChallengeData::InMpChallenge() && managers->dominion->GetCrownsLeft() < 2);
  if (isLost && NetworkBigBoss::HasWorldAuth()) managers->game->Lose(false);
  ChangeStateLocally(State::None);
  // Undoes the pause that OnUpdate keeps up while the assault is inside.
  managers->director->playing = true;
}

void CliffPortalState::DoPrematureExit() {
  Managers::Inst()->enemies->Retreat();
  Mouth()->OnTraversePortal(false);
  for (const Ref<Player>& monarch : ActiveMonarchs()) PlaceAtExit(monarch);
  MoveCitizensOut();
  if (const Ref<Formation> escort = Cave().SpawnedFormation) {
    // The formation is moved first and its members are then put at their places in it. Both must
    // happen before DisbandEscort destroys it.
    escort->setX(CaveEnterPosition() - Sign(side()) * EscortRallyDistance);
    escort->TeleportAllToFormationPosition();
  }
  DisbandEscort();
  _portal->MakeImpassable(false);
}

// Up to two units from the enter position on the realm's side, so that two monarchs seldom land on
// the same spot.
void CliffPortalState::PlaceAtExit(Ref<Player> player) const {
  player->setX(CaveEnterPosition() - Sign(side()) * Random::Range(0.f, 2.f));
}

void CliffPortalState::MoveCitizensOut() const {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Managers> managers = Managers::Inst();
  std::vector<Ref<Collider>> found(MaxCitizensInCave);
  // The vector is first a buffer of full size and is then cut to the number found. The scan starts
  // at the portal and reaches far past any need, so each hit is still tested for being in the
  // cave.
  found.resize(Physics::OverlapArea({x(), 0.f}, {x() + Sign(side()) * CaveScanLength, CaveScanHeight},
                                    LayerMask::Of({Layers::Citizens, Layers::Beggars}), found));
  for (const Ref<Collider>& citizen : found) {
    if (managers->caveHelper->IsPositionInCave(citizen->x()))
      citizen->setX(CaveWaitPosition() + Random::Range(1.f, 2.f));
  }
  managers->dropManager->DestroyDroppablesInCave();
}
