#pragma once

#include "citizens/jobs/workable.h"
#include "common/units/ranges.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Animator;
class BaseSpriteFX;
class ParticleSystem;
class PoolSpawner;
class RandomizeSprite;
class SpriteRenderer;

struct WorkableTreeData {
  bool marked = false;
  int trunkRandIndex = 0;
};

/// A tree that a worker fells once the monarch has had it marked. It leaves a few coins.
class WorkableTree : public Workable, public Persistent::IBehaviour, public IRPCable {
  REFLECTED

 public:
  /// A debug switch: marked trees fall at once.
  static inline bool s_autoChopTrees = false;

  void MarkForChopping(bool allowAutoChop = true);
  bool IsMarked() const { return _marked; }
  void AddVisualMark();

  bool JobAvailable() const override { return _marked && !_chopped; }
  int GetJobPriority() const override;
  float GetJobOffset(Ref<Worker> worker) const override;
  WorkAnimation GetWorkAnimation() const override { return WorkAnimation::Cut; }
  bool OnJobFinish(Ref<Worker> worker) override;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  int strength = 3;  ///< Work steps until it falls.
  IntRange coinYield;
  Vector2 coinDropForce;  ///< The most to either side, and upwards.
  Ref<SpriteRenderer> trunk;
  std::vector<Ref<SpriteRenderer>> chopMarks;  ///< By the trunk's picture; the last one serves the rest.
  Ref<BaseSpriteFX> moss;
  Ref<PoolSpawner> leavesSpawner;
  Ref<AudioEmitter> chopSound;

 private:
  void CollapseTree(bool fellRight);
  void ShakeOutLeaves();
  void DropCoins();
  void HideMarks();
  void CountOut();

  // Events of the fall
  void StopLeaves();
  void FadeOutTree();

  Ref<Animator> _animator;
  Ref<RandomizeSprite> trunkRandRef;
  Ref<ParticleSystem> _leaves;
  bool _marked = false;
  bool _chopped = false;
  bool _fellRight = false;
  bool hasDecrementedStats = true;

  HostCall<bool> _collapse{this, &WorkableTree::CollapseTree};
};
