/*
 * Grows, spreads and withers grass as a chain of patches, each linked to its left and right
 * neighbour. With world authority, every patch runs a timed task that calls Grow, or Decay in
 * winter. Both go through StepHeight, which limits a patch by its neighbours, and setStage, which
 * picks the sprite and sends the stage. Stages that arrive from the network or a serialized state
 * enter through ForceStage instead. The links must stay mutual, so CreateGrassPatch sets both ends
 * and OnDisable clears both.
 */
#include "world/nature/grass.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "realm/holder.h"
#include "world/biome/biome_data.h"
#include "world/nature/foliage.h"
#include "world/nature/gaps.h"
#include "world/world.h"

REFLECT(Grass, Component) {
  FIELD(thicketPrefab);
  FIELD(spacing);
  FIELD(updateInterval);
}

namespace {

constexpr int Variations = 8;
constexpr float ThicketY = 0.88f;

LayerMask Blockers() {
  static const LayerMask mask = LayerMask::Of("NotGrassable");
  return mask;
}

}  // namespace

void Grass::OnCreate() {
  _selfGAPS = GetComponent<GAPS>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _variation = Random::Range(0, Variations);
}

void Grass::OnEnable() {
  // A stage forced before activation is kept; otherwise the patch starts from the lowest.
  if (!std::exchange(_forceSetuped, false)) setStage(MinStage);
  World::Current()->AddGrass(this);
  if (NetworkBigBoss::HasWorldAuth()) StartTask(GrassUpdate());
}

void Grass::OnDisable() {
  const Ref<World> world = World::Current();
  if (!world || !world->activeInHierarchy()) return;
  world->RemoveGrass(this);
  if (leftPatch) leftPatch->rightPatch = nullptr;
  if (rightPatch) rightPatch->leftPatch = nullptr;
  for (const Ref<Grass>& neighbour : {std::exchange(leftPatch, nullptr), std::exchange(rightPatch, nullptr)}) {
    // Even a delta of 0 lowers the neighbour, since the side it has just lost caps it at 0.
    if (neighbour) neighbour->UpdateHeight(0, false);
  }
  RemoveThicket();
  _forceSetuped = false;
}

Task Grass::GrassUpdate() {
  co_yield Task::Seconds(Random::Value() * updateInterval);  // so that the patches do not step together
  while (NetworkBigBoss::HasWorldAuth()) {
    World::Current()->IsWinter() ? Decay() : Grow();
    co_yield Task::Seconds(updateInterval);
  }
}

void Grass::Grow() {
  // Spreading goes first: a missing neighbour caps this patch at 0, while a new one at stage 0
  // lets it reach 1 in the same step.
  Expand(false);
  UpdateHeight(1, false);
  _stage == MaxStage&& World::Current() -> CanSpawnThicket(this) ? SpawnThicket() : RemoveThicket();
}

void Grass::Decay() {
  UpdateHeight(-1, false);
  // A patch with no neighbours is not an end, so the last one of a chain outlives the winter and
  // can spread again.
  const bool isChainEnd = bool(leftPatch) != bool(rightPatch);
  if (_stage == MinStage && isChainEnd) Pool::Despawn(object(), true);
}

void Grass::setStage(int stage) {
  if (stage < MaxStage) RemoveThicket();
  _stage = Mathf::Clamp(stage, MinStage, MaxStage);
  if (Managers::InstExists()) {
    // Sprites are ordered by stage, with eight variations to each: variation 3 at stage 2 is index
    // 19.
    _spriteRenderer->sprite =
        BiomeData::GetAssetSwap(Managers::Inst()->holder->grassSprites.at(_variation + Variations * _stage));
  }
  _grassStage.Send(int16_t(_stage));
}

// A missing neighbour counts as -1, which makes the cap 0. With neighbours at 3 and 1 the cap is
// min(4, 2, 7) = 2, so a patch at 5 falls to 2 even on a delta of 1.
bool Grass::StepHeight(int delta) {
  const auto stageOf = [](const Ref<Grass>& neighbour) { return neighbour ? neighbour->_stage : -1; };
  const int cap = std::min({stageOf(leftPatch) + 1, stageOf(rightPatch) + 1, MaxStage});
  const int wanted = Mathf::Clamp(_stage + delta, MinStage, cap);
  if (wanted == _stage) return false;
  setStage(wanted);
  return true;
}

