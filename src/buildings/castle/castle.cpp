/*
 * Runs a castle level from its creation to its upgrade: it tells the realm about itself, makes the
 * camp's sounds and shows the banker's stash and door. OnStart sorts a newly bought level, which
 * applies its gains, from a loaded one, which only restores its looks. On upgrade, the door state
 * and coin count pass to the next level, which applies them in its own OnStart. SetStash and
 * SetDoorOpen are the shared route for the banker, the handover and the network, and only the host
 * sends on from there.
 */
#include "buildings/castle/castle.h"

#include "buildings/castle/banker.h"
#include "buildings/construction/workable_building.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/shop_planner.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"

REFLECT(Castle, Component) {
  FIELD(level);
  FIELD(noWorkshop);
  FIELD(optionalShopType);
  FIELD(bankerPrefab);
  FIELD(shieldShopPrefab);
  FIELD(shieldShopPlaceholders);
  FIELD(stash);
  FIELD(stashHeight);
  FIELD(fireKindledSound);
  FIELD(fireBurningSound);
  FIELD(setupSound);
  FIELD(bustleSound);
}

REFLECT(CastleData) {}

ENUM_NAMES(CastleLevel, Castle1, Castle2, Castle3, Castle4, Castle5, Castle6, Castle7);

namespace {

constexpr int kOpen = Animator::StringToHash("Open");
constexpr int kRingBell = Animator::StringToHash("RingBell");
constexpr float kPrefabCatchupDelay = 0.1f;
const PropertyId kWaveCutoffHeight("_WaveCutoffHeight");

}  // namespace

// ---- Its life

void Castle::OnCreate() {
  // Every castle counts as newly bought until MarkAsLoaded or OnPrefabCatchup says otherwise, so
  // those must run before OnStart, or the level's gains would be applied as if bought.
  _justBuilt = true;
  Dominion& realm = Bearings::Realm();
  realm.OnDayStart.Subscribe(this, &Castle::StartBustle);
  realm.OnDayEnd.Subscribe(this, &Castle::StopBustle);
  if (const Ref<PayableUpgrade> upgrade = GetComponent<PayableUpgrade>())
    upgrade->OnPayableUpgraded.Subscribe(this, &Castle::OnUpgraded);
}

void Castle::OnEnable() {
  CutStashAtGround();
  Bearings::Realm().SetCastle(this);
  StartBustle();
  // Only the first level can have its fire kindled; higher levels go straight to the burning
  // sound.
  StartTask(PlayFireSound(level == Level::Castle1), "PlayFireSound");
}

void Castle::OnDisable() {
  // Emptying the reference lets PlayFireSound start a new emitter when the castle is enabled
  // again.
  if (_fireSoundEmitter) std::exchange(_fireSoundEmitter, nullptr)->Stop();
  StopBustle();
}

void Castle::OnStart() {
  Dominion& realm = Bearings::Realm();
  realm.CastleBuilt(this);
  Sounds::PlayAt(setupSound, *this);
  // Found before the handover below, because SetDoorOpen moves the door only when it has an
  // animator.
  _animator = GetComponentInChildren<Animator>(true);

  if (std::exchange(_needStateRefresh, false)) {
    SetStash(_currentCoinCount);
    if (_currentDoorState) OpenDoor();
  }

  // A bought castle applies its own level only. A loaded one just sets the background of its era.
  // One put down by prefab catch-up takes neither branch, as CatchUpSoon applies all its levels
  // shortly after.
  if (_justBuilt) {
    CatchupToLevel(false);
  } else if (_loadedFromSaveData) {
    ShowEraOfLevel();
  }

  // Must come before DestroyPlaceholders, since the placeholders give the stands their places.
  if (level >= Level::Castle6) AdoptOrCreateShieldShops();
  DestroyPlaceholders();
  Managers::Inst()->shopPlanner->EnableBarrels(level >= Level::Castle6);
  // A level just bought may queue shops after a delay, and this check would take them for missing.
  if (!_justBuilt) ReQueueAllBuildings();
}

/// The next level takes over the door and the heap of coins.
void Castle::OnUpgraded(Ref<SceneObject> nextCastle) {
  const Ref<Castle> next = nextCastle ? nextCastle->GetComponent<Castle>() : nullptr;
  if (!next) return;
  // Read in the next level's OnStart, so the upgrade event has to arrive before that.
  next->_needStateRefresh = true;
  next->_currentDoorState = _currentDoorState;
  next->_currentCoinCount = _currentCoinCount;
}

