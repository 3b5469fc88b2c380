/*
 * Runs a hermit who lives in the realm and whom a monarch can pay to ride along. The host alone
 * steps his state machine; payment hands him to the player as a passenger, Mount ties him to a
 * seat and Dismount undoes that. Changes in his droppable drive the riding state and the
 * whereabouts kept in the campaign. Ride messages keep the peers agreed on who carries him, with
 * -1 for nobody.
 */
#include "economy/hermits/hermit.h"

#include "buildings/ship/boat.h"
#include "common/color/color_functions.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "economy/shops/shop_planner.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "ui/heraldry/coat_of_arms.h"
#include "units/droppables/droppable.h"
#include "world/world.h"

REFLECT(HermitData) {
  FIELD(state);
  FIELD(beenToCastle);
}

REFLECT(Hermit, Payable) {
  FIELD(hermitType);
  FIELD(walkSpeed);
  FIELD(dismountCooldown);
}

namespace {

constexpr float ArrivalFlash = 0.8f;
constexpr float HopSeconds = 0.15f;

struct HermitKind {
  std::string_view tag;
  int netId;
};

// The position in this table is the hermit's type: GetHermitTag looks up by it and
// GetHermitTypeFromNetId casts it back. The entries must therefore stay in the order of
// HermitType.
constexpr std::array<HermitKind, 5> Kinds{{
    {Tags::HermitHorsekeeper, 908},
    {Tags::HermitHorn, 909},
    {Tags::HermitBallista, 906},
    {Tags::HermitBaker, 905},
    {Tags::HermitKnight, 907},
}};

constexpr int APRiding = Animator::StringToHash("Riding");
// Stands for "riding is over" in messages. The animator has its one flag set to false instead,
// since a bare code has no room for a value.
constexpr int APNotRiding = Animator::StringToHash("!Riding");
constexpr int APSpeed = Animator::StringToHash("Speed");

// Two slots exist, and any id other than 0 falls into the second.
Stat CurrentHermitStat(int playerId) { return playerId == 0 ? Stat::CurrentHermitP1 : Stat::CurrentHermitP2; }

}  // namespace

// A type beyond the table yields an empty tag instead of reading past its end.
std::string_view Hermit::GetHermitTag(HermitType type) {
  const auto index = static_cast<size_t>(type);
  return index < Kinds.size() ? Kinds[index].tag : std::string_view();
}

// Total is the answer for an id that no hermit has, so callers must test for it.
HermitType Hermit::GetHermitTypeFromNetId(int netId) {
  for (size_t i = 0; i < Kinds.size(); ++i)
    if (Kinds[i].netId == netId) return static_cast<HermitType>(i);
  return HermitType::Total;
}

// The knight is left out of the search because his id is also the fallback for an unmatched tag.
// OnCreate and OnDestroy both ask here, so the tag must not change in between or the object would
// be deregistered under another id.
int Hermit::GetNetworkIDFromTag() const {
  for (const HermitKind& kind : Kinds)
    if (kind.tag != Tags::HermitKnight && CompareTag(kind.tag)) return kind.netId;
  return 907;
}

bool Hermit::onBoat() const { return parent() && parent()->CompareTag(Tags::BoatBody); }

// Lifecycle

void Hermit::OnCreate() {
  Payable::OnCreate();
  NetworkPostbox::RegisterObject(object(), GetNetworkIDFromTag(), CRPCType::Dynamic);
  _animSync = GetComponent<AnimationSync>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _droppable = GetComponent<Droppable>();
  _mover = GetComponent<Mover>();
  _animator = GetComponent<Animator>();
  _positionSync = GetComponent<PositionSync>();
  _rigidbody = GetComponent<Rigidbody>();
  _fixedTransform = GetComponent<FixedTransform>();
  BuildStateMachine();
  _hasHaltedForPlayer = false;
  // These subscriptions last as long as the hermit, unlike those made in OnEnable, which OnDisable
  // takes back.
  _droppable->OnPickedUp.Subscribe(this, [this](Ref<Droppable>) { OnPickedUp(); });
  _droppable->OnDropped.Subscribe(this, [this](Ref<Droppable>) { OnDropped(); });
}

