// The nights that are not ordinary, and the watch over danger.

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "enemies/enemy.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "platform/stats/stats.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "presentation/sky/celestial_body.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"

namespace {

// In seconds, while all is quiet; during danger, dangerCheckCooldown takes its place.
constexpr float checkDangerInterval = 2.f;
constexpr float DarknessFadeIn = 5.f;
constexpr float SkyFadeTime = 10.f;
// Endless only by its length: at the default delay of two game hours, the queue lasts for about
// 2000 game hours.
constexpr int EndlessNightWaves = 1000;
/// Retaliation takes no ramp-up, so any day would do.
constexpr int RetaliationMultiplierDay = 5;

Side RandomSide() { return Random::Value() < 0.5f ? Side::Left : Side::Right; }

// The receiving handlers run the same start and clear functions as the host, and so come here too.
// The test for authority keeps a client from sending the call back.
void TellClient(const StaticCall<>& call) {
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) call.Send();
}

// Each biome has its own skies, at a path such as "Blender/<biome path>/Red Moon".
Ref<BlenderState> LoadSky(std::string_view name) {
  return Content::Load<BlenderState>(
      Format("{0}/{1}/{2}", "Blender", BiomeHolder::Inst()->GetBiomePathByIndex(), name));
}

/// For both players' views; one that was fading away comes back.
void FadeSkyIn(Ref<BlenderState> sky, float seconds) {
  const Ref<Blender> blender = Managers::Inst()->blender;
  for (const int player : {0, 1}) {
    // A state is added only where none is found, so darkness started twice, as by two falling
    // portals, does not lie on the view twice.
    if (const Blender::Fader fader = blender->FindState(sky, player)) {
      fader->TweenTo(1.f, seconds);
    } else {
      Blender::AddState(player == 0 ? blender->stackP1 : blender->stackP2, sky, seconds);
    }
  }
}

void FadeSkyOut(Ref<BlenderState> sky) {
  // Does nothing for a sky that is not up, so a red moon can be cleared before it has risen.
  for (const Blender::Fader& fader : Managers::Inst()->blender->FindStates(sky))
    fader->TweenTo(0.f, SkyFadeTime, 0.f, true);
}

void SetBloodMoon(bool isBlood) {
  for (const Ref<CelestialBody>& moon : Managers::Inst()->director->lunarCelestialBodies) {
    if (moon) moon->SwapLunarMaterials(isBlood ? moon->bloodMoonMaterial : moon->moonMaterial, isBlood);
  }
}

}  // namespace

void EnemyManager::InitNightEvents() {
  redMoon = LoadSky("Red Moon");
  darkness = LoadSky("Retaliation");
  StaticCalls::RedMoonStart.Register(this, &EnemyManager::RecvRedMoonStart);
  StaticCalls::RedMoonEnd.Register(this, &EnemyManager::RecvRedMoonEnd);
  StaticCalls::DarknessStart.Register(this, &EnemyManager::RecvDarknessStart);
  StaticCalls::DarknessEnd.Register(this, &EnemyManager::RecvDarknessEnd);
  Managers::Inst()->dominion->OnDayStart.Subscribe(this, &EnemyManager::OnDayStart);
  Managers::Inst()->dominion->OnBecameSafe.Subscribe(this, &EnemyManager::OnBecameSafe);
}

void EnemyManager::OnDayStart() {
  const Ref<Director> director = Managers::Inst()->director;
  // Called at dawn, but RaiseRedMoon holds the moon back until evening.
  if (director->GetDay(director->CurrentDayForSpawning()) == DayType::bossDay) StartRedMoon();
  for (const Ref<Enemy>& enemy : _enemies) {
    if (enemy->retreatAtDawn) enemy->HandleOnDayStart();
  }
}

void EnemyManager::OnBecameSafe() {
  // Queued retaliations count as danger, so the darkness stays between one wave and the next even
  // if no enemy is left.
  if (isDangerous()) return;
  if (isDarkness) ClearDarkness();
  if (_hasRedMoonRisen) ClearRedMoon();
}

// Retaliation

void EnemyManager::PortalDestroyed(Ref<Portal> portal) {
  // Recorded first, and for cliff portals too: they add to the count that sets the strength of
  // later retaliations, though they bring none themselves.
  RecordFallenPortal(portal);
  if (portal->type == Portal::Type::Cliff) return;
  StartDarkness();
  Managers::Inst()->dominion->BecomeUnsafe();
  // Only the first portal in an empty queue starts the countdown. If a second falls before the
  // wave comes, the queue grows to 2 and the countdown runs on; the second wave follows a full
  // delay after the first.
  if (_retaliationsQueued++ == 0) PlanRetaliation();
}

