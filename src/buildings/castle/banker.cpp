/*
 * Runs the banker's body apart from his decisions: the stash, his wallet rules, his looks and his
 * network link, while the state machine ticked in OnUpdate chooses what he does. Only a side with
 * world authority keeps him enabled online, so interest, pickups and states run there. ShowStash
 * and OpenCastleDoor push _stashedCoins to the castle, which shows it. FadeOut and FadeIn run on
 * both sides, started by his states on the host and by ReceiveHideState on the client. Colours
 * travel as skin first, then outfit, and each writer and reader must keep that order.
 */
#include "buildings/castle/banker.h"

#include "buildings/castle/castle.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/color/color_functions.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/challenge/challenge_data.h"

REFLECT(Banker, Component) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(wanderRange);
  FIELD(coinScanRange);
  FIELD(coinGatherTargetPercentage);
  FIELD(operatingHoursPerBiome);
  FIELD(dailyInterest);
  FIELD(maxInterest);
  FIELD(payoutPortion);
  FIELD(payoutInterval);
  FIELD(playerMaxCoins);
  FIELD(doorCloseSound);
  FIELD(payoutSound);
  FIELD(dropoffSound);
}

// The stash is the only thing saved; his state, purse and payout timers start afresh after
// loading.
REFLECT(BankerData) { FIELD(stashedCoins); }

ENUM_NAMES(Banker::State, GrabCoin, Idle, Hide, Emerge, DropOff, Payout);

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr float kDoorDelay = 0.3f;
// Lies further back than the default payoutInterval of 15, so at time 0 the check gives 0 - (-20)
// = 20 > 15 and his first payout needs no waiting.
constexpr float kLastPayoutAtStart = -20.f;

Ref<Castle> TheCastle() { return Bearings::Realm().castle; }

}  // namespace

void Banker::OnCreate() {
  _mover = Require::Component<Mover>(this);
  _wallet = Require::Component<Wallet>(this);
  _spriteFX = Require::Component<SpriteRendererFX>(this);
  BuildStateMachine();
  _coinScanner = Scanner(object(), LayerMask::Of(Layers::Coins), coinScanRange, 1.f, 1.f);
  _spriteFX->setRecolorB(ColorFunctions::RandomSkinColor());
  // The castle looks this id up before it instantiates a banker, so registering here is what keeps
  // a later catch-up from adding a second one.
  NetworkPostbox::RegisterObject(object(), NetworkPostbox::BankerID, CRPCType::Dynamic);
  // Last, since it may enable the component at once.
  FollowAuthority();
}

void Banker::OnEnable() {
  // Returning before the subscriptions and the head count leaves a client's banker passive. He
  // still receives hide and colour calls, which act on the sprite without his update loop.
  if (NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  WearCoatOfArms();
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Banker::WearCoatOfArms);
  Bearings::Realm().OnDayStart.Subscribe(this, &Banker::AddInterest);
  _wallet->OnPickupCoin.Subscribe(this, &Banker::OnPickupCoin);
  _canPayout = true;
  _lastPayout = kLastPayoutAtStart;
  Managers::Inst()->stats->Increment(Stat::Bankers);
  _isCounted = true;
  if (NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent()) StartTask(SendColoursSoon());
}

void Banker::OnDisable() {
  CampaignSaveData::OnCoatOfArmsChanged.Unsubscribe(this, &Banker::WearCoatOfArms);
  if (Bearings::HasRealm()) Bearings::Realm().OnDayStart.Unsubscribe(this, &Banker::AddInterest);
  _wallet->OnPickupCoin.Unsubscribe(this, &Banker::OnPickupCoin);
  // The exchange makes the decrement happen once per counted enable, so a banker who was turned
  // away in OnEnable does not lower the count.
  if (std::exchange(_isCounted, false) && Managers::InstExists()) Managers::Inst()->stats->Decrement(Stat::Bankers);
}

void Banker::OnStart() {
  if (NetworkBigBoss::HasWorldAuth() && Bearings::Realm().isSafe()) OpenCastleDoor();
}

void Banker::OnDestroy() {
  DeregisterWithNetworkBoss();
  NetworkPostbox::DeregisterObject(object(), NetworkPostbox::BankerID, CRPCType::Dynamic);
}

void Banker::OnUpdate() {
  _fsm.Update();
  _fsm.StepCoroutine();
}

// ---- The castle

void Banker::ShowStash() const {
  // Without authority nothing is shown from here: the client's castle gets the coin count through
  // the castle's own call.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<Castle> castle = TheCastle()) castle->SetStash(_stashedCoins);
}

void Banker::OpenCastleDoor() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<Castle> castle = TheCastle()) {
    // Interest and the coins he carries in at nightfall join the stash without touching the heap,
    // so opening the door is also the moment when the heap catches up.
    castle->SetStash(_stashedCoins);
    castle->OpenDoor();
  }
}

