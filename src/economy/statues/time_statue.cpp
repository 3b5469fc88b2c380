/*
 * Keeps the day count of the hourglass and the look that goes with it. The castle event wakes the
 * statue, each day's end takes a day, and a payment adds one. When the count reaches zero, the
 * side with world authority calls OnTimeUp, which starts the cinematic and tells the peers. Saved
 * records and network data both end in Restore, which goes straight to the state they describe.
 */
#include "economy/statues/time_statue.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "units/projectiles/falling_volcano_rock.h"
#include "world/biome/biome_data.h"

REFLECT(TimeStatueData) {
  FIELD(status);
  FIELD(daysRemaining);
}

REFLECT(TimeStatue, Payable) {
  FIELD(status);
  FIELD(daysRemaining);
  FIELD(cleanSprite);
  FIELD(charges);
  FIELD(sandStream);
  FIELD(timerCharges);
  FIELD(chargeSprites);
  FIELD(activateSound);
  FIELD(activeLoop);
  FIELD(addTimeSound);
  FIELD(timeFullSound);
  FIELD(timeEmptySound);
  FIELD(endlessNightMusic);
  FIELD(volcanoRockPrefab);
  FIELD(rockSpawnHeight);
  FIELD(chanceAroundPlayer);
  FIELD(spawningDebrisChance);
}

ENUM_NAMES(TimeStatue::Status, CastleBuildLocked, Activated, Destroyed);