void Grass::UpdateHeight(int delta, bool recursive) {
  if (!StepHeight(delta) || !recursive) return;
  // A chain can be hundreds of patches long, too deep for recursion.
  std::vector<Ref<Grass>> waiting{rightPatch, leftPatch};
  // Each patch that changes queues both its neighbours, possibly again, so one call can move a
  // patch by several stages. The walk ends when no queued patch can change.
  while (!waiting.empty()) {
    const Ref<Grass> patch = waiting.back();
    waiting.pop_back();
    if (patch && patch->StepHeight(delta)) waiting.insert(waiting.end(), {patch->rightPatch, patch->leftPatch});
  }
}

void Grass::Expand(bool recursive) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  SpreadToward(true, recursive);
  SpreadToward(false, recursive);
}

void Grass::SpreadToward(bool left, bool recursive) {
  const auto neighbour = left ? &Grass::leftPatch : &Grass::rightPatch;
  // Stops where a neighbour already exists or where CreateGrassPatch could not provide one.
  for (Ref<Grass> patch = this; patch && !(*patch.*neighbour); patch = recursive ? *patch.*neighbour : nullptr) {
    patch->CreateGrassPatch(left);
  }
}

void Grass::ExpandToEdge() {
  // The chain has to be complete before it grows, as each missing neighbour would hold its patch
  // at 0.
  Expand(true);
  UpdateHeight(1, true);
}

void Grass::CreateGrassPatch(bool onTheLeft) {
  Ref<Grass>& neighbour = onTheLeft ? leftPatch : rightPatch;
  if (neighbour) return;
  const Vector3 place = localPosition() + Vector3(onTheLeft ? -spacing : spacing, 0.f, 0.f);
  // Tests only the middle half of the new patch's width, clear of its borders: from x 10 with a
  // spacing of 0.5, going right covers 10.625 to 10.875.
  const Vector2 low(place.x + spacing / 4.f, place.y), high(place.x + spacing * 3.f / 4.f, place.y + 1.f);
  const Sided<float>& bounds = World::Current()->worldBounds;
  if (low.x <= bounds.left || high.x >= bounds.right) return;

  const Ref<Collider> blocker = Physics::OverlapArea(low, high, Blockers());
  if (!blocker) {
    neighbour = Pool::Spawn(Managers::Inst()->holder->grassPrefab, place, 0.f, parent());
  } else if (blocker->parent() && blocker->parent() != object()) {
    // A GAPS trigger sits on a child, so its parent is the object that owns the region. If that is
    // another patch, the two chains are joined; a blocker without grass leaves the neighbour null.
    neighbour = blocker->parent()->GetComponent<Grass>();
  }
  if (neighbour) (onTheLeft ? neighbour->rightPatch : neighbour->leftPatch) = this;
}

void Grass::SpawnThicket() {
  if (_thicket || !NetworkBigBoss::HasWorldAuth()) return;
  World& world = *World::Current();
  _thicket =
      Pool::SpawnGO(thicketPrefab->object(), {x(), ThicketY, thicketPrefab->localPosition().z}, 0.f, world.gameLayer);
  world.AddThicket(this);
}

void Grass::RemoveThicket() {
  // During a teardown of the parent the thicket is left alone and its reference kept.
  if (!_thicket || !NetworkBigBoss::HasWorldAuth() || !parent()->activeInHierarchy()) return;
  Pool::DespawnOrDestroy(std::exchange(_thicket, nullptr));
  if (const Ref<World> world = World::Current()) world->RemoveThicket(this);
}

void Grass::ForceStage(int stage) {
  setStage(stage);
  // Lets OnEnable keep this stage if the object is activated only afterwards.
  _forceSetuped = true;
  ClearBlockingFoliage();
}

void Grass::ClearBlockingFoliage() {
  if (!_selfGAPS) return;
  const Rect area = _selfGAPS->GetRegion();
  std::array<Ref<Collider>, 20> overlapBuffer;
  const int count = Physics::OverlapArea(area.min(), area.max(), Blockers(), overlapBuffer);
  for (const Ref<Collider>& collider : std::span(overlapBuffer).first(count)) {
    const Ref<Foliage> foliage = collider->GetComponentInParent<Foliage>();
    // Foliage that is itself a grass patch is spared, or patches could destroy one another or
    // themselves.
    if (foliage && !foliage->GetComponent<Grass>()) Destroy(foliage->object());
  }
}

bool Grass::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component 'Grass'");
}

void Grass::RecvGrassState(int16_t stage) { ForceStage(uint8_t(stage)); }

void Grass::GetSerializationData() { ByteBuffer::Write(uint8_t(_stage)); }

void Grass::DeserializeFromData() { ForceStage(ByteBuffer::ReadByte()); }