void Banker::CloseCastleDoor() {
  // Played before the authority check, so that a client running FadeOut hears the door too, while
  // the door itself is moved by the host's castle.
  Sounds::PlayAt(doorCloseSound, *this);
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<Castle> castle = TheCastle()) castle->CloseDoor();
}

// ---- The stash

void Banker::RecordStash() const {
  Stats& stats = *Managers::Inst()->stats;
  stats.SetMax(Stat::BiggestStash, static_cast<float>(_stashedCoins));
  stats.SetStat(Stat::CoinsInBank, static_cast<float>(_stashedCoins));
}

void Banker::AddInterest() {
  // Rounded up and then capped. With the default 0.07 and 8, a stash of 50 gives 3.5, so 4 coins;
  // 200 gives 14, cut to 8; an empty stash earns nothing.
  const int interest = Mathf::CeilToInt(dailyInterest * static_cast<float>(_stashedCoins));
  _stashedCoins += std::min(maxInterest, interest);
  RecordStash();
  // GrabCoin with a full purse and the start of DropOff both clear this flag, so a new day lifts a
  // bar that was left standing.
  _canPayout = true;
}

bool Banker::IsWalletFull() const { return _wallet->IsFull(); }

void Banker::OnPickupCoin() {
  // Idle lifts this once the purse has room again, and DropOff lifts it after emptying the purse.
  if (IsWalletFull()) _wallet->canGrabCoins = false;
}

// ---- Looks

void Banker::WearCoatOfArms() {
  if (CampaignSaveData* campaign = CampaignSaveData::current())
    _spriteFX->setRecolorA(campaign->coatOfArms().primaryColor);
}

Task Banker::SendColoursSoon() {
  co_yield Task::NextFrame();
  co_yield Task::NextFrame();
  // Sending needs both the castle-side registration of this object and a client that has caught
  // up, so the task sleeps until both hold.
  co_yield Task::Until([this] { return bool(parentHeaderRef) && NetworkBigBoss::HasClientCaughtUp(); });
  if (!_coloursCall.CanSend()) co_return;
  ByteBuffer::PrepWriteBuffer();
  // Skin (B) goes before outfit (A), because RecvColours reads them in that order.
  ByteBuffer::Write(_spriteFX->recolorB(), _spriteFX->recolorA());
  _coloursCall.SendWritten();
}

Task Banker::FadeOut() {
  _spriteFX->FadeOut(kFadeSeconds);
  // The delay of 0.3 seconds outlasts the fade of 0.2, so he is gone from sight before the door
  // shuts.
  co_yield Task::Seconds(kDoorDelay);
  if (!ChallengeData::CurrentHasOption(OptionalBehaviours::KeepDoorDoesNotClose)) CloseCastleDoor();
}

Task Banker::FadeIn() {
  // The reverse of FadeOut: the door gets its 0.3 seconds first, and only then does he begin to
  // appear in it.
  OpenCastleDoor();
  Log::Info(this, "Finalize Emerge");
  co_yield Task::Seconds(kDoorDelay);
  _spriteFX->FadeIn(kFadeSeconds);
}

// ---- Saves and the peer

SavedRecord Banker::RetrieveData() { return BankerData{_stashedCoins}; }

void Banker::ApplyData(const SavedRecord& record) { _stashedCoins = record.As<BankerData>().stashedCoins; }

bool Banker::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Banker::SendHideState(bool hiding) const {
  if (!_hideStateCall.CanSend()) return;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(hiding);
  _hideStateCall.SendWritten();
}

void Banker::ReceiveHideState() {
  // The length is checked before anything is read, so a message of the wrong size is logged and
  // dropped without starting a fade.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != ByteBuffer::GetSize<bool>()) {
    return Log::Error(this, "'Banker' received an incorrect data signature, expected 1 byte, but received {0}",
                      received);
  }
  StartTask(ByteBuffer::ReadBool() ? FadeOut() : FadeIn());
}

void Banker::RecvColours() {
  constexpr int expected = 2 * ByteBuffer::GetSize<Color>();
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != expected) {
    return Log::Error(this, "Received banker color request with incorrect byte signature: Expected {0}, received {1}",
                      expected, received);
  }
  const Color skin = ByteBuffer::ReadColor();
  const Color outfit = ByteBuffer::ReadColor();
  SetColours(skin, outfit);
}

void Banker::SetColours(Color skin, Color outfit) {
  _spriteFX->setRecolorB(skin);
  _spriteFX->setRecolorA(outfit);
}

// Carries the same pair as the colour call, for DeserializeFromData to read back in the same
// order.
void Banker::GetSerializationData() { ByteBuffer::Write(_spriteFX->recolorB(), _spriteFX->recolorA()); }

void Banker::DeserializeFromData() {
  const Color skin = ByteBuffer::ReadColor();
  const Color outfit = ByteBuffer::ReadColor();
  SetColours(skin, outfit);
}
