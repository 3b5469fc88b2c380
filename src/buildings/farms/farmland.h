#pragma once

#include "common/units/side.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Farmhouse;
class Sprite;
class SpriteRenderer;

struct FarmlandData {
  float nextDecay = 0.f;  ///< Seconds from now.
  int currentFarmPoints = 0;
  bool isEmpowered = false;
  PersistentLink child;
};

/// One field in a farmhouse's row. It grows as it is worked and drops coins when it is ripe; neglected, it withers, and
/// without a farmhouse it then disappears. The host runs it, and the client only sees its looks.
class Farmland : public Component, public Persistent::IBehaviour, public IRPCable, public IAuthorityReq {
  REFLECTED

 public:
  /// The field at that place, or a new one; none where the ground cannot be farmed.
  static Ref<Farmland> CreateOrFindExisting(Vector2 position);

  /// One stroke of a farmer's work.
  void ReceiveFarming();
  /// A steed's blessing: a richer next harvest and, with `grantFarming`, a spurt of growth.
  void EmpowerFarmland(bool grantFarming);
  /// Lower the farther it lies from its house.
  int GetJobPriority() const { return _priority; }

  /// Joins a house's row behind `parentField`, with the fields beyond it, and then tries to extend the row.
  void BecomeChild(Ref<Farmhouse> house, Ref<Farmland> parentField, Side direction);
  /// Leaves its house, with all the fields beyond it.
  void Unlink();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  int farmPoints = 10;  ///< Strokes of work for a harvest.
  int coinYield = 0;
  Vector2 coinDropForce{0.f};
  float decayInterval = 0.f;  ///< Seconds of neglect before it starts to wither.
  float spacing = 3.25f;      ///< To the next field of the row.

  Curve stages;  ///< The frame by growth.
  std::vector<Ref<Sprite>> frames, backgroundFrames;
  Ref<Sprite> decayedFrame, decayedBackgroundFrame, frozenFrame, frozenBackgroundFrame;
  Ref<SpriteRenderer> backgroundRenderer;

  Ref<Farmhouse> farmhouse;
  bool farmable = false;  ///< It has a farmhouse.
  int currentFarmPoints = 0;
  bool isEmpowered = false;

 private:
  // In place of a growth frame.
  static constexpr int DecayedLooks = -1;
  static constexpr int FrozenLooks = -2;

  void Release();
  Task ExtendRowNextFrame();
  void ConnectFarmland();
  Task DropCoins();
  void Decay();

  void ShowGrowth();
  void SetFrame(int frame);
  void SetDecayedFrame(bool frozen);
  void SetRendererState(bool shown);
  void SetEmpowered(bool empowered);
  void RecvFarmlandState(int frame);
  void ShowEmpowered(bool empowered);

  HostCall<int16_t> _farmStateCall{this, &Farmland::RecvFarmlandState};
  HostCall<bool> _rendererStateCall{this, &Farmland::SetRendererState};
  HostCall<bool> _empoweredCall{this, &Farmland::ShowEmpowered};

  int _empowerFarmPoints = 5;
  int _empowerExtraCoins = 5;

  Ref<Farmland> _parentField;  ///< Towards the house.
  Ref<Farmland> child;         ///< Away from it.
  Side _direction = Side::Right;
  int _priority = 0;
  TaskHandle _pendingExtension;

  Ref<SpriteRenderer> _renderer;
  float _nextDecay = 0.f;
  int _lastSetFrame = 0;
  bool _rendererState = false;
  bool _isFarmed = false;
};
