#pragma once

#include "monarch/player_types.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "services/input/control_scheme.h"
#include "wildlife/guide/ghost_hint_data.h"

class Animator;
class AnimatorController;
class GhostHintObjectText;
class GhostHintTrigger;
class LocalizedText;
class Player;
class SpriteRenderer;
class SpriteRendererFX;
class TextMesh;

struct GhostData {
  bool isActive = true;
  bool waitForPlayer = false;
  bool isPlayerTwo = false;
};

/// The spirit of an earlier monarch, who leads the player to what should be done next. The host picks the best of the
/// hints that triggers have queued; a client is told which, and shows it with a ghost of its own.
class Ghost : public Component, public IAuthorityReq, public IRPCable, public Persistent::IBehaviour {
 public:
  using MovementStyle = GhostMovementStyle;
  enum class OrientationStyle { orientateToCentre, orientateToGoal, orientateToPlayer, orientateRandomly };
  enum class State { GetValidHint = 1, MoveToPlayer = 2, MoveToObject = 4, WaitForPlayer = 8, NewHint = 16 };

  /// A hint that is queued already, by whichever trigger, is not queued again.
  void AddToQueue(Ref<GhostHintTrigger> trigger);
  void RemoveFromQueue(Ref<GhostHintTrigger> trigger) { std::erase(_sortedHintList, trigger); }
  const std::vector<Ref<GhostHintTrigger>>& queue() const { return _sortedHintList; }

  Ref<GhostHintData> CurrentHintData() const;
  float CurrentHintPosition() const;
  Ref<Player> CurrentPlayer() const { return _currentPlayer; }
  bool ShouldWaitForPlayer() const;

  void SetObjectHintText(Ref<GhostHintObjectText> objectText);
  bool HasObjectHintText() const { return bool(_objectHint); }
  Ref<GhostHintObjectText> objectHint() const { return _objectHint; }
  void RegisterWithDominion(bool ignoreAuth = false);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  SavedRecord RetrieveData() override { return GhostData{isActiveAndEnabled(), ShouldWaitForPlayer(), playerTwo}; }
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  bool playerTwo = false;
  bool waitForPlayer = true;  ///< Until the monarch has first come by.

  float moveSpeed = 3.f;
  float moveSpeedChase = 2.f;
  float acceleration = 1.f;
  float minPlayerDist = 2.5f;  ///< How far it leads, and within which a monarch is at the hint.
  float maxPlayerDist = 7.5f;  ///< With the monarch this near to the hint, it goes ahead to it.
  float goalDist = 1.5f;       ///< It stops this far short.
  float movementThreshold = 0.1f;
  float stationaryTimeThreshold = 3.f;  ///< After this long by a standing monarch, it draws towards the hint.
  float hintInterval = 10.f;            ///< Between two calls.

  Color ghostColor;
  Color bannerColor;
  RulerModel ghostModel = RulerModel::None;
  Ref<LocalizedText> beckonText;
  Ref<TextMesh> beckonTextMesh;
  Ref<GhostHintObjectText> ObjectHintTextPrefab;
  Ref<SpriteRenderer> carryingObject;

 private:
  struct Behaviour;
  /// The order of the queue: the best hint first. It is a strict weak order, as sorting needs.
  struct TriggerSort {
    float playerPos = 0.f;
    Ref<GhostHintTrigger> currentTrigger;
    bool operator()(const Ref<GhostHintTrigger>& left, const Ref<GhostHintTrigger>& right) const;
  };
  using ControllerPairs = std::vector<std::pair<RulerModel, Ref<AnimatorController>>>;

  // Looks and co-op: ghost.cpp
  static void InitializeGhostControllerPairs();
  static Ref<AnimatorController> GetAnimatorController(RulerModel model);
  void SetupColours();
  void SetGhostModel(RulerModel model);
  void SetLayer(GhostHintData::PlayerFollow playerFollow);
  void SetControlScheme(ControlScheme scheme);
  void SetGlyphAction(GlyphAction action);
  void OnLanguageChange();
  /// The input player whose controls the glyph shows: the one of the monarch the ghost serves.
  int GlyphPlayer() const;
  void SendNewHint(Ref<GhostHintData> hint);
  void RecvNewHint(int index);
  void SendPlayer(bool playerOne);
  void RecvPlayer(bool playerOne);
  const char* playerLabel() const { return playerTwo ? "P2" : "P1"; }
  static bool HasAuthority();