// Enters the hermit in the dominion's list, the day-end event and the statistics; OnDisable must
// undo each of these, or he would be counted twice when enabled again. The skin colour is random
// on each peer, so the host sends its own choice for the client to take over.
void Hermit::OnEnable() {
  Payable::OnEnable();
  const Ref<Managers> managers = Managers::Inst();
  managers->dominion->hermits.push_back(this);
  _spriteFX->setRecolorA(CampaignSaveData::current()->coatOfArms().primaryColor);
  _spriteFX->setRecolorB(ColorFunctions::RandomSkinColor());
  _spriteFX->FlashOverlay(Color::black, ArrivalFlash);
  _droppable->iPickedUp().onPostValueChange.Subscribe(this, [this](bool pickedUp) {
    if (pickedUp) StopAndRide();
  });
  managers->dominion->OnDayEnd.Subscribe(this, &Hermit::OnDayEnd);
  managers->stats->Increment(Stat::Hermits);
  if (NetworkBigBoss::HasWorldAuth()) _colourCall.Send(_spriteFX->recolorA(), _spriteFX->recolorB());
}

void Hermit::OnDisable() {
  Payable::OnDisable();
  // The managers may already be gone when the scene is torn down, and then there is nothing left
  // to sign off from.
  if (const Ref<Managers> managers = Managers::Inst()) {
    std::erase(managers->dominion->hermits, Ref(this));
    if (managers->world && ProgramDirector::IsMainSceneActive()) object()->SetParent(managers->world->gameLayer);
    if (managers->shopPlanner) managers->shopPlanner->RemoveIdlingMover(_mover);
    managers->dominion->OnDayEnd.Unsubscribe(this, &Hermit::OnDayEnd);
    managers->stats->Decrement(Stat::Hermits);
  }
  _droppable->iPickedUp().onPostValueChange.UnsubscribeAll(this);
}

void Hermit::OnDestroy() {
  // The hop moves this object, so it must not outlive it.
  _hopTween.Kill();
  NetworkPostbox::DeregisterObject(object(), GetNetworkIDFromTag(), CRPCType::Dynamic);
}

void Hermit::OnUpdate() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Managers> managers = Managers::Inst();
  // The wait since mounting counts by night alone and stops once it reaches the cooldown.
  if (_dismountTimer < dismountCooldown && !managers->dominion->isDaytime) _dismountTimer += Time::deltaTime();
  if (_hasHaltedForPlayer && !IsSelected()) _hasHaltedForPlayer = false;
  // Aboard the boat his state machine rests, though the timer and the halt flag above are still
  // kept up.
  if (onBoat()) return;
  _fsm.Update();
  _fsm.StepCoroutine();
}

// Payment

bool Hermit::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  const State state = currentState();
  if (state == State::Building || state == State::Riding || state == State::GoToBoat) return false;
  // Pay sets the passenger's player at once, so this refuses a second payment even before the
  // droppable counts as picked up.
  return !_playerPassengerTo && !_droppable->pickedUp();
}

void Hermit::Pay() {
  _playerPassengerTo = interactingPlayer();
  if (_playerPassengerTo) _playerPassengerTo->PickUpPassenger(this, true);
}

bool Hermit::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

// Riding

void Hermit::Mount(Ref<SceneObject> seat) {
  // The state changes before the droppable is marked as picked up, so listeners to that mark
  // already find him riding.
  _fsm.GoToState(State::Riding);
  _droppable->setPickedUp(true);
  _droppable->SetFake(true);
  _dismountTimer = 0.f;
  _hopTween.Kill();
  // The three moves run together and bring him to the seat's origin in 0.15 seconds.
  _hopTween = Tween::Sequence(this)
                  .Append(Tween::LocalMoveX(object(), 0.f, HopSeconds))
                  .Join(Tween::LocalMoveY(object(), 0.f, HopSeconds).SetEase(Ease::OutBack))
                  .Join(Tween::LocalMoveZ(object(), 0.f, HopSeconds));
  // While seated he moves with his parent, so his own position is not synchronised; Dismount turns
  // this on again.
  _positionSync->setEnabled(false);
  object()->SetParent(seat);
}

