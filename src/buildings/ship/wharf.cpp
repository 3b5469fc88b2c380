/*
 * Takes each plank of a ship from Available through Stacked to Built, then swaps the finished hull
 * for a boat. Pay moves a plank from _availableParts to _stackedParts and drops a loose piece for
 * it, DoWork counts steps until PlacePart builds the oldest, and a theft sends the plank back to
 * be bought again. A built plank is in neither list, so two empty lists before launch mean a whole
 * hull. _looseParts and _reverseLooseParts mirror each other and must change together, as they do
 * in SpawnLoosePiece and Unstack.
 */
#include "buildings/ship/wharf.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_part.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/stolen_boat_part.h"
#include "buildings/ship/workable_wharf.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/units/troll.h"
#include "flow/game.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "units/droppables/droppable.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "world/biome/biome_data.h"
#include "world/level/level_config.h"
#include "world/world.h"

REFLECT(Wharf, Payable) {
  FIELD(workPerPart);
  FIELD(boatPrefab);
  FIELD(boatPartPrefab);
  FIELD(stolenBoatPartPrefab);
  FIELD(skeletonBase);
  FIELD(boatLaunchSound);
  FIELD(partDropSound);
}

REFLECT(WharfData) {
  FIELD(numAvailableParts);
  FIELD(numStackedParts);
  FIELD(boatLaunched);
}