namespace {

constexpr float LoopFade = 0.8f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void TimeStatue::OnCreate() {
  Payable::OnCreate();
  Realm().timeStatue = this;
  _animator = GetComponent<Animator>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  // The routines must exist before a day's end or a restored record can start them.
  CreateRoutines();
  if (const Ref<SceneObject> ash = Scenes::FindWithTag("Ash")) _ashParticles = ash->GetComponent<ParticleSystem>();
}

void TimeStatue::OnEnable() {
  Payable::OnEnable();
  Realm().OnCastleBuilt.Subscribe(this, &TimeStatue::OnCastleBuilt);
  Realm().OnDayEnd.Subscribe(this, &TimeStatue::OnDayEnd);
  SetAppearance();
}

void TimeStatue::OnDisable() {
  Payable::OnDisable();
  FadeLoopOut();
  // Managers may already be gone during teardown. Realm() would dereference it unchecked, so it is
  // looked up here.
  if (const Ref<Managers> managers = Managers::Inst()) {
    managers->dominion->OnCastleBuilt.Unsubscribe(this, &TimeStatue::OnCastleBuilt);
    managers->dominion->OnDayEnd.Unsubscribe(this, &TimeStatue::OnDayEnd);
  }
}

bool TimeStatue::CanPay(Ref<Player> player) {
  // The statue holds as many days as there are charge sprites: with six sprites, a count of 5 can
  // still be paid up to 6, and then payment is refused.
  return Payable::CanPay(player) && status == Status::Activated && daysRemaining < int(chargeSprites.size());
}

void TimeStatue::Pay() {
  ++daysRemaining;
  SetTimerCharges();
  Realm().UpdateDaysLeft(daysRemaining);
  if (const Ref<Player> payer = interactingPlayer()) {
    RepositionCoinIndicators(payer);
    Deselect(payer);
    Select(payer);
  }
  CountForPayer(Stat::P1_PaidForTimeStatue, Stat::P2_PaidForTimeStatue);
}

void TimeStatue::OnCastleBuilt() {
  // Only a locked statue wakes. A destroyed one stays destroyed when the event comes again.
  if (status != Status::Activated && status != Status::Destroyed) status = Status::Activated;
  SetAppearance();
}

void TimeStatue::OnDayEnd() {
  if (status != Status::Activated) return;
  // From 2 days the count drops to 1 and the display follows. From 1 it drops to 0, and a side
  // without world authority then waits for _timeIsUpCall instead of starting the end by itself.
  if (daysRemaining > 0) --daysRemaining;
  if (daysRemaining > 0) {
    Realm().UpdateDaysLeft(daysRemaining);
    SetAppearance();
  } else if (NetworkBigBoss::HasWorldAuth()) {
    OnTimeUp();
  }
}

void TimeStatue::OnTimeUp() {
  // The realm is told 1 day until BeginEndlessNight reports 0, so the count does not run ahead of
  // the cinematic.
  Realm().UpdateDaysLeft(1);
  SetAppearance();
  status = Status::Activated;
  _timeUpRoutine->Start();
  // _timeIsUpCall is bound to this same method, so the check keeps a receiving peer from sending
  // the call on.
  if (NetworkBigBoss::HasWorldAuth()) _timeIsUpCall.Send();
}

void TimeStatue::SetAppearance() {
  const bool activated = status == Status::Activated;
  if (status == Status::Destroyed) {
    if (_animator) _animator->SetBool("Cracked", true);
    FadeLoopOut();
  } else if (activated) {
    if (_spriteRenderer && cleanSprite) _spriteRenderer->sprite = BiomeData::GetAssetSwap(cleanSprite);
    // A missing loop marks a fresh activation, so the activation sound plays together with the
    // start of the loop and not on each refresh. If activeLoop is unset, neither is heard.
    if (!_activeLoop && activeLoop) {
      _activeLoop = activeLoop->PlayLooped(object());
      PlayAt(activateSound, position());
    }
  }
  for (const Ref<SpriteRendererFX>& charge : charges) {
    charge->object()->SetActive(activated);
    if (activated) charge->setAlpha(1.f);
  }
  if (sandStream) sandStream->object()->SetActive(activated);
  SetTimerCharges();
  _fires.SetLit(object(), activated);
}

void TimeStatue::SetTimerCharges() {
  if (!timerCharges) return;
  timerCharges->object()->SetActive(daysRemaining >= 1 && status == Status::Activated);
  if (daysRemaining <= 0) return;
  // The sprite list starts at one day: with six sprites, 1 day gives index 0, and 6 or 9 days give
  // index 5. An empty list gives -1, and the sprite is left alone.
  const int index = std::min(daysRemaining, int(chargeSprites.size())) - 1;
  if (index >= 0) timerCharges->sprite = BiomeData::GetAssetSwap(chargeSprites[size_t(index)]);
  PlayAt(daysRemaining >= int(chargeSprites.size()) ? timeFullSound : addTimeSound, position());
}

void TimeStatue::FadeLoopOut() {
  // Emptying the member first makes a second call do nothing and lets SetAppearance start a new
  // loop.
  if (_activeLoop) std::exchange(_activeLoop, nullptr)->FadeOut(LoopFade);
}

void TimeStatue::Restore(Status savedStatus, int savedDays) {
  status = savedStatus;
  daysRemaining = std::max(0, savedDays);
  Realm().UpdateDaysLeft(daysRemaining);
  // Zero days mean the endless night whatever the status says, and a negative count was raised to
  // zero above. The night is set up without the cinematic.
  if (daysRemaining == 0) OnLoadTimeUp();
  SetAppearance();
}

SavedRecord TimeStatue::RetrieveData() {
  // Once the time-up routine has started, the record says 0 days, so loading it leads to the
  // endless night rather than to another countdown.
  const bool timeIsUp = _timeUpRoutine && _timeUpRoutine->started();
  return TimeStatueData{status, timeIsUp ? 0 : daysRemaining};
}

void TimeStatue::ApplyData(const SavedRecord& record) {
  const auto data = record.As<TimeStatueData>();
  // The endless night is the doom of the reign that let the sand run out. An heir who comes back to the island finds
  // it as the greed left it, but with the hourglass turned over: left spent, the night would never lift again and the
  // island could never be won back. The statue keeps its days from the template and wakes with the castle.
  if (CampaignSaveData::IsLoadedIslandOfLostReign() && (data.daysRemaining <= 0 || data.status == Status::Destroyed)) {
    Restore(Status::CastleBuildLocked, daysRemaining);
    return;
  }
  Restore(data.status, data.daysRemaining);
}

void TimeStatue::GetSerializationData() { ByteBuffer::Write(static_cast<int>(status), daysRemaining); }

void TimeStatue::DeserializeFromData() {
  int sentStatus = 0, days = 0;
  ByteBuffer::ReadInto(sentStatus, days);
  // The status is checked before the cast; the day count needs no check here, as Restore clamps
  // it.
  if (sentStatus < 0 || sentStatus > static_cast<int>(Status::Destroyed)) throw BadMessage("unknown status");
  Restore(static_cast<Status>(sentStatus), days);
}
