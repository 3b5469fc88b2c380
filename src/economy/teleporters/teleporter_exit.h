#pragma once

#include "engine/engine.h"
#include "monarch/controllable.h"

class AudioEmitter;
class PayableTeleporter;
class Player;
class PoolSpawner;
class Rigidbody;
class SpriteRenderer;
class SpriteRendererFX;

/// The far end of an unlinked teleporter: a hole that takes over the monarch's controls and camera, and is steered
/// along the island until the pay button lands it or its time runs out. It exists only on that monarch's own peer.
class TeleporterExit : public Component, public IControllable {
 public:
  /// No rift is left nearer than this to a portal.
  static constexpr float MinDistanceFromClosestActivePortal = 5.f;

  void Initialize(Ref<Player> player, Ref<PayableTeleporter> entrance, bool hasPlayerAuth);
  /// Brings the monarch here, and leaves a rift if the place is clear.
  void DoTeleport();
  /// Gives the monarch back their controls where they stood.
  void AbortTeleport();

  void ReceiveInput(InputPlayer& input) override;
  void ReleaseInput() override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  float moveSpeed = 10.f;
  float acceleration = 1.f;
  float timeout = 0.f;
  Curve timeoutFlashAlpha;  ///< By the time past the timeout, so its keys are negative.
  bool runRingsLocally = false;

  Ref<AudioEmitter> exitSound, whooshSound;
  std::vector<Ref<SpriteRenderer>> rings;
  Ref<SceneObject> maskGroup;
  Ref<SpriteRenderer> hole, left, right, top, bottom, flashSprite;
  Ref<SpriteRendererFX> flash;
  Ref<PoolSpawner> sparksSpawner;

 private:
  void SetPlayer(Ref<Player> player, bool hasPlayerAuth);
  void SetCam(Ref<Player> player);
  /// Whether the player is the second one on this device, with the second controls and camera.
  bool IsSecondaryPlayer() const;
  void SendInputTo(Ref<IControllable> receiver) const;
  void ShowOnPlayersCamera() const;
  bool IsPlaceClearForRift() const;
  void LeaveRift() const;
  void FadeRingsIn();
  void FadeOutAndDestroy();

  Ref<Rigidbody> _rigidbody;
  Ref<Player> _player;
  Ref<PayableTeleporter> _entrance;
  Ref<AudioEmitter> _whooshEmitter;
  float _timeRemaining = 0.f;
  int camID = 0;
  bool isBeingDestroyed = false;
};
