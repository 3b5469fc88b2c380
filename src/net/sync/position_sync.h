#pragma once

#include "net/authority_req.h"
#include "net/rpcable.h"

class Mover;
class Player;
class Rigidbody;

/// A component that wants to know how far its object was moved by the peer.
class IPosSyncListener {
 public:
  /// `diff` is the x distance of the latest step.
  virtual void OnPositionUpdated(float diff) = 0;

 protected:
  virtual ~IPosSyncListener() = default;
};

/// Mirrors an object's position and facing: one peer moves the object and sends, the other glides it along. The host
/// sends unless the object has been handed over.
class PositionSync : public Component, public IRPCable, public IAuthorityReq {
  REFLECTED

 public:
  static constexpr int Y_POS_DOWNCAST_RANGE = 32;
  static constexpr float Y_POS_DOUBLE_DOWNCAST_RANGE = 8.f;

  /// Makes this peer the sender or the receiver. With `updateRB` a receiver's body becomes kinematic.
  void SetLocalSyncState(bool newSyncState, bool updateRB);
  /// The same, and tells the peer to take the other role.
  void SetSyncAndRemote(bool newState, bool updateRB);
  /// Makes the receiver jump to where the object is now.
  void SendFullPos(bool restrictToAfterCatchup = false);
  void CopyAnimationSettings(Ref<PositionSync> other);

  void HandleAuthorityChange(bool newAuthorityState) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  Event<> OnRecvInitialPosition;

  bool shouldSendSync = false;
  bool ignoreKinematic = false;     ///< Until it is next enabled, authority leaves the body alone.
  bool disableUntilEnable = false;  ///< It does nothing until it is next enabled.
  /// On the host, until it is next enabled: the client has been asked to move the object (a coin that flies into its
  /// purse), and may take its position over although the id is the host's.
  bool offeredToClient = false;
  /// On the host, until it is next enabled or handed over: the host has taken the position back from the client (a
  /// coin of the client's that a monarch of the host picked up), so the client's own id no longer lets it take over.
  bool takenBackFromClient = false;

  float syncDeltaThreshold = 0.075f;  ///< The distance that is worth a send.
  float syncTimeMinInterval = 0.1f;   ///< Real seconds between sends, and the length of a glide.
  int numPastDiffs = 8;               ///< Frames over which the speed of the walking animation is averaged.

  bool onConnectPosSync = false;    ///< Sends once even when it never moves, and is part of the catch-up.
  bool fullAccuracyYSync = false;   ///< Needed by whatever flies above y 8 or sinks below 0.
  bool enforceHeadingSync = false;  ///< The receiver faces the way it moves.
  bool ignoreAuthRigidbodyOverrides = false;
  bool syncRotation = false;
  bool syncZPos = false;
  bool leaveZUntouched = false;
  bool disableAnimPassthrough = false;

 private:
  bool FacesRight() const { return localScale().x > 0.f; }
  void Face(bool right);
  void HandleSyncStateChange(bool updateRB);
  void UpdateBody();
  void RestartGlide();
  void ClearHistory();

  void UpdateSender();
  bool HasNews() const;
  void SendPosition();

  void UpdateReceiver();
  /// Answers the average of the recent samples.
  float RecordMovement();

  void RecvPosition();
  void RecvOverrideAlteration(bool send);
  bool ClientMayTakeOver() const;
  void RecvFullPos(Vector3 position, bool facingRight);
  void RecvRotation(float degrees);

  PeerCall<RawArguments> _position{this, &PositionSync::RecvPosition};
  PeerCall<bool> _overrideAlteration{this, &PositionSync::RecvOverrideAlteration};
  PeerCall<PackedPosition, bool> _fullPosition{this, &PositionSync::RecvFullPos};
  PeerCall<Fraction<360>> _rotation{this, &PositionSync::RecvRotation};

  Ref<Rigidbody> _rigidbodyRef;
  Ref<Mover> _moverRef;
  Ref<Player> _playerRef;
  std::vector<Ref<IPosSyncListener>> listenerRefs;

  // What the sender last sent.
  float lastSendTime = -1.f;
  Vector2 lastSendPayload;
  float lastSendZ = 0.f;
  float lastSendRot = 0.f;
  bool lastSendFaceRight = true;
  int numSyncsSent = 0;

  // The receiver's glide.
  bool receivedAnyUpdates = false;
  Vector3 stampedRecvPos;
  Vector3 stampedTargetPos;
  float stampedRecvTime = 0.f;
  float stampedTargetTime = 0.f;
  std::vector<float> pastDiffs;
  int lastDiffIndex = -1;
};