void EnemyManager::RecordFallenPortal(Ref<Portal> portal) const {
  const Ref<Stats> stats = Managers::Inst()->stats;
  const bool isDock = portal->type == Portal::Type::Dock;
  stats->Increment(Stat::DestroyedPortals);
  if (isDock) stats->SetBool(Stat::DockGreedDefeated);

  const int land = CampaignSaveData::current()->currentLand;
  // Only lands 0 and 1 have statistics of their own.
  if (land > 1) return;
  if (isDock) stats->SetBool(land == 0 ? Stat::DockGreedDefeatedLandOne : Stat::DockGreedDefeatedLandTwo);
  const auto isRegular = [](Ref<Portal> standing) { return standing->type == Portal::Type::Regular; };
  // The fallen portal must have left AllPortals by now, or a regular one would find itself still
  // standing.
  if (std::ranges::any_of(Managers::Inst()->dominion->AllPortals(), isRegular)) return;
  stats->SetBool(land == 0 ? Stat::AllRegularPortalsDestroyedLandOne : Stat::AllRegularPortalsDestroyedLandTwo);
  stats->SetBool(Stat::LandClearedFromPortals);
}

void EnemyManager::PlanRetaliation() {
  ResetRetaliationCountdown();
  PickRetaliationSide();
}

void EnemyManager::ResetRetaliationCountdown() {
  // Turns game hours into seconds: 2 hours at 30 seconds each make 60.
  _retaliationCountdown = retaliationDelayHours * Managers::Inst()->director->secondsPerInGameHour;
}

// The side is remembered so that the wave comes from the side where the portal was opened.
void EnemyManager::PickRetaliationSide() {
  _nextRetaliation = RandomSide();
  OpenPortal(*_nextRetaliation);
}

// Counts frame time and not the director's clock, so retaliation still comes while the clock
// stands.
void EnemyManager::UpdateRetaliation() {
  if (_retaliationsQueued < 1) return;
  _retaliationCountdown -= Time::deltaTime();
  if (_retaliationCountdown > 0.f) return;

  // Raised before the wave is sized, so the first wave of an endless night already has one step of
  // extra strength.
  if (isEndlessNight) ++endlessNightWaveNum;
  SpawnRetaliation();
  ResetRetaliationCountdown();
  // A retaliation is used up whether or not it could be sent. It leaves the queue last, so the
  // realm still counts as dangerous while its wave is being spawned.
  if (--_retaliationsQueued > 0) PickRetaliationSide();
}

Ref<Wave> EnemyManager::currentRetaliationWave() const {
  const Ref<Director> director = Managers::Inst()->director;
  return director->GetWaveProfileForDay(director->CurrentDayForSpawning())->retaliationWave;
}

void EnemyManager::SpawnRetaliation() {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers->game->playingOrInMenuWithClient()) return;
  managers->dominion->BecomeUnsafe();

  // No side has been planned after a load, or at the start of endless night.
  const Side side = _nextRetaliation ? *std::exchange(_nextRetaliation, std::nullopt) : RandomSide();
  // Stands in for the day on the wave's curves: 3 destroyed portals and the second wave of an
  // endless night read them at 5.
  const int strength = managers->stats->GetInt(Stat::DestroyedPortals) + endlessNightWaveNum;
  const bool wasSent = SpawnWave(currentRetaliationWave(), strength, RetaliationMultiplierDay, 0, side);
  ++_numRetaliationWavesSpawned;
  // No wave will come, so the dark is lifted here. If only the clock were set going,
  // ShouldPauseTime could stop it again later in the same update, as darkness with danger is
  // enough for that.
  if (!wasSent && !isEndlessNight) {
    ClearDarkness();
    if (managers->director->clockSpeedModifier == 0.f) ResumeTheClock();
  }
}

void EnemyManager::StartEndlessNight() {
  isEndlessNight = true;
  Log::Info("Endless night");
  StartDarkness();
  Managers::Inst()->dominion->BecomeUnsafe();
  // Added to the queue, so retaliations already owed are kept. The zero countdown sends the first
  // wave at the next update.
  _retaliationsQueued += EndlessNightWaves;
  _retaliationCountdown = 0.f;
}

void EnemyManager::StopEndlessNight() {
  isEndlessNight = false;
  // Drops retaliations owed for portals as well. The darkness is left up, for OnBecameSafe to
  // clear once the danger is over.
  _retaliationsQueued = 0;
}

// The sky

void EnemyManager::StartDarkness() {
  isDarkness = true;
  FadeSkyIn(darkness, DarknessFadeIn);
  TellClient(StaticCalls::DarknessStart);
}

void EnemyManager::ClearDarkness() {
  isDarkness = false;
  FadeSkyOut(darkness);
  TellClient(StaticCalls::DarknessEnd);
}

// The handle tests false once its task has ended, so a call during the wait for evening is
// ignored, while one after the moon has risen starts a new task.
void EnemyManager::StartRedMoon() {
  // Risen, it rises again: a boss wave, or a later boss day, calls it up anew.
  if (!_redMoonStartCoroutine || !*_redMoonStartCoroutine) _redMoonStartCoroutine = StartTask(RaiseRedMoon());
}

