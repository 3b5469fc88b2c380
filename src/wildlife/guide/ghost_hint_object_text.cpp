/*
 * Ties the text and glyph of a hint to the ghost that they serve. SetMainGhost stores which ghost
 * that is, starts the search for it and passes the flag on; a flag read from network data takes
 * the same path. The search waits for the component's header and for the ghost, then hands the
 * component over through SetObjectHintText. OnCreate has to run before SetOffset, which measures
 * from the places recorded there.
 */
#include "wildlife/guide/ghost_hint_object_text.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "net/byte_buffer.h"
#include "realm/dominion.h"
#include "services/text/localized_text.h"
#include "wildlife/guide/ghost.h"

REFLECT(GhostHintObjectText, Component) {
  FIELD(glyph);
  FIELD(glyphAnimator);
  FIELD(textMesh);
  FIELD(locText);
}

namespace {

// The order matters: Inst() is asked only once an instance exists.
bool HasRealm() { return Managers::InstExists() && Managers::Inst()->dominion; }

}  // namespace

void GhostHintObjectText::OnCreate() {
  if (glyph) _glyphHome = glyph->localPosition();
  if (textMesh) _textHome = textMesh->localPosition();
}

// The offset is added to the recorded place and not to the present one, so repeated calls do not
// add up.
void GhostHintObjectText::SetOffset(Vector3 offset) {
  if (glyph) glyph->setLocalPosition(_glyphHome + offset);
  if (textMesh) textMesh->setLocalPosition(_textHome + offset);
}

void GhostHintObjectText::SetMainGhost(bool isMain) {
  _mainGhost = isMain;
  // While the object is inactive the flag is only kept and sent, and no search starts.
  if (activeInHierarchy()) StartTask(TryRegisterWithGhost());
  SendMain();
}

void GhostHintObjectText::SendMain() { _recvMainIndex.Send(_mainGhost); }

bool GhostHintObjectText::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void GhostHintObjectText::GetSerializationData() { ByteBuffer::Write(_mainGhost); }

void GhostHintObjectText::DeserializeFromData() { SetMainGhost(ByteBuffer::Read<bool>()); }

Task GhostHintObjectText::TryRegisterWithGhost() {
  co_yield Task::Until([this] { return bool(parentHeaderRef); });
  const auto servedGhost = [this]() -> Ref<Ghost> {
    if (!HasRealm()) return nullptr;
    Dominion& realm = *Managers::Inst()->dominion;
    return _mainGhost ? realm.mainGhost : realm.GetGhost(true);
  };
  // servedGhost lives in the coroutine's frame, so the reference stays valid through the wait.
  // Each test looks the realm up again, as it may not exist yet.
  co_yield Task::Until([&servedGhost] { return bool(servedGhost()); });
  if (_mainGhost) {
    Managers::Inst()->dominion->mainGhost->SetObjectHintText(this);
    co_return;
  }
  co_yield Task::Until([] { return HasRealm() && bool(Managers::Inst()->dominion->GetGhost(true)); });
  // playerTwoGhost is read apart from GetGhost(true), hence its own null test; if it is null, the
  // task ends without registering.
  if (const Ref<Ghost> ghost = Managers::Inst()->dominion->playerTwoGhost) ghost->SetObjectHintText(this);
}
