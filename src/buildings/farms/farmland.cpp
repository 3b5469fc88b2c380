/*
 * Grows, withers and harvests a single field, and chains fields into the row that runs outward
 * from a farmhouse. Strokes of work add points and push back a decay timer, which OnUpdate checks
 * and which takes the points away again. BecomeChild ties a field to its house and, a frame later,
 * finds or spawns the next field, which joins in the same way; Unlink undoes this for a field and
 * those beyond it. Changes of frame, visibility and blessing are sent to the peer as they happen,
 * and can also be written out together as one state.
 */
#include "buildings/farms/farmland.h"

#include "buildings/farms/farmhouse.h"
#include "citizens/habits/bearings.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/droppables/coin.h"
#include "world/level/clear_space_on_start.h"
#include "world/nature/gaps.h"
#include "world/world.h"

REFLECT(Farmland, Component) {
  FIELD(farmPoints);
  FIELD(coinYield);
  FIELD(coinDropForce);
  FIELD(decayInterval);
  FIELD(spacing);
  FIELD(stages);
  FIELD(frames);
  FIELD(backgroundFrames);
  FIELD(decayedFrame);
  FIELD(decayedBackgroundFrame);
  FIELD(frozenFrame);
  FIELD(frozenBackgroundFrame);
  FIELD(backgroundRenderer);
  FIELD(isEmpowered);
  FIELD(_empowerFarmPoints);
  FIELD(_empowerExtraCoins);
}

REFLECT(FarmlandData) {
  FIELD(nextDecay);
  FIELD(currentFarmPoints);
  FIELD(isEmpowered);
  FIELD(child);
}

namespace {

constexpr int APActivateBuff = Animator::StringToHash("activateBuff");
constexpr FloatRange kDecayStep{6.f, 12.f};
// Seconds before a released field's next decay step, in place of whatever was left on its timer.
constexpr FloatRange kReleasedDecay{3.f, 7.f};
constexpr float kCoinInterval = 0.1f;
constexpr float kCoinHeight = 0.875f;
constexpr float kFarmableTestHeight = 2.f;
constexpr int kMostBlockers = 8;

bool IsWinter() { return Managers::Inst()->world->IsWinter(); }

}  // namespace

// ---- Finding and making fields

Ref<Farmland> Farmland::CreateOrFindExisting(Vector2 position) {
  const Ref<Farmland> prefab = Managers::Inst()->holder->farmlandPrefab;
  const Ref<GAPS> region = Require::Component<GAPS>(prefab);
  // The width comes from the prefab, so the ground can be tested before anything is spawned. A
  // region 3 wide at x 10 tests from 8.5 to 11.5.
  const float halfWidth = region->GetRegion().width * 0.5f;
  std::array<Ref<Collider>, kMostBlockers> found;
  const int count = Physics::OverlapArea({position.x - halfWidth, 0.f}, {position.x + halfWidth, kFarmableTestHeight},
                                         LayerMask::Of(Layers::NotFarmable), found);
  // Whatever else lies there keeps the ground from being farmed.
  if (count > 0) return found[0] ? found[0]->GetComponentInParent<Farmland>() : nullptr;
  return Pool::SpawnOrInstantiate(prefab, Vector3(position.x, position.y, 0.f), 0.f,
                                  Managers::Inst()->world->gameLayer);
}

// ---- Its life

void Farmland::OnCreate() {
  _renderer = Require::Component<SpriteRenderer>(this);
  // Last, since it may enable the component at once.
  FollowAuthority();
}

void Farmland::OnEnable() {
  currentFarmPoints = 0;
  // One that withered while blessed would bring the blessing into its next life from the pool.
  isEmpowered = false;
  _isFarmed = false;
  _nextDecay = Time::time() + decayInterval;
  // Set to a value other than 0 so that SetFrame(0) does not return early as unchanged, and the
  // first frame is really drawn and sent.
  _lastSetFrame = DecayedLooks;
  SetFrame(0);
  // The field stays hidden until its first stroke of work, or until a save with points in it is
  // applied.
  SetRendererState(false);
}

// Unlink already takes the field out of the realm through Release, so the direct removal is only
// for a field without a house. Without a realm there is nothing left to leave.
void Farmland::OnDisable() {
  if (!Bearings::HasRealm()) return;
  if (farmhouse) return Unlink();
  Bearings::Realm().RemoveFarmland(this);
}

void Farmland::OnUpdate() {
  if (Time::time() > _nextDecay) Decay();
}

// Withering takes two steps for a field more than half grown. With farmPoints at 10, a field with
// 7 points first shows its withered look and keeps 1 point, then drops to bare ground and 0. One
// with 5 points or fewer goes bare at once. Only a field that is both bare and without a house is
// despawned.
void Farmland::Decay() {
  if (!farmable && currentFarmPoints == 0) return Pool::DespawnOrDestroy(object());
  if (currentFarmPoints > farmPoints / 2) {
    SetDecayedFrame(IsWinter());
    currentFarmPoints = 1;
  } else {
    SetFrame(0);
    currentFarmPoints = 0;
  }
  _nextDecay = Time::time() + kDecayStep.Random();
}

