/*
 * Carries a tree from marking to felling and keeps the work list, the tree statistics, the save
 * and the peer informed. MarkForChopping shows the mark and offers the job, OnJobFinish wears
 * strength down, and the last step collapses the tree, drops its coins and withdraws the job.
 * StopLeaves and FadeOutTree are reflected by name as events of the fall and clear up after it.
 * The flags _marked and _chopped decide whether there is work and are what gets synced.
 */
#include "citizens/workable_tree.h"

#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/base_sprite_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/droppables/coin.h"
#include "world/randomize/randomize_sprite.h"
#include "world/world.h"

REFLECT(WorkableTree, Workable) {
  FIELD(strength);
  FIELD(coinYield);
  FIELD(coinDropForce);
  FIELD(trunk);
  FIELD(chopMarks);
  FIELD(moss);
  FIELD(leavesSpawner);
  FIELD(chopSound);
  FIELD(_marked);
  METHOD(StopLeaves);
  METHOD(FadeOutTree);
}

REFLECT(WorkableTreeData) {
  FIELD(marked);
  FIELD(trunkRandIndex);
}

namespace {

constexpr int kLeft = Animator::StringToHash("Left");
constexpr int kRight = Animator::StringToHash("Right");

constexpr float kChoppingDistance = 0.35f;
constexpr float kMossFadeSeconds = 0.1f;
constexpr float kFadeSeconds = 1.f;
constexpr int kLastLeaves = 150;
constexpr Vector2 kCoinOffset{0.f, 1.f};

// The demonstration run starts with a forest that nobody has touched.
bool AreMarksIgnored() { return Managers::InstExists() && Managers::Inst()->director->doExpoRun; }

}  // namespace

void WorkableTree::OnCreate() {
  _animator = GetComponent<Animator>();
  // The animator stays off until CollapseTree needs it for the fall.
  _animator->setEnabled(false);
  trunkRandRef = trunk->GetComponent<RandomizeSprite>();
  HideMarks();
  if (AreMarksIgnored()) _marked = false;
  if (_marked) AddVisualMark();
}

void WorkableTree::OnEnable() {
  if (!Managers::InstExists()) return;
  Managers::Inst()->stats->Increment(Stat::Trees);
  // The flag starts out true, so a tree that was never counted in is not counted out either.
  hasDecrementedStats = false;
}

void WorkableTree::OnDisable() {
  if (!Bearings::HasRealm()) return;
  Bearings::Realm().RemoveWork(this);
  CountOut();
}

void WorkableTree::CountOut() {
  // Both the collapse and the later OnDisable come through here; the exchange lets only the first
  // of them lower the count.
  if (!std::exchange(hasDecrementedStats, true)) Managers::Inst()->stats->Decrement(Stat::Trees);
}

void WorkableTree::MarkForChopping(bool allowAutoChop) {
  _marked = true;
  AddVisualMark();
  if (moss && moss->activeInHierarchy()) moss->FadeOut(kMossFadeSeconds);
  if (!s_autoChopTrees || !allowAutoChop) return Bearings::Realm().AddWork(this);
  // OnJobFinish lowers this to -1 and fells the tree at once, without the job ever being listed.
  // The missing worker does no harm, as that method ignores its argument.
  strength = 0;
  OnJobFinish(nullptr);
}

void WorkableTree::AddVisualMark() {
  if (chopMarks.empty()) return;
  // The trunk may have more pictures than there are marks: with three marks, pick 5 uses index 2.
  // An empty list has returned already, since its upper bound would be -1.
  chopMarks[Mathf::Clamp(trunkRandRef->randomPick, 0, static_cast<int>(chopMarks.size()) - 1)]->object()->SetActive(
      true);
}

void WorkableTree::HideMarks() {
  for (const Ref<SpriteRenderer>& mark : chopMarks) mark->object()->SetActive(false);
}

int WorkableTree::GetJobPriority() const { return Managers::Inst()->jobPriorities->treePrio; }

float WorkableTree::GetJobOffset(Ref<Worker> worker) const {
  return kChoppingDistance * Mathf::Sign(worker->workPositionOffset);
}