void Castle::MarkAsLoaded() {
  _justBuilt = false;
  _loadedFromSaveData = true;
}

void Castle::OnPrefabCatchup() {
  _justBuilt = false;
  StartTask(CatchUpSoon(), "CatchUpSoon");
}

Task Castle::CatchUpSoon() {
  co_yield Task::RealSeconds(kPrefabCatchupDelay);
  CatchupToLevel(true);
}

// ---- Sounds

Task Castle::PlayFireSound(bool justKindled) {
  if (justKindled && _justBuilt && fireKindledSound) {
    fireKindledSound->Play(position());
    // The burning sound waits for the length of the first kindling clip; without clips it follows
    // at once.
    if (!fireKindledSound->clips.empty()) co_yield Task::Seconds(fireKindledSound->clips.front()->length());
  }
  if (!_fireSoundEmitter && fireBurningSound) _fireSoundEmitter = fireBurningSound->Play(position());
}

void Castle::StartBustle() { Sounds::KeepLooping(_bustleEmitter, bustleSound, *this); }

void Castle::StopBustle() {
  if (_bustleEmitter) std::exchange(_bustleEmitter, nullptr)->Stop();
}

// ---- The banker's heap and door

void Castle::SetStash(int coins) {
  if (!stash) return;
  const Vector3 place = stash->localPosition();
  // Only the height changes, read from the curve at the coin count.
  stash->setLocalPosition({place.x, stashHeight.Evaluate(static_cast<float>(coins)), place.z});
  CutStashAtGround();
  _currentCoinCount = coins;
  // The client reaches this line as well, through RecvStashCount, and stops here, so a received
  // count is not sent back.
  if (!NetworkBigBoss::HasWorldAuth() || !NetworkBigBoss::HasClientCaughtUp()) return;
  if (!parentHeaderRef) return SendState();
  _sendStashCountIndex.Send(coins);
}

/// The castle stands in front of the ground, so a heap sunk below its foot would show in the soil.
void Castle::CutStashAtGround() {
  if (stash) stash->material()->SetFloat(kWaveCutoffHeight, y());
}

void Castle::SetDoorOpen(bool open) {
  if (_animator) _animator->SetBool(kOpen, open);
  // Remembered even without an animator, for the upgrade handover, the delayed send and the
  // serialized state.
  _currentDoorState = open;
  if (!NetworkBigBoss::HasWorldAuth() || !NetworkBigBoss::HasClientCaughtUp()) return;
  if (!parentHeaderRef) return SendState();
  _sendDoorStateIndex.Send(open);
}

void Castle::RecvDoorState(bool open) {
  if (open) return OpenDoor();
  CloseDoor();
}

void Castle::RecvStashCount(int coins) { SetStash(coins); }

void Castle::RingBell() {
  if (_animator) _animator->SetTrigger(kRingBell);
}

/// What changed before the castle was registered goes out once it is.
void Castle::SendState() {
  // One waiting task is enough, because it reads the values when it sends: if the stash goes from
  // 3 to 4 to 5 before registration, only 5 goes out.
  if (!_delayedStashCountRoutine) _delayedStashCountRoutine = StartTask(SendStateOnceRegistered(), "SendState");
}

Task Castle::SendStateOnceRegistered() {
  co_yield Task::Until([this] { return bool(parentHeaderRef); });
  _sendStashCountIndex.Send(_currentCoinCount);
  _sendDoorStateIndex.Send(_currentDoorState);
  _delayedStashCountRoutine = nullptr;
}

// ---- Saves and the peer

SavedRecord Castle::RetrieveData() { return CastleData{}; }

void Castle::ApplyData(const SavedRecord&) {
  // A loaded keep is finished at once instead of being built again.
  if (const Ref<WorkableBuilding> keep = GetComponentInChildren<WorkableBuilding>(true)) keep->CompleteConstruction();
  MarkAsLoaded();
  // The wharf upgrade is otherwise made only when the sixth level is bought.
  if (level >= Level::Castle6) StartTask(CheckStoneWharf(), "CheckStoneWharf");
}

void Castle::GetSerializationData() { ByteBuffer::Write(_currentDoorState, _currentCoinCount); }

void Castle::DeserializeFromData() {
  // Read in the order in which GetSerializationData writes: door first, then coins.
  const bool open = ByteBuffer::ReadBool();
  const int coins = ByteBuffer::ReadInt();
  SetDoorOpen(open);
  SetStash(coins);
  MarkAsLoaded();
}