void Hermit::SetPlayer(Ref<Player> player) {
  _playerPassengerTo = player;
  // The type is stored one higher, which keeps 0 free for "no hermit": the first type is written
  // as 1, and Dismount writes 0.
  if (player) Managers::Inst()->stats->SetStat(CurrentHermitStat(player->playerId), float(int(hermitType) + 1));
  // A carried hermit is not saved as an object of his own until Dismount reverses this.
  persistent()->DontPersistInstance();
}

void Hermit::SendOnHermitRide(int playerId) const {
  if (NetworkBigBoss::HasClientCaughtUp()) _rideCall.Send(playerId);
}

// Returns him to the game layer and reverses what Mount and SetPlayer set up. The player is needed
// for the statistic and the passenger slot, so he is forgotten only after both are cleared.
void Hermit::Dismount(bool forceNetworkSync) {
  const Ref<Managers> managers = Managers::Inst();
  object()->SetParent(managers->world->gameLayer);
  _hopTween.Kill();
  _rigidbody->AddImpulse({Random::Range(-2.f, 2.f), 3.f});
  _fixedTransform->Fix();
  _droppable->setPickedUp(false);
  _droppable->SetFake(false);
  _dismountTimer = dismountCooldown;
  if (_playerPassengerTo) {
    managers->stats->SetStat(CurrentHermitStat(_playerPassengerTo->playerId), 0.f);
    // Another passenger may have taken the place already and must not be thrown out.
    if (_playerPassengerTo->passenger == Ref(this)) _playerPassengerTo->passenger = nullptr;
  }
  _playerPassengerTo = nullptr;
  persistent()->DoPersistInstance();
  // Either peer may report that he got off; the other end then lets him go as well.
  if ((forceNetworkSync || NetworkBigBoss::HasWorldAuth()) && NetworkBigBoss::IsPeerListening()) _rideCall.Send(-1);
  _positionSync->setEnabled(true);
}

// Handles both directions. The host accepts nothing but -1, and only for a passenger of player 1.
// When a client reports a dismount, the host dismounts too and sends -1 back; the client then
// calls Dismount without forcing a message, so the exchange ends there.
void Hermit::RecvHermitRide(int playerId) {
  if (NetworkBigBoss::HasWorldAuth()) {
    // A client may only report that the hermit got off its own monarch's steed.
    if (playerId != -1 || !_playerPassengerTo || _playerPassengerTo->playerId != 1)
      throw BadMessage("a client can only let its own passenger off");
    Dismount(false);
    return;
  }
  if (playerId == -1) {
    Dismount(false);
    return;
  }
  const Ref<Player> player = Managers::Inst()->dominion->GetPlayer(playerId);
  if (!player) throw BadMessage("no such monarch");
  setInteractingPlayer(player);
  player->PickUpPassenger(this, true);
}

void Hermit::ShowRiding(bool riding) {
  _animator->SetBool(APRiding, riding);
  // The flag is folded into the choice of code, which SetAnimation unfolds on the other side.
  if (NetworkBigBoss::HasClientCaughtUp()) _animSync->Send(riding ? APRiding : APNotRiding);
}

// Writes nothing in other game states, so a drop that happens then leaves the last saved position
// standing.
void Hermit::SaveWhereabouts(HermitPosition position) const {
  const GameState state = Managers::Inst()->game->state();
  if (state != GameState::Playing && state != GameState::Menu && state != GameState::GreedDefeat) return;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetHermitStatus(hermitType, position, 0, campaign.CurrentLand());
}

void Hermit::OnPickedUp() {
  SaveWhereabouts(HermitPosition::PickedUp);
  _fsm.GoToState(State::Riding);
}

void Hermit::OnDropped() {
  SaveWhereabouts(HermitPosition::Roaming);
  // Only a rider is brought to a halt; a drop in any other state leaves that state running.
  if (currentState() == State::Riding) _fsm.GoToState(State::Halt);
  _positionSync->disableAnimPassthrough = false;
}

// Whoever dropped him cannot pick him up again until they have left his collider; from then on
// anybody may.
void Hermit::OnTriggerExit(Ref<Collider> other) {
  if (_droppable->pickUpPolicy() == PickUpPolicy::AnybodyExceptDropper && other->object() == _droppable->dropper)
    _droppable->setPickUpPolicy(PickUpPolicy::Anybody);
}

