/*
 * Mirrors an object's place in the hierarchy from the host to the client. The host notices a
 * changed parent in OnUpdate and writes it with WriteParent, which also serves the catch-up data;
 * the client finds the same parent in its own tree with ReadParent and hangs the object there. An
 * object without a networked ancestor is free and goes under the game layer. Both sides end in
 * SyncPositionIf, so that position sync and parenting do not both move the object.
 */
#include "net/sync/parent_sync.h"

#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "world/world.h"

REFLECT(ParentSync, Component) {
  FIELD(SearchDynamicHeaders);
  FIELD(SearchSemiStaticHeaders);
  FIELD(desiredLocalOffset);
  FIELD(SwitchToSyncAfterParentLoss);
}

// A parent travels as the id and kind of its nearest networked ancestor, then the sibling indices down from there.
namespace {

constexpr int kNoAncestor = -1;
// It can share its value with kNoAncestor because the two are read at different places, and a
// sibling index is not negative.
constexpr int kEndOfPath = -1;

// Recursing before writing puts the indices in order from the top: if the ancestor's child 2 has
// the wanted object as its child 0, the path is 2, 0. The object must be the ancestor or lie below
// it, since the recursion ends only there.
void WritePath(Ref<SceneObject> ancestor, Ref<SceneObject> object) {
  if (object == ancestor) return;
  WritePath(ancestor, object->parent());
  ByteBuffer::Write(object->siblingIndex());
}

}  // namespace

void ParentSync::OnCreate() {
  _posSyncRef = GetComponent<PositionSync>();
  if (_posSyncRef) _posSyncRef->setEnabled(false);
}

void ParentSync::OnStart() {
  if (NetworkBigBoss::HasWorldAuth()) SendParent();
}

void ParentSync::OnUpdate() {
  // OnDisable clears lastSunkXForm, so an object enabled again under its old parent sends that
  // parent once more.
  if (parent() != lastSunkXForm && NetworkBigBoss::HasWorldAuth()) SendParent();
}

bool ParentSync::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (IsRegistered()) {
    Log::Error(this, "Attempted to re-register already registered component 'ParentSync'!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

void ParentSync::SendParent() {
  // Returns before lastSunkXForm is set, so OnUpdate tries again for a parented object until there
  // is a table.
  if (!parentHeaderRef) return;
  lastSunkXForm = parent();
  ByteBuffer::PrepWriteBuffer();
  const bool isFree = !WriteParent();
  _syncParent.SendWritten();
  SyncPositionIf(isFree);
}

CRPCHeaderRef ParentSync::FindNetworkedAncestor() const {
  const CRPCHeaderRef dynamic =
      SearchDynamicHeaders ? NetworkPostbox::GetHeaderFromDynamicParentRecursively(parent()) : nullptr;
  // A dynamic ancestor wins even where a semi-static one is nearer.
  if (dynamic || !SearchSemiStaticHeaders) return dynamic;
  return NetworkPostbox::GetHeaderFromSemiStaticParentRecursively(parent());
}

bool ParentSync::WriteParent() const {
  const CRPCHeaderRef ancestor = FindNetworkedAncestor();
  if (!ancestor) {
    // The flag has no meaning here but must be written, since ReadParent reads it before it looks
    // at the id. No path follows.
    ByteBuffer::Write(kNoAncestor, false);
    return false;
  }
  ByteBuffer::Write(ancestor->netID, ancestor->headerType == CRPCType::Dynamic);
  WritePath(ancestor->referencedGO, parent());
  ByteBuffer::Write(kEndOfPath);
  return true;
}

/// None for an object that is free.
Ref<SceneObject> ParentSync::ReadParent() const {
  constexpr int expected = ByteBuffer::GetSize<int>() + ByteBuffer::GetSize<bool>();
  if (const int received = ByteBuffer::PollDataAvailableLength(); received < expected) {
    throw BadMessage(
        Format("Incorrect data signature, expected at least {0} bytes, but received {1}", expected, received));
  }
  const int id = ByteBuffer::ReadInt();
  const CRPCType type = ByteBuffer::ReadBool() ? CRPCType::Dynamic : CRPCType::SemiStatic;
  if (id == kNoAncestor) return nullptr;

  Ref<SceneObject> newParent = NetworkPostbox::GetObjectFromID(id, type);
  if (!newParent) {
    throw BadMessage(Format(
        "'{0}' was told to parent to an object over the network, but that object does not exist! (ID: {1}, type: {2})",
        name(), id, type));
  }
  for (int index = ByteBuffer::ReadInt(); index != kEndOfPath; index = ByteBuffer::ReadInt()) {
    // The index counts children of this peer's copy, so siblings along the path must stand in the
    // same order on both peers.
    newParent = CheckedElement(newParent->children(), index);
  }
  // Tested before anything is moved, as a parent below this object would close the hierarchy into
  // a ring.
  if (newParent->IsChildOf(object())) throw BadMessage("An object cannot hang under itself");
  return newParent;
}

void ParentSync::RecvParent() {
  const Ref<SceneObject> newParent = ReadParent();
  if (newParent) {
    object()->SetParent(newParent, false);
    // The message carries no local pose, so it is set outright here and nothing of the pose under
    // the former parent remains.
    setLocalPosition(desiredLocalOffset);
    setLocalRotation(0.f);
    setLocalScale(Vector3(1.f));
  } else {
    object()->SetParent(World::Current()->gameLayer);
  }
  NetLog::Info("Object '{0}'s parent is now '{1}'", name(), parent());
  SyncPositionIf(!newParent);
}

void ParentSync::SyncPositionIf(bool isFree) {
  if (SwitchToSyncAfterParentLoss && _posSyncRef) _posSyncRef->setEnabled(isFree);
}