Task EnemyManager::RaiseRedMoon() {
  isRedMoon = true;
  const Ref<Director> director = Managers::Inst()->director;
  // Waits only by day. With day starting at 6 and evening at 18, a call at 9 waits until 18, but
  // one at 22 or at 3 raises the moon at once.
  co_yield Task::While([director] {
    return director->currentTime() > director->dayStartsAt &&
           director->currentTime() < director->CurrentTimesOfDay()->eveningStart;
  });

  _hasRedMoonRisen = true;
  OnRedMoonStart();
  SetBloodMoon(true);
  FadeSkyIn(redMoon, SkyFadeTime);
  TellClient(StaticCalls::RedMoonStart);
}

void EnemyManager::ClearRedMoon() {
  isRedMoon = _hasRedMoonRisen = false;
  // A task still waiting for evening would otherwise raise the moon after it had been called off.
  // Emptying the handle also lets StartRedMoon begin anew.
  if (_redMoonStartCoroutine) StopTask(*std::exchange(_redMoonStartCoroutine, std::nullopt));
  FadeSkyOut(redMoon);
  StartTask(RestoreMoon());
  TellClient(StaticCalls::RedMoonEnd);
}

Task EnemyManager::RestoreMoon() {
  co_yield Task::Seconds(SkyFadeTime);
  // Another red moon may have risen during the fade; its blood material must then stay.
  if (!_hasRedMoonRisen) SetBloodMoon(false);
}

void EnemyManager::RecvRedMoonStart() { StartRedMoon(); }
void EnemyManager::RecvRedMoonEnd() { ClearRedMoon(); }
void EnemyManager::RecvDarknessStart() { StartDarkness(); }
void EnemyManager::RecvDarknessEnd() { ClearDarkness(); }

// Danger

void EnemyManager::CheckDanger() {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Dominion> dominion = managers->dominion;
  // The zone reaches past both borders: with borders at -50 and 60 and a distance of 20, it runs
  // from -70 to 80.
  const float left = dominion->GetBorderSide(Side::Left) - safeBorderDistance;
  const float right = dominion->GetBorderSide(Side::Right) + safeBorderDistance;
  _enemiesAttacking = std::ranges::any_of(_enemies, [&](Ref<Enemy> enemy) {
    const bool isRelentless = enemy->waveType == WaveType::BossWave || enemy->waveType == WaveType::Retaliation;
    // Attackers from boss waves and retaliations are a danger at any distance, the others only
    // within the zone. One told to retreat no longer counts.
    return enemy->isAttacking && !enemy->shouldRetreat && (isRelentless || Util::Between(enemy->x(), left, right));
  });
  // Danger once found is not looked at again for the longer cooldown, so it does not flicker as
  // enemies cross the edge of the zone.
  nextCheckDangerTime = Time::time() + (isDangerous() ? dangerCheckCooldown : checkDangerInterval);

  // The danger mark is already up to date here; outside play only the realm's safety and the clock
  // are left as they are.
  if (!managers->game->playingOrInMenuWithClient() && managers->game->state() != Game::State::GreedDefeat) return;
  if (isDangerous()) {
    if (dominion->isSafe()) dominion->BecomeUnsafe();
    return;
  }
  // The clock goes on once the danger that stood it is gone, also where the realm stayed safe all the while (an enemy
  // that came out in a red moon's morning and was no danger) or the red moon was called off meanwhile. An island that
  // was saved and left while the dark stood its clock comes back with it stood, safe and with no one left to have
  // stopped it: its clock goes on too, unless it is a cave's, which stands while the monarch is inside.
  const bool isStoodInTheDark = (isRedMoon || isDarkness) && (!dominion->isSafe() || !managers->caveHelper->InCave());
  const bool isStoodByDanger = _hasStoppedTheClock || isStoodInTheDark;
  if (managers->director->clockSpeedModifier == 0.f && isStoodByDanger) ResumeTheClock();
  // Comes after the clock has been dealt with, because becoming safe can clear, through
  // OnBecameSafe, the very flags that the test above reads.
  if (!dominion->isSafe()) dominion->CheckBecomeSafe();
}

void EnemyManager::ResumeTheClock() {
  _hasStoppedTheClock = false;
  OnResumeTime();
}

// Darkness stops the clock at any hour, a red moon only late in the night: with pauseRedMoonAt at
// 4 and day starting at 6, danger at 5 stops it, danger at 23 does not.
bool EnemyManager::ShouldPauseTime(float currentTime, float pauseRedMoonAt) const {
  const Ref<Director> director = Managers::Inst()->director;
  if (!isDangerous() || director->clockSpeedModifier == 0.f) return false;
  return isDarkness ||
         (isRedMoon && currentTime > pauseRedMoonAt && currentTime < director->CurrentTimesOfDay()->dayStart);
}

std::string EnemyManager::GetOutput() const {
  return Format("Enemies attacking: {0} retaliations: {1}", _enemiesAttacking, _retaliationsQueued);
}