  // Choosing and giving hints: ghost_behaviour.cpp
  void CreateRoutines();
  void GetBestGhostHint(Ref<GhostHintTrigger>& trigger, Ref<GhostHintData>& hint);
  void QueueSort();
  bool MeetsRequirements(const GhostHintData& hint, GhostHintData::Criteria criteria) const;
  void UpdatePlayer();
  void TopUpCoins(const GhostHintData& hint);
  void ApplyCoinRestriction();
  static void SetCoinDropRestriction(bool restricted);
  Routine::Steps ProximityCoinDropping();
  float PlayerDistanceToHint() const;
  void ShowCarriedSprite(Ref<GhostHintData> hint);

  // Moving and facing: ghost_movement.cpp
  Routine::Steps DefaultMovementRoutine();
  Routine::Steps HangAroundPlayerMovementRoutine();
  Routine::Steps ChasePlayerRoutine();
  /// Eases towards the speed that the offset asks for, and moves.
  void Glide(float offset, float topSpeed, float playerVelocity);
  /// The monarch's signed speed since the last frame of the default movement.
  float PlayerVelocity() const;
  void Orientate(float randChance);
  void OrientateRandomly(float randChance);
  void OrientateToGoal(float goalPos) { SetScale(goalPos - x()); }
  void OrientateToPlayer();
  void OrientateToTrigger() { OrientateToGoal(CurrentHintPosition()); }
  void SetScale(float dir);

  // The texts: ghost_texts.cpp
  Routine::Steps ShowObjectText();
  Routine::Steps SetObjectPositionAndText(Ref<GhostHintData> hintData, bool isPlayerClose, float desiredX);
  Routine::Steps BeckonTextRoutine();
  Routine::Steps SetBeckonTextPosition(Ref<GhostHintData> hintData, bool isPlayerClose);
  Routine::Steps BeckonDirectionRoutine();
  bool IsPlayerAtHint(const GhostHintData& hint) const;
  std::string HintTextKey(Ref<GhostHintData> hint, bool isPlayerClose) const;
  /// True when the hint text has been moved along with a chasing ghost.
  bool FollowChase();
  void SetHintTextAlpha(float alpha, bool tintGlyph);
  float hintTextAlpha() const;
  float beckonAlpha() const;
  void SetBeckonAlpha(float alpha);

  static inline ControllerPairs playerModelGhostControllerPairs;

  Ref<SpriteRendererFX> _spriteFX;
  Ref<Animator> _animator;
  Ref<GhostHintObjectText> _objectHint;
  Ref<Player> _currentPlayer;

  TriggerSort _sorter;
  std::vector<Ref<GhostHintTrigger>> _sortedHintList;
  Ref<GhostHintTrigger> _currentTrigger;
  Ref<GhostHintData> _receivedHint;        ///< On a client: what the host is showing.
  Ref<GhostHintData> _activeReceivedHint;  ///< On a client: what this ghost is showing.
  float _lastHintTime = 0.f;

  OrientationStyle _currentOrientation = OrientationStyle::orientateToGoal;
  float _currentSpeed = 0.f;
  float _currentDirection = 1.f;  ///< The monarch's side on which it leads.
  float _previousPos = 0.f;       ///< The monarch's, a frame ago.
  float _timeStationary = 0.f;
  float _timeOfLastFlip = 0.f;

  ISkein<> _behaviour;
  ISkein<> _proximityCoinDropping;
  ISkein<> _defaultMovementRoutine;
  ISkein<> _hangAroundPlayerRoutine;
  ISkein<> _chasePlayerRoutine;
  ISkein<> _showObjectText;
  ISkein<> _beckonRoutine;
  ISkein<> _beckonDirectionRoutine;
  ISkein<Ref<GhostHintData>, bool> _setBeckonTextPosition;
  ISkein<Ref<GhostHintData>, bool, float> _setHintTextPosition;

  HostCall<int> _newHint{this, &Ghost::RecvNewHint};
  HostCall<bool> _changePlayer{this, &Ghost::RecvPlayer};
};
