/*
 * Hands a stored gem back for a payment and keeps the guard's animations alike on both peers. Pay
 * opens the chest and plays the paid animation, whose event starts the delay after which the host
 * throws the gem; another delay then shuts the lid, and the end of that animation clears
 * isActivating. The host also watches whether the guard may stand at his post. It sends that and
 * the gem count as animation codes, which RecvAnimCode turns back into state on the client.
 */
#include "economy/gems/payable_gem_guard.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/gems/payable_gem_chest.h"
#include "engine/animation/animator.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "world/world.h"

REFLECT(PayableGemGuard, Payable) {
  FIELD(guardAbsentAudio);
  FIELD(gemOutOffset);
  FIELD(gemOutForce);
  METHOD(OnGemSpawned);
  METHOD(OnAppearAudio);
  METHOD(OnAbsentLoop);
  METHOD(OnChestClosed);
}

ROUTINE(PayableGemGuard::SlowUpdate);
ROUTINE(PayableGemGuard::DelayGemSpawn);
ROUTINE(PayableGemGuard::DelayLidClose);

namespace {

constexpr int APGems = Animator::StringToHash("gems");
constexpr int APSafe = Animator::StringToHash("safe");
constexpr int APPaid = Animator::StringToHash("paid");
constexpr int CloseChestCode = 9;
// The closing code travels in the same integer as the animator hashes. If it equalled one of them,
// the receiver would take the wrong branch and might read a value that was never written.
static_assert(APGems != CloseChestCode && APSafe != CloseChestCode && APPaid != CloseChestCode);

constexpr float GemDelay = 1.f;
constexpr float GemUpwardForce = 3.f;
constexpr float MinLidOpen = 3.f;
constexpr int FramesAfterRegistering = 3;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

Ref<PayableGemChest> PayableGemGuard::chestRef() const {
  return parent() ? parent()->GetComponentInChildren<PayableGemChest>(true) : nullptr;
}

Ref<Animator> PayableGemGuard::anim() const { return GetComponent<Animator>(); }

// Both delays are made once and started again for each payment, so they must exist before Pay or
// an animation event can reach them.
void PayableGemGuard::OnCreate() {
  Payable::OnCreate();
  delayGemSpawn = Skein::Create<&PayableGemGuard::DelayGemSpawn>(this);
  closeLidDelay = Skein::Create<&PayableGemGuard::DelayLidClose>(this);
}

void PayableGemGuard::OnEnable() {
  Payable::OnEnable();
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _presenceWatch = Skein::Create<&PayableGemGuard::SlowUpdate>(this);
  _presenceWatch->Start();
}

// Ends the looped sound, which would otherwise have nobody left to stop it while the guard is
// disabled.
void PayableGemGuard::OnDisable() {
  Payable::OnDisable();
  StopAndForget(guardAbsentLoopRef);
}

// Acts on changes alone, so the animator and the network are not troubled by repeats. On the
// client it sends nothing, which lets RecvAnimCode call it freely.
void PayableGemGuard::setIsSafe(bool safe) {
  if (safe == _isSafe) return;
  _isSafe = safe;
  if (const Ref<Animator> animator = anim()) animator->SetBool(APSafe, safe);
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) SendAnimCode(APSafe);
}

bool PayableGemGuard::IsSafeOrShielded() const { return Realm().isSafe() || Realm().IsWithinWalls(x()); }

// Called by the chest on either peer. The count is read back from the chest, so an infinite one
// shows as 1.
void PayableGemGuard::OnGemCountChanged() {
  const Ref<Animator> animator = anim();
  const Ref<PayableGemChest> chest = chestRef();
  if (!animator || !chest) return;
  animator->SetInteger(APGems, chest->gemsStored());
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) SendAnimCode(APGems);
}

// Applies the present state at once, then sleeps until the answer differs from the one last
// applied.
Routine::Steps PayableGemGuard::SlowUpdate() {
  while (true) {
    setIsSafe(IsSafeOrShielded());
    co_yield Wait::Until().True([this] { return IsSafeOrShielded() != _isSafe; });
  }
}

bool PayableGemGuard::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  const Ref<PayableGemChest> chest = chestRef();
  if (!chest || (!chest->infiniteGems && chest->gemsStored() < 1)) return false;
  // isActivating bars a second payment until the gem is out, and again while the lid is falling.
  return !isActivating && _isSafe;
}

void PayableGemGuard::Pay() {
  isActivating = true;
  if (const Ref<PayableGemChest> chest = chestRef()) chest->OnGuardPaid();
  if (const Ref<Animator> animator = anim()) animator->SetTrigger(APPaid);
  // Starts the lid's delay already here, so the chest shuts even if the animation never asks for a
  // gem. DelayGemSpawn restarts it.
  closeLidDelay->Start({.resetIfStarted = true});
}