namespace {

// A delivered plank drops in above the wharf, a little to one side of where it belongs.
constexpr float kPieceDropHeight = 2.f;
constexpr float kPieceScatter = 0.2f;
constexpr float kPieceDepth = 0.1f;
constexpr int kPieceTilt = 45;
constexpr float kPieceFadeSeconds = 0.2f;
constexpr float kDropSoundDelay = 0.35f;
constexpr float kPlacingSeconds = 0.5f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void Wharf::OnCreate() {
  Payable::OnCreate();
  _workable = GetComponent<WorkableWharf>();
  _hintTrigger = GetComponent<GhostHintTrigger>();
  // The order found here fixes each plank's index in _allParts. Theft messages and stolen parts
  // name planks by that index, so both sides must find them in the same order.
  for (const Ref<BoatPart>& part : GetComponentsInChildren<BoatPart>(true)) {
    part->SetState(BoatPart::State::Available);
    _allParts.push_back(part);
    _availableParts.push_back(part);
  }
}

void Wharf::OnEnable() {
  Payable::OnEnable();
  if (Managers::InstExists()) Realm().wharf = this;
}

void Wharf::OnDisable() {
  Payable::OnDisable();
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return;
  Realm().RemoveWork(_workable);
  if (Realm().wharf == this) Realm().wharf = nullptr;
}

void Wharf::OnStart() {
  Payable::OnStart();
  if (const Ref<BoatSailPosition> sailPosition = Scenes::FindComponent<BoatSailPosition>()) {
    sailPosition->wharf = this;
    // The facing is settled before any free planks are stacked, because each loose piece takes
    // over this scale and uses it for its offset.
    setLocalScaleX(sailPosition->x() < x() ? -1.f : 1.f);
  }
  if (!_wasLoaded && !ignoreInit) StackFreeParts();
  DisableHintIfDone();
}

void Wharf::StackFreeParts() {
  const Ref<Game> game = Managers::Inst()->game;
  const Ref<LevelConfig> config = game ? game->currentLevelConfig : nullptr;
  const int freeParts = config ? config->freeBoatParts : 0;
  if (freeParts > numAvailableParts()) {
    Log::Error(this, "More free boat parts ({0}) than available boat parts ({1}).", freeParts, numAvailableParts());
  }
  // The count is capped, so 12 free planks on a wharf of 10 log an error and stack 10.
  for (int part = std::min(freeParts, numAvailableParts()); part > 0; --part) StackPart();
}

// Payment

bool Wharf::HasPurchase() const { return !_boatLaunched && (!_availableParts.empty() || _stackedParts.empty()); }

// While planks lie stacked and none is left to buy, payment is refused; with 0 available and 2
// stacked, the launch has to wait for the workers.
bool Wharf::CanPay(Ref<Player> player) { return Payable::CanPay(player) && HasPurchase(); }

void Wharf::Pay() {
  if (!_availableParts.empty()) {
    StackPart();
    DisableHintIfDone();
  } else if (_stackedParts.empty()) {
    LaunchBoat();
  }
  CountForPayer(Stat::P1_PaidForShipPieces, Stat::P2_PaidForShipPieces);
  setInteractingPlayer(nullptr);
}

void Wharf::DisableHintIfDone() {
  if (_hintTrigger && !HasPurchase()) _hintTrigger->setEnabled(false);
}

// Planks

void Wharf::StackPart() {
  _currentWork = 0;
  if (_availableParts.empty()) {
    Log::Error(this, "Boat - Trying to stack part from array position {0}.", -1);
    return;
  }
  // Taking from the back delivers the highest index first on a fresh wharf, and CatchupBoat
  // depends on that. A stolen plank is put back at the same end, so it is the next one sold.
  const Ref<BoatPart> part = _availableParts.back();
  _availableParts.pop_back();
  part->SetState(BoatPart::State::Stacked);
  SpawnLoosePiece(part);
  _stackedParts.push_back(part);
  Realm().AddWork(_workable);
  StartTask(PlayDropSound());
}

void Wharf::SpawnLoosePiece(Ref<BoatPart> part) {
  // The centroid is in the plank's own space, so a mirrored wharf must flip it: 1.5 with a scale
  // of -1 gives -1.5, plus or minus the scatter.
  const float offsetX = part->centroid().x * localScale().x + Random::Range(-kPieceScatter, kPieceScatter);
  const Vector3 place{x() + offsetX, y() + kPieceDropHeight, z() - kPieceDepth};
  const Ref<Droppable> piece = Pool::Spawn(boatPartPrefab, place, 0.f, Managers::Inst()->world->gameLayer);
  piece->setPosition(place);
  part->CopyProperties(piece, false);
  // Both directions are needed: a theft starts from the piece, building from the plank.
  _looseParts[piece] = part;
  _reverseLooseParts[part] = piece;
  piece->OnPickedUp.Subscribe(this, &Wharf::OnPieceTaken);
  piece->setLocalScale(localScale());
  piece->setLocalRotation(static_cast<float>(Random::Range(-kPieceTilt, kPieceTilt)));
  if (const Ref<SpriteRendererFX> fx = piece->GetComponentInChildren<SpriteRendererFX>(true)) {
    fx->FadeInFromTransparent(kPieceFadeSeconds);
  }
}

Task Wharf::PlayDropSound() {
  co_yield Task::Seconds(kDropSoundDelay);
  Sounds::PlayAt(partDropSound, *this);
}

Ref<Droppable> Wharf::Unstack(Ref<BoatPart> part) {
  const Ref<Droppable>* found = _reverseLooseParts.Find(part);
  if (!found) return nullptr;
  // Copied out before the erase, since the found pointer refers to the map's own entry.
  const Ref<Droppable> piece = *found;
  _reverseLooseParts.erase(part);
  _looseParts.erase(piece);
  if (piece) piece->OnPickedUp.Unsubscribe(this, &Wharf::OnPieceTaken);
  return piece;
}

bool Wharf::DoWork() {
  if (++_currentWork < workPerPart) return true;
  _currentWork = 0;
  PlacePart();
  return false;
}

void Wharf::PlacePart() {
  // The peer can be asked for a step after its stack has already been emptied, so an empty stack
  // is simply ignored.
  if (_stackedParts.empty()) return;
  const Ref<BoatPart> part = _stackedParts.front();
  _stackedParts.erase(_stackedParts.begin());
  const Ref<Droppable> piece = Unstack(part);
  part->SetState(BoatPart::State::Built);

  if (piece) {
    // The piece glides to the plank's centroid in world space, while the plank itself already
    // counts as built.
    const Vector3 target = part->TransformPoint(Vector3(part->centroid(), 0.f));
    piece->SetFake(true);
    Tween::Move(piece->object(), target, kPlacingSeconds);
    Tween::Rotate(piece->object(), 0.f, kPlacingSeconds).OnComplete([piece] {
      // The piece may have been destroyed or despawned during the half second of the glide, so it
      // is checked again before it goes back to the pool.
      if (piece && piece->activeInHierarchy()) Pool::Despawn(piece->object(), true);
    });
  }
  // The job is withdrawn as soon as nothing lies loose, even if more planks can still be bought;
  // the next StackPart adds it again. The call sent here lets a peer that lags behind build
  // whatever it still has stacked.
  if (!_stackedParts.empty()) return;
  Realm().RemoveWork(_workable);
  if (NetworkBigBoss::HasWorldAuth()) _boatReadyCall.Send();
}

void Wharf::RecvBoatReady() {
  while (!_stackedParts.empty()) PlacePart();
}

void Wharf::LaunchBoat() {
  _boatLaunched = true;
  const Ref<Boat> boat = Instantiate(BiomeData::GetAssetSwap(boatPrefab->object()),
                                     Placement{.parent = parent(), .position = skeletonBase->position()})
                             ->GetComponent<Boat>();
  // The boat takes the wharf's scale, so it faces the same way as the hull it replaces.
  boat->setLocalScale(localScale());
  Sounds::PlayAt(boatLaunchSound, *this);
  HideHull();
}

void Wharf::HideHull() {
  if (skeletonBase) skeletonBase->SetActive(false);
  for (const Ref<BoatPart>& part : _allParts) part->object()->SetActive(false);
}

void Wharf::Reset() {
  _stackedParts.clear();
  _availableParts.clear();
  _boatLaunched = false;
}

// Thieves

void Wharf::OnPieceTaken(Ref<Droppable> piece) {
  // Only the side with world authority decides a theft; the other side repeats the result in
  // RecvPieceStolen.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  const Ref<BoatPart>* found = _looseParts.Find(piece);
  if (!found) return;
  const Ref<BoatPart> part = *found;
  // Unstacking first ends the subscription, so this piece cannot report a second theft, and keeps
  // both maps free of a plank that is for sale again.
  Unstack(part);
  std::erase(_stackedParts, part);
  part->SetState(BoatPart::State::Available);
  _availableParts.push_back(part);

  const auto place = std::ranges::find(_allParts, part);
  const int index = place == _allParts.end() ? -1 : static_cast<int>(place - _allParts.begin());
  const Ref<Droppable> dummy =
      Pool::Spawn(stolenBoatPartPrefab, piece->position(), piece->rotation(), Managers::Inst()->world->gameLayer);
  dummy->setPosition(piece->position());
  SetupDummyPart(dummy, index);

  const Ref<SceneObject> thief = piece->thiefRef();
  const Ref<Troll> troll = thief ? thief->GetComponent<Troll>() : nullptr;
  if (!troll) {
    Log::Error(this, "Unknown thief class of boat part! : {0}, this is a critical bug!", thief ? thief->name() : "");
    return;
  }
  // The troll lets go of what it holds before it takes the dummy, and only then does the real
  // piece go back to the pool.
  troll->DropLoot();
  troll->PickupLoot(dummy);
  Pool::Despawn(piece->object(), true);

  if (index < 0) {
    Log::Error(this, "Unable to find part index for part: {0}, wharf may not work correctly for client!", part->name());
    return;
  }
  // The index is set directly, because SetupDummyPart has already given the dummy its looks. The
  // dummy needs it for saving and for catch-up.
  dummy->GetComponent<StolenBoatPart>()->PartIndex = index;
  _pieceStolenCall.Send(index, NetworkPostbox::GetNetID(dummy->object()));
}

void Wharf::RecvPieceStolen(int partIndex, int dummyNetId) {
  const Ref<BoatPart> part = CheckedElement(_allParts, partIndex);
  // The plank goes back on sale only if it was stacked here; otherwise it could end up in
  // _availableParts twice.
  if (std::erase(_stackedParts, part) > 0) {
    part->SetState(BoatPart::State::Available);
    _availableParts.push_back(part);
  }
  const Ref<Droppable> piece = Unstack(part);
  if (const Ref<Droppable> dummy = NetworkPostbox::GetComponentFromID<Droppable>(dummyNetId)) {
    SetupDummyPart(dummy, partIndex);
  } else {
    Log::Error(this, "Unable to set properties for dummy part with Id {0}", dummyNetId);
  }
  if (piece && piece->activeInHierarchy()) Pool::Despawn(piece->object(), false);
}

void Wharf::SetupDummyPart(Ref<Droppable> piece, int partIndex) {
  // Indices also come from saves and from the network, and OnPieceTaken passes -1 for an unknown
  // plank, so a bad one is logged and the piece keeps its own looks.
  if (partIndex < 0 || partIndex >= std::ssize(_allParts) || !_allParts[partIndex]) {
    Log::Error(this, "Invalid part {0} with index {1}", piece->name(), partIndex);
    return;
  }
  _allParts[partIndex]->CopyProperties(piece, true);
}

// Saves and the peer

void Wharf::CatchupBoat(std::optional<int> numAvailableParts, std::optional<int> numStackedParts) {
  const int total = static_cast<int>(_allParts.size());
  // Available planks are counted first and stacked ones get what room is left: of 10 planks, 8
  // available and 5 stacked become 8 and 2.
  const int available = std::clamp(numAvailableParts.value_or(savedAvailableParts), 0, total);
  const int stacked = std::clamp(numStackedParts.value_or(savedStackedParts), 0, total - available);
  // Expects a wharf with every plank still available. Going down from the top keeps the plank at
  // index last in _availableParts, so StackPart takes that very one. With 10 planks, 4 available
  // and 2 stacked, 9 to 6 are built, 5 and 4 are stacked, and 3 to 0 stay for sale.
  for (int index = total - 1; index >= 0; --index) {
    const Ref<BoatPart>& part = _allParts[index];
    if (index >= available + stacked) {
      part->SetState(BoatPart::State::Built);
      std::erase(_availableParts, part);
    } else if (index >= available) {
      StackPart();
    }
  }
}

SavedRecord Wharf::RetrieveData() { return WharfData{numAvailableParts(), numStackedParts(), _boatLaunched}; }

void Wharf::ApplyData(const SavedRecord& record) {
  const auto data = record.As<WharfData>();
  _wasLoaded = true;
  _boatLaunched = data.boatLaunched;
  // The counts are only kept here; CatchupBoat uses them when it is called without arguments.
  savedAvailableParts = data.numAvailableParts;
  savedStackedParts = data.numStackedParts;
  if (!_boatLaunched) {
    Realm().wharf = this;
    return;
  }
  HideHull();
  object()->SetActive(false);
}

void Wharf::GetSerializationData() {
  Payable::GetSerializationData();
  // Stacked comes before available, unlike in WharfData, and DeserializeFromData must read them in
  // this order.
  ByteBuffer::Write(_boatLaunched, static_cast<int16_t>(numStackedParts()), static_cast<int16_t>(numAvailableParts()));
}

void Wharf::DeserializeFromData() {
  Payable::DeserializeFromData();
  const bool launched = ByteBuffer::ReadBool();
  const int stacked = ByteBuffer::ReadShort();
  const int available = ByteBuffer::ReadShort();
  // Checked before the counts touch the planks: for 10 planks, 7 stacked and 4 available are
  // refused, where CatchupBoat would quietly clamp them.
  if (stacked < 0 || available < 0 || stacked + available > std::ssize(_allParts)) {
    throw BadMessage(Format("{0} stacked and {1} available of {2} planks", stacked, available, _allParts.size()));
  }
  if (launched) {
    _boatLaunched = true;
    HideHull();
  }
  Log::Info(this, "Recv boat construction catchup: {0}launched, {1} available, {2} stacked.", launched, available,
            stacked);
  // Keeps a later OnStart from stacking the island's free planks on top of the received counts.
  ignoreInit = true;
  if (!launched) CatchupBoat(available, stacked);
}
