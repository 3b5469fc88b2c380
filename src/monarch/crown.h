#pragma once

#include "common/units/ranges.h"
#include "engine/animation/tween.h"
#include "engine/engine.h"
#include "monarch/player_types.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class AudioEmitter;
class Droppable;
class ParticleSystem;
class Player;
class Rigidbody;
class Sprite;
class SpriteRenderer;
class SpriteRendererFX;

struct CrownSaveData {
  PersistentLink owningPlayer;
};

/// A crown that has been knocked off. It flies in slow motion, then hovers until a monarch or a thief reaches it.
class Crown : public Component, public IRPCable, public Persistent::IBehaviour {
 public:
  static constexpr float MoveToHeadTime = 0.2f;

  float finalTimescale = 1.f;  ///< While it flies.
  float transitionDuration = 0.f;
  Curve transition;
  FloatRange hoverHeight{1.3f, 1.5f};
  Ref<AudioEmitter> crownBounceAudio;
  Ref<ParticleSystem> particles;
  Ref<SpriteRendererFX> glow;
  Ref<SpriteRenderer> crownRend;
  Ref<Sprite> cursedSprite;

  CrownType crownType = CrownType::Regular;
  Ref<Player> owningPlayer;
  Ref<Collider> collider;
  Ref<Droppable> droppable;
  Ref<Persistent> persistent;

  bool heldByFoe() const { return _heldByFoe; }
  /// On the host the client hears of a change.
  void setHeldByFoe(bool held);

  /// Enters it in the realm as that player's dropped crown.
  void AssignDroppedCrown(int playerId);
  /// Takes on the look of its owner's worn crown.
  void SetCrownSprite();
  /// Takes it out of the realm's record of dropped crowns.
  void Unassign();

  /// Starts the flight onto a head; the result can be waited for.
  TaskHandle MoveToHead(Ref<SceneObject> target, Vector3 headPosition, bool destroyAfter);
  void TweenTimescale(float endValue, float duration);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  /// The record links the owner. A joining client is sent nothing of it but its type.
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;

 private:
  Task Hover();
  Task FlyToHead(Ref<SceneObject> target, Vector3 headPosition, bool destroyAfter);
  Task BlendTimescale(float endValue, float duration);
  void OnLose();
  /// Only a hovering crown can be touched: in flight its trigger stays shut, whatever lets its body fall.
  void SetHovering(bool hovering);

  void RecvHeldByFoe(bool held);
  void RecvAssignDroppedCrown(int playerId);

  bool _heldByFoe = false;
  bool _hovering = false;
  Ref<Rigidbody> _rigidbody;
  Ref<SpriteRendererFX> _spriteFX;
  Ref<ParticleSystem> _particles;
  TaskHandle _hoverCoroutine;
  TaskHandle _tweenTimescaleCoroutine;
  Tween _tweenerMove;
  Tween _tweenerRotate;

  HostCall<bool> _heldSetIndex{this, &Crown::RecvHeldByFoe};
  HostCall<int> _spriteUpdateIndex{this, &Crown::RecvAssignDroppedCrown};
};