// A repeated event during the delay is dropped, so one wait yields one gem.
void PayableGemGuard::OnGemSpawned() {
  if (!delayGemSpawn->running()) delayGemSpawn->Start();
}

void PayableGemGuard::OnAppearAudio() { StopAndForget(guardAbsentLoopRef); }

// Stops an earlier loop first, so repeated events do not stack sounds.
void PayableGemGuard::OnAbsentLoop() {
  StopAndForget(guardAbsentLoopRef);
  if (guardAbsentAudio) guardAbsentLoopRef = guardAbsentAudio->PlayLooped(object());
}

Routine::Steps PayableGemGuard::DelayGemSpawn() {
  co_yield Wait::For().Seconds(GemDelay);
  if (NetworkBigBoss::HasWorldAuth()) ThrowGem();
  // From here the guard can be paid again while the lid is still up. Restarting the delay gives
  // the full opening time counted from the gem, not from the payment.
  isActivating = false;
  closeLidDelay->Start({.resetIfStarted = true});
}

void PayableGemGuard::ThrowGem() {
  const Managers& managers = *Managers::Inst();
  const Vector3 at = position() + Vector3(gemOutOffset, 0.f);
  const Ref<Coin> gem = Pool::Spawn(managers.holder->gemPrefab, at, 0.f, managers.world->gameLayer);
  gem->Drop(object(), {gemOutForce.Random(), GemUpwardForce}, gemOutOffset, PickUpPolicy::Nobody, true, false, false);
  // Lowers the stored count, which in turn updates the save, the guard's animator and the client.
  if (const Ref<PayableGemChest> chest = chestRef()) chest->OnGemTaken();
}

// The lid stays up for half a second per unit of price, but at least three seconds: a price of 4
// gives 3, a price of 10 gives 5. isActivating is then held until the closing animation reports
// that it has finished.
Routine::Steps PayableGemGuard::DelayLidClose() {
  co_yield Wait::For().Seconds(std::max(MinLidOpen, float(price) * 0.5f));
  isActivating = true;
  if (const Ref<PayableGemChest> chest = chestRef()) chest->CloseLid();
  if (NetworkBigBoss::HasClientCaughtUp()) SendAnimCode(CloseChestCode);
}

// Writes the code first and then the value that belongs to it; RecvAnimCode must read them in the
// same order. Before registration the code is put off, and since the value is read when it is
// finally written, a late message carries the current state.
void PayableGemGuard::SendAnimCode(int code) {
  if (!parentHeaderRef) {
    StartTask(SendOnceRegistered(code));
    return;
  }
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(code);
  if (code == APGems) {
    const Ref<PayableGemChest> chest = chestRef();
    ByteBuffer::Write(chest ? chest->gemsStored() : 0);
  } else if (code == APSafe) {
    ByteBuffer::Write(_isSafe);
  }
  _animCodeCall.SendWritten();
}

Task PayableGemGuard::SendOnceRegistered(int code) {
  while (!parentHeaderRef) co_yield Task::NextFrame();
  // Lets a few more frames pass after the header appears. SendAnimCode then tests the header
  // again, and would wait anew if it had gone.
  for (int frame = 0; frame < FramesAfterRegistering; ++frame) co_yield Task::NextFrame();
  SendAnimCode(code);
}

void PayableGemGuard::RecvAnimCode() {
  if (NetworkBigBoss::HasWorldAuth()) return;
  int code = 0;
  ByteBuffer::ReadInto(code);
  const Ref<Animator> animator = anim();
  if (code == APGems) {
    int count = 0;
    ByteBuffer::ReadInto(count);
    // Refused before either the chest or the animator is touched.
    if (count < 0) throw BadMessage("A chest cannot hold fewer gems than none");
    if (const Ref<PayableGemChest> chest = chestRef()) chest->setGemsStored(count);
    // Set here as well, because setGemsStored returns early when the count is unchanged and would
    // leave the animator alone.
    if (animator) animator->SetInteger(APGems, count);
  } else if (code == APSafe) {
    bool safe = false;
    ByteBuffer::ReadInto(safe);
    setIsSafe(safe);
    if (animator) animator->SetBool(APSafe, safe);
  } else if (code == CloseChestCode) {
    if (const Ref<PayableGemChest> chest = chestRef()) chest->CloseLid();
  } else if (animator) {
    // A code with no value of its own is played as a trigger.
    animator->SetTrigger(code);
  }
}

void PayableGemGuard::GetSerializationData() { ByteBuffer::Write(_isSafe); }

void PayableGemGuard::DeserializeFromData() {
  Payable::DeserializeFromData();
  bool safe = false;
  ByteBuffer::ReadInto(safe);
  setIsSafe(safe);
}