// ---- Work and harvest

void Farmland::ReceiveFarming() {
  // The first stroke since the field was enabled reveals it and clears the space around it; until
  // then an extended row changes nothing to be seen.
  if (!_isFarmed) {
    SetRendererState(true);
    _isFarmed = true;
    if (const Ref<ClearSpaceOnStart> clearer = GetComponent<ClearSpaceOnStart>()) clearer->ClearNow();
  }
  _nextDecay = Time::time() + decayInterval;
  if (++currentFarmPoints >= farmPoints) {
    StartTask(DropCoins(), "DropCoins");
    // The points start again from zero while the coins are still dropping, so work can go on
    // during the harvest.
    currentFarmPoints = 0;
  }
  // Nothing grows in winter, and a house with too many fields gives up the last of a row.
  if (IsWinter() || (farmhouse && farmhouse->HasTooManyFarmlands() && !child)) Unlink();
  ShowGrowth();
}

// Points are scaled to the curve's time axis, and the curve's value, rounded, is the frame. If the
// last key is at time 1 and farmPoints is 10, 5 points are read at 0.5. farmPoints must not be
// zero, since it divides here.
void Farmland::ShowGrowth() {
  const float lastKey = stages.keys.empty() ? 0.f : stages.keys.back().time;
  const float growth = lastKey * static_cast<float>(currentFarmPoints) / static_cast<float>(farmPoints);
  SetFrame(Mathf::RoundToInt(stages.Evaluate(growth)));
}

Task Farmland::DropCoins() {
  int coins = coinYield;
  if (isEmpowered) {
    coins += _empowerExtraCoins;
    // The blessing is spent before the first coin falls. Coins come a tenth of a second apart, so
    // one granted while they drop counts for the next harvest.
    SetEmpowered(false);
  }
  const Ref<Coin> prefab = Managers::Inst()->holder->coinPrefab;
  for (; coins > 0; --coins) {
    const float sideways = Random::Range(-coinDropForce.x, coinDropForce.x);
    const float offsetX = (Random::Value() - 0.5f) * 2.f;
    const Vector2 offset(offsetX, kCoinHeight);
    if (const Ref<Coin> coin = Pool::Spawn(prefab, position() + Vector3(offset, 0.f)))
      coin->Drop(backgroundRenderer ? backgroundRenderer->object() : object(), {sideways, coinDropForce.y}, offset,
                 PickUpPolicy::Nobody);
    co_yield Task::Seconds(kCoinInterval);
  }
}

void Farmland::EmpowerFarmland(bool grantFarming) {
  // A bare field cannot be blessed, and a second blessing does not add to the first.
  if (isEmpowered || currentFarmPoints == 0) return;
  isEmpowered = true;
  // A blessing never ripens the field by itself.
  if (grantFarming && _empowerFarmPoints > 0) {
    // With farmPoints at 10 and 7 points grown, the loop gives two strokes and stops at 9, even
    // though five are allowed. The harvest is left to a farmer.
    for (int applied = 0; applied < _empowerFarmPoints && currentFarmPoints + 1 < farmPoints; ++applied)
      ReceiveFarming();
  }
  SetEmpowered(true);
}

// ---- The row

void Farmland::BecomeChild(Ref<Farmhouse> house, Ref<Farmland> parentField, Side direction) {
  farmable = true;
  Bearings::Realm().AddFarmland(this);
  farmhouse = house;
  _parentField = parentField;
  _direction = direction;
  // The distance is cut to whole units before doubling, so a field 6.5 from its house gets -12.
  _priority = -2 * static_cast<int>(std::abs(x() - house->x()));
  house->AddFarmland(this);

  if (child && house->CanSpawnNewFarmland()) {
    // Two fields that name each other as child would call BecomeChild back and forth for as long
    // as the house had room. A child held by another house is let go rather than taken over.
    if (child->child == Ref<Farmland>(this) || (child->farmhouse && child->farmhouse != house)) {
      child = nullptr;
    } else {
      child->BecomeChild(house, this, direction);
    }
  }
  // A field may be joined several times within a frame; the handle keeps that to one extension.
  if (!_pendingExtension) _pendingExtension = StartTask(ExtendRowNextFrame(), "ExtendRow");
}

Task Farmland::ExtendRowNextFrame() {
  co_yield Task::NextFrame();
  // Cleared before connecting, so that a later join can schedule an extension again.
  _pendingExtension = nullptr;
  ConnectFarmland();
}

void Farmland::ConnectFarmland() {
  // Checked afresh because the field may have lost its house, or the house its room, during the
  // frame's wait.
  if (IsWinter() || !farmable || !farmhouse || !farmhouse->CanSpawnNewFarmland()) return;
  if (child) return child->BecomeChild(farmhouse, this, _direction);
  const Vector2 next(x() + spacing * Sign(_direction), y());
  const Ref<Farmland> found = CreateOrFindExisting(next);
  // A row ends where the ground is blocked or where another house's field lies. A field without a
  // house is adopted.
  if (!found || (found->farmhouse && found->farmhouse != farmhouse)) return;
  child = found;
  found->BecomeChild(farmhouse, this, _direction);
}

