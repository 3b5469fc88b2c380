#pragma once

#include "net/rpcable.h"

class Foliage;
class GAPS;
class SpriteRenderer;

struct GrassData {
  int stage = 0;
  float posX = 0.f;
};

/// One patch in a chain of grass. It spreads over open ground and grows at most one stage taller than its lower
/// neighbour, so that a meadow rises from its ends. In winter the chain shrinks back.
class Grass : public Component, public IRPCable {
 public:
  static constexpr int MinStage = 0, MaxStage = 7;

  int stage() const { return _stage; }
  void setStage(int stage);
  /// For a stage that the host has sent.
  void ForceStage(int stage);
  GrassData ExtractData() const { return {_stage, x()}; }

  /// With `recursive`, a change spreads to the neighbours until the chain has settled.
  void UpdateHeight(int delta, bool recursive);
  void Expand(bool recursive);
  void ExpandToEdge();
  void Decay();
  void CreateGrassPatch(bool onTheLeft);

  void SpawnThicket();
  void RemoveThicket();

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  Ref<Grass> leftPatch, rightPatch;

  Ref<Foliage> thicketPrefab;
  float spacing = 0.5f;
  float updateInterval = 10.f;

 private:
  Task GrassUpdate();
  void Grow();
  bool StepHeight(int delta);
  void SpreadToward(bool left, bool recursive);
  void ClearBlockingFoliage();
  void RecvGrassState(int16_t stage);

  Ref<SpriteRenderer> _spriteRenderer;
  Ref<GAPS> _selfGAPS;
  Ref<SceneObject> _thicket;
  int _stage = 0;
  int _variation = 0;
  bool _forceSetuped = false;

  HostCall<int16_t> _grassStage{this, &Grass::RecvGrassState};
};