bool WorkableTree::OnJobFinish(Ref<Worker>) {
  // A strength of 3 falls on the third call. Once _chopped is set, a late finish can neither fell
  // the tree again nor drop more coins.
  if (--strength > 0 || _chopped) return true;
  CollapseTree(Random::Value() < 0.5f);
  DropCoins();
  Bearings::Realm().RemoveWork(this);
  return true;
}

// Also run for the peer's call and for synced data, which is why the coins are dropped in
// OnJobFinish and not here.
void WorkableTree::CollapseTree(bool fellRight) {
  CountOut();
  _chopped = true;
  _fellRight = fellRight;
  Sounds::PlayAt(chopSound, *this);
  if (leavesSpawner && !Managers::Inst()->world->IsWinter()) ShakeOutLeaves();
  _animator->setEnabled(true);
  _animator->SetTrigger(fellRight ? kRight : kLeft);
  _collapse.Send(fellRight);
}

void WorkableTree::ShakeOutLeaves() {
  _leaves = leavesSpawner->Spawn()->GetComponent<ParticleSystem>();
  _leaves->object()->SetParent(leavesSpawner->parent());
  // Switched on explicitly, because StopLeaves turns it off on a system that goes back to the
  // pool.
  _leaves->emitting = true;
  _leaves->Play();
}

void WorkableTree::DropCoins() {
  // The upper bound is exclusive, hence the 1: a yield of 2 to 4 draws from 2, 3 and 4.
  for (int coins = Random::Range(coinYield.min, coinYield.max + 1); coins > 0; --coins) {
    const Ref<Coin> coin = Pool::Spawn(Managers::Inst()->holder->coinPrefab, position() + Vector3(kCoinOffset, 0.f));
    const Vector2 force(Random::Range(-coinDropForce.x, coinDropForce.x), coinDropForce.y);
    coin->Drop(object(), force, kCoinOffset, PickUpPolicy::Nobody);
  }
}

// The leaves are pooled, so they must not go down with the tree.
void WorkableTree::StopLeaves() {
  // There are no leaves in winter or without a spawner. Otherwise a last burst is let go, and
  // clearing _leaves keeps FadeOutTree from moving them again.
  if (!_leaves) return;
  _leaves->Emit(kLastLeaves);
  _leaves->emitting = false;
  std::exchange(_leaves, nullptr)->object()->SetParent(Managers::Inst()->world->gameLayer);
}

void WorkableTree::FadeOutTree() {
  for (const Ref<BaseSpriteFX>& sprite : GetComponentsInChildren<BaseSpriteFX>()) sprite->FadeOut(kFadeSeconds);
  HideMarks();
  // Catches leaves that StopLeaves has not released yet; as children they would be destroyed with
  // the tree.
  if (_leaves) std::exchange(_leaves, nullptr)->object()->SetParent(Managers::Inst()->world->gameLayer);
  Destroy(object(), kFadeSeconds);
}

// Saves and the peer

bool WorkableTree::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

SavedRecord WorkableTree::RetrieveData() { return WorkableTreeData{_marked, trunkRandRef->randomPick}; }

void WorkableTree::ApplyData(const SavedRecord& record) {
  const auto data = record.As<WorkableTreeData>();
  // The trunk's picture must be restored before marking, because AddVisualMark chooses the mark by
  // it.
  trunkRandRef->ForceOverride(data.trunkRandIndex);
  if (data.marked && !AreMarksIgnored()) MarkForChopping(false);
}

void WorkableTree::GetSerializationData() {
  ByteBuffer::Write(_marked, _chopped);
  // The direction is sent only for a felled tree, and DeserializeFromData must read it under the
  // same condition or the rest of the buffer shifts.
  if (_chopped) ByteBuffer::Write(_fellRight);
}

void WorkableTree::DeserializeFromData() {
  ByteBuffer::ReadInto(_marked, _chopped);
  if (_chopped) _fellRight = ByteBuffer::ReadBool();
  if (_marked) AddVisualMark();
  if (_chopped) CollapseTree(_fellRight);
}
