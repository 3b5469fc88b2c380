/*
 * Brings about the end of days for the hourglass in two ways. TimeUpRoutine plays it live as a
 * chain of camera scenes, each waiting for the one before, while OnLoadTimeUp sets up the same
 * night at once for a restored statue. Both go through BeginEndlessNight and BeginAshfall, and
 * both start the falling rocks only with world authority.
 */
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/statues/time_statue.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/render/particle_system.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_manager.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_overlay.h"
#include "units/effects.h"
#include "units/projectiles/falling_volcano_rock.h"
#include "world/world.h"

ROUTINE(TimeStatue::TimeUpRoutine);
ROUTINE(TimeStatue::FallingDebrisRoutine);

namespace {

constexpr float CurtainSeconds = 1.f;
constexpr float MusicFadeIn = 2.f;
constexpr float FirstRockInterval = 2.f, FastestRockInterval = 0.5f, RockIntervalStep = 0.1f;
constexpr float MonarchsFromSeconds = 10.f;
constexpr float RockScatter = 5.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }
EnemyManager& Enemies() { return *Managers::Inst()->enemies; }

// The fade begins at once and the returned wait lasts just as long, so a routine that yields it
// goes on when the fade is due to end. The scenes below move the camera at that point to hide the
// jump.
Wait CloseCurtain() {
  CurtainHandler::Inst()->FadeIn(CurtainSeconds);
  return Wait::For().Seconds(CurtainSeconds);
}

Wait OpenCurtain() {
  CurtainHandler::Inst()->FadeOut(CurtainSeconds);
  return Wait::For().Seconds(CurtainSeconds);
}

}  // namespace

void TimeStatue::CreateRoutines() {
  _timeUpRoutine = Skein::Create<&TimeStatue::TimeUpRoutine>(this);
  _fallingDebrisRoutine = Skein::Create<&TimeStatue::FallingDebrisRoutine>(this);
}

void TimeStatue::BeginEndlessNight() {
  Realm().UpdateDaysLeft(0);
  Enemies().StartEndlessNight();
  Realm().ActivateMonuments();
}

void TimeStatue::BeginAshfall() {
  if (_ashParticles) {
    _ashParticles->emitting = true;
    _ashParticles->Play();
  }
  // Without music the current track and the inCave flag stay as they are.
  if (!endlessNightMusic) return;
  const Ref<AudioManager> audio = Managers::Inst()->audioManager;
  audio->PlayTrack(endlessNightMusic, MusicFadeIn);
  // As in a cave: the night's lament is not cut short by the tracks that the days queue.
  audio->inCave = true;
}

void TimeStatue::OnLoadTimeUp() {
  if (NetworkBigBoss::HasWorldAuth()) _fallingDebrisRoutine->Start();
  BeginEndlessNight();
  BeginAshfall();
}

Routine::Steps TimeStatue::TimeUpRoutine() {
  const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst();
  // The scenes steer camera 0 alone, so a split view is merged first. ReturnToTheMonarch splits it
  // again.
  if (Managers::IsP2Active() && cameras->camerasCurrentlySplit()) cameras->StartMergeCameras();
  NetworkBigBoss::EnterUnjoinableSegment();
  const Ref<AudioManager> audio = Managers::Inst()->audioManager;
  audio->FadeCurrentTrack();
  audio->QueueTrack(nullptr);
  PlayAt(timeEmptySound, position());
  Enemies().Retreat();
  // Set before the first wait, so that CanPay refuses coins and OnDayEnd does nothing while the
  // scenes play. The cracked look follows later, in ShowStatueCracking.
  status = Status::Destroyed;
  const Ref<MainCamera> cam = cameras->GetCamera(0);
  co_yield CloseCurtain();
  co_yield ShowStatueCracking(cam);
  co_yield PanAlongTheRealm(cam);
  co_yield ReturnToTheMonarch(cam);
}

Routine::Steps TimeStatue::ShowStatueCracking(Ref<MainCamera> cam) {
  // For a statue at x 10 the camera jumps to 8 and pans to 12 over 7 seconds. The scene lasts
  // about 6, one for the curtain and five after it, so the next scene takes over before the pan is
  // done.
  const float viewPoint = x() - 2.f;
  cam->SetTarget(viewPoint, true);
  cam->PanWithDuration(viewPoint, viewPoint + 4.f, 7.f);
  co_yield OpenCurtain();
  // The look changes after the curtain has opened, so that the players see the statue crack.
  SetAppearance();
  co_yield Wait::For().Seconds(5.f);
}