void Farmland::Unlink() {
  // Releasing cuts the links, so the row is gathered first.
  std::vector<Ref<Farmland>> row;
  // The count check ends the walk if the links ever form a ring.
  for (Ref<Farmland> field = this; field && std::ranges::count(row, field) == 0; field = field->child)
    row.push_back(field);
  for (const Ref<Farmland>& field : row) field->Release();
}

void Farmland::Release() {
  farmable = false;
  _nextDecay = Time::time() + kReleasedDecay.Random();
  if (Bearings::HasRealm()) Bearings::Realm().RemoveFarmland(this);
  // The parent may have taken another child since, and that link must stay.
  if (_parentField && _parentField->child == Ref<Farmland>(this)) _parentField->child = nullptr;
  _parentField = nullptr;
  // The farmhouse link is cleared before the house is told, so anything the house does in response
  // sees a field that has already left.
  if (const Ref<Farmhouse> house = std::exchange(farmhouse, nullptr)) house->RemoveFarmland(this);
}

// ---- Looks

void Farmland::SetFrame(int frame) {
  if (frame == _lastSetFrame || frames.empty()) return;
  const int shown = Mathf::Clamp(frame, 0, static_cast<int>(frames.size()) - 1);
  _renderer->sprite = frames[shown];
  // If there are fewer background frames than frames, the last background stays.
  if (backgroundRenderer && shown < std::ssize(backgroundFrames)) backgroundRenderer->sprite = backgroundFrames[shown];
  _lastSetFrame = shown;
  _farmStateCall.Send(static_cast<int16_t>(shown));
}

// The withered looks are not in the frame list, so a negative code is stored and sent in place of
// an index; RecvFarmlandState tells them apart by the sign. Withering also ends a blessing.
void Farmland::SetDecayedFrame(bool frozen) {
  _renderer->sprite = frozen ? frozenFrame : decayedFrame;
  if (backgroundRenderer) backgroundRenderer->sprite = frozen ? frozenBackgroundFrame : decayedBackgroundFrame;
  _lastSetFrame = frozen ? FrozenLooks : DecayedLooks;
  _farmStateCall.Send(static_cast<int16_t>(_lastSetFrame));
  SetEmpowered(false);
}

void Farmland::SetRendererState(bool shown) {
  for (const Ref<SpriteRenderer>& renderer : GetComponentsInChildren<SpriteRenderer>(true)) renderer->setEnabled(shown);
  _rendererState = shown;
  _rendererStateCall.Send(shown);
}

void Farmland::SetEmpowered(bool empowered) {
  isEmpowered = empowered;
  ShowEmpowered(empowered);
  _empoweredCall.Send(empowered);
}

// Changes only the animation. It is what the peer runs, while the isEmpowered flag is set by
// SetEmpowered.
void Farmland::ShowEmpowered(bool empowered) {
  if (const Ref<Animator> animator = GetComponent<Animator>()) animator->SetBool(APActivateBuff, empowered);
}

bool Farmland::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register network component 'Farmland'!");
}

void Farmland::RecvFarmlandState(int frame) {
  if (frame < 0) return SetDecayedFrame(frame == FrozenLooks);
  SetFrame(frame);
}

// ---- Saves and the peer

SavedRecord Farmland::RetrieveData() {
  // The timer is saved as time remaining, since the clock will read differently on loading. A
  // decay due at 130 when it is 100 is stored as 30, and loaded at 5 it falls due at 35.
  return FarmlandData{_nextDecay - Time::time(), currentFarmPoints, isEmpowered, PersistentLink(child)};
}

void Farmland::ApplyData(const SavedRecord& record) {
  const auto data = record.As<FarmlandData>();
  _nextDecay = Time::time() + data.nextDecay;
  // The points must be restored before EmpowerFarmland below, which refuses a field with none.
  currentFarmPoints = data.currentFarmPoints;
  child = data.child.GetComponent<Farmland>();
  if (child) child->_parentField = this;
  ShowGrowth();
  if (currentFarmPoints > 0) SetRendererState(true);
  // Passing false restores the blessing without granting its strokes a second time.
  if (data.isEmpowered) EmpowerFarmland(false);
}

void Farmland::GetSerializationData() {
  ByteBuffer::Write(static_cast<int16_t>(_lastSetFrame), _rendererState, isEmpowered);
}

void Farmland::DeserializeFromData() {
  // The reads must keep the order and widths written by GetSerializationData: a short, then two
  // bools.
  const int frame = ByteBuffer::ReadShort();
  const bool shown = ByteBuffer::ReadBool();
  const bool empowered = ByteBuffer::ReadBool();
  RecvFarmlandState(frame);
  SetRendererState(shown);
  ShowEmpowered(empowered);
}