void Hermit::OnBoatReady() {
  if (!NetworkBigBoss::HasWorldAuth() || currentState() == State::Riding) return;
  // The campaign's record decides, not the state machine: a hermit who is not recorded as roaming
  // is not called to the boat.
  if (CampaignSaveData::current()->GetHermitStatus(hermitType).position != HermitPosition::Roaming) return;
  const Ref<Boat> boat = Managers::Inst()->dominion->boat;
  // The signal may come more than once, but he is listed a single time.
  if (boat && !(std::ranges::find(boat->incomingHermits, Ref(this)) != boat->incomingHermits.end()))
    boat->incomingHermits.push_back(this);
}

// Peer

void Hermit::RecvHermitColour(Color emblem, Color skin) {
  _spriteFX->setRecolorA(emblem);
  _spriteFX->setRecolorB(skin);
  _spriteFX->FlashOverlay(Color::black, ArrivalFlash);
}

// The client's view of a theft: he shows as riding, stops walking, and ignores passed-through
// animations until OnDropped allows them again.
void Hermit::RecvHermitStolen() {
  ShowRiding(true);
  _mover->Stop();
  _fixedTransform->Fix();
  _positionSync->disableAnimPassthrough = true;
}

// Waits a frame before mounting, and looks the player up afresh because they may have left by
// then. The zero local position puts him straight at his parent's origin.
Task Hermit::DelayedMount(int playerId) {
  co_yield Task::NextFrame();
  const Ref<Player> player = Managers::Inst()->dominion->GetPlayer(playerId);
  if (!player) co_return;
  player->PickUpPassenger(this, true);
  setLocalPosition(Vector3(0.f));
  ShowRiding(true);
}

void Hermit::GetSerializationData() {
  // The id comes first, then the two colours; DeserializeFromData reads them in this order.
  ByteBuffer::Write(_playerPassengerTo ? _playerPassengerTo->playerId : -1, _spriteFX->recolorA(),
                    _spriteFX->recolorB());
}

void Hermit::DeserializeFromData() {
  int playerId = -1;
  Color first, second;
  ByteBuffer::ReadInto(playerId, first, second);
  // An unknown player is refused before the mount is started or a colour changed.
  if (playerId != -1 && !Managers::Inst()->dominion->GetPlayer(playerId)) throw BadMessage("no such monarch");
  if (playerId != -1) StartTask(DelayedMount(playerId));
  _spriteFX->setRecolorA(first);
  _spriteFX->setRecolorB(second);
}

void Hermit::SetAnimation(int animCode) {
  if (animCode == APSpeed) {
    float speed = 0.f;
    // The speed follows its code in the buffer, so it has to be read here; the other codes carry
    // no value.
    ByteBuffer::ReadInto(speed);
    _animator->SetFloat(APSpeed, speed);
  } else if (animCode == APRiding || animCode == APNotRiding) {
    _animator->SetBool(APRiding, animCode == APRiding);
  } else {
    // Clears a trigger still pending from an earlier message before setting it anew.
    _animator->ResetTrigger(animCode);
    _animator->SetTrigger(animCode);
  }
}

// Save

SavedRecord Hermit::RetrieveData() { return HermitData{static_cast<int>(currentState()), _hasBeenInsideDominion}; }

void Hermit::ApplyData(const SavedRecord& record) {
  const auto data = record.As<HermitData>();
  _hasBeenInsideDominion = data.beenToCastle;
  const int state = data.state;
  // Restores only the states listed here. Any other number, such as 4 or one from a damaged save,
  // leaves him idling in his area.
  const bool known = state == 0 || state == 1 || state == 2 || state == 3 || state == 5;
  _fsm.GoToState(known ? static_cast<State>(state) : State::IdlingInArea);
}

Ref<Hermit> HermitX::Get(std::span<const Ref<Hermit>> hermits, HermitType type) {
  // Searches from the back, where OnEnable adds newcomers: of two hermits of one type, the one
  // enabled last is found. Empty entries are skipped, and null means there is none.
  for (auto it = hermits.rbegin(); it != hermits.rend(); ++it)
    if (*it && (*it)->hermitType == type) return *it;
  return nullptr;
}