Routine::Steps TimeStatue::PanAlongTheRealm(Ref<MainCamera> cam) {
  Enemies().Retreat();
  if (const Ref<Game> game = Managers::Inst()->game; game && game->interfaceOverlay) game->interfaceOverlay->Hide(1.f);
  Enemies().Retreat();
  const Dominion& realm = Realm();
  // The pan starts at the border on the camera's side and moves inwards by at most 5 units. With
  // borders at -60 and 60 and the camera at -20, it jumps to -60 and pans towards -55. At exactly
  // 0 the right border is taken.
  const bool fromLeft = cam->x() < 0.f;
  const float startBorder = fromLeft ? realm.border.left : realm.border.right;
  const float endBorder = fromLeft ? realm.border.right : realm.border.left;
  // Within 2 units of the border the pan starts from where the camera is, and no curtain is
  // needed.
  if (std::abs(cam->x() - startBorder) > 2.f) {
    co_yield CloseCurtain();
    cam->SetTarget(startBorder, true);
    cam->PanWithDuration(startBorder, startBorder + Mathf::Clamp(endBorder - startBorder, -5.f, 5.f), 25.f);
    co_yield OpenCurtain();
  } else {
    cam->PanWithDuration(cam->x(), cam->x() + Mathf::Clamp(endBorder - cam->x(), -5.f, 5.f), 25.f);
  }
  Enemies().Retreat();
  if (NetworkBigBoss::HasWorldAuth()) _fallingDebrisRoutine->Start();
  // Set here as well because a peer may reach this point with days left on its own count.
  daysRemaining = 0;
  BeginEndlessNight();
  co_yield Wait::For().Seconds(2.5f);
  BeginAshfall();
  co_yield Wait::For().Seconds(2.5f);
}

Routine::Steps TimeStatue::ReturnToTheMonarch(Ref<MainCamera> cam) {
  Enemies().Retreat();
  const Ref<Player> monarch = Realm().playerOne;
  const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst();
  // A monarch close to the camera is followed directly; a larger distance is hidden by the
  // curtain. With no monarch the curtain still closes and opens, but the target stays.
  if (monarch && std::abs(monarch->x() - cam->x()) <= 2.f) {
    cam->SetTarget(monarch->object(), false, true, true);
  } else {
    co_yield CloseCurtain();
    if (monarch) cam->SetTarget(monarch->object(), true, true, true);
    co_yield OpenCurtain();
  }
  if (Managers::IsP2Active()) cameras->StartSplitCameras();
}

Routine::Steps TimeStatue::FallingDebrisRoutine() {
  float interval = FirstRockInterval;
  const float monarchsFrom = Time::time() + MonarchsFromSeconds;
  const float left = Realm().GetBorderSide(Side::Left), right = Realm().GetBorderSide(Side::Right);
  while (true) {
    if (const Ref<MainCamera> cam = CameraMarshaller::Inst()->GetCamera(0)) {
      Ref<SceneObject> target = cam->object();
      const Dominion& realm = Realm();
      // For the first 10 seconds the rocks aim at the camera. After that, with two players
      // present, each rock picks one of them with even odds.
      if (Time::time() > monarchsFrom && Managers::IsP2Active() && realm.playerOne && realm.playerTwo) {
        target = (Random::Value() < 0.5f ? realm.playerOne : realm.playerTwo)->object();
      }
      float rockX = target->x() + Random::Range(-RockScatter, RockScatter);
      // This replaces the aimed position. With the default of 0.6, about six rocks in ten land
      // anywhere between the borders and the rest within 5 units of the target.
      if (Random::Value() < chanceAroundPlayer) rockX = Random::Range(left, right);
      DropRock(rockX);
    }
    // The first wait is 1.9 seconds, the next 1.8, and so on down to about half a second. The
    // interval shrinks even on a round without a camera, when no rock falls.
    if (interval > FastestRockInterval) interval -= RockIntervalStep;
    co_yield Wait::For().Seconds(interval);
  }
}

void TimeStatue::DropRock(float rockX) const {
  if (!volcanoRockPrefab) return;
  const Vector3 at{rockX, rockSpawnHeight, volcanoRockPrefab->z()};
  const Ref<FallingVolcanoRock> rock =
      Pool::Spawn(volcanoRockPrefab, at, Random::Range(0.f, 360.f), Managers::Inst()->world->gameLayer);
  const bool carriesTrolls = Random::Value() < spawningDebrisChance;
  rock->Init(carriesTrolls);
}
