#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"

class Animator;
class LocalizedText;
class SpriteRenderer;
class TextMesh;

/// The text and control glyph that stand at a hint's place. On either peer it finds the ghost that it serves.
class GhostHintObjectText : public Component, public IRPCable {
 public:
  /// Whether it serves the main ghost, or player two's.
  bool MainGhost() const { return _mainGhost; }
  void SetMainGhost(bool isMain);
  /// Tells the peer's copy which ghost it serves.
  void SendMain();

  /// Shifts the text and the glyph from where the template has them.
  void SetOffset(Vector3 offset);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  void OnCreate() override;

  Ref<SpriteRenderer> glyph;
  Ref<Animator> glyphAnimator;
  Ref<TextMesh> textMesh;
  Ref<LocalizedText> locText;

 private:
  Task TryRegisterWithGhost();
  void RecvMain(bool isMain) { SetMainGhost(isMain); }

  bool _mainGhost = false;
  Vector3 _glyphHome;
  Vector3 _textHome;

  HostCall<bool> _recvMainIndex{this, &GhostHintObjectText::RecvMain};
};
