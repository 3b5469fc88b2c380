/*
 * Takes the island out of play for a cinematic and then puts it back. Init snapshots both blend
 * stacks, the cameras and the director's flag. InitCinematic makes a copy of the chosen template
 * under the manager's own object, PlayCinematic hands out that copy's wait, and CleanUp destroys
 * the copy and writes the snapshots back. The snapshots have to come first, because starting a
 * sequence re-aims the cameras and may add looks to the stacks.
 */
#include "flow/cinematics/cinematic_manager.h"

#include "common/scene/managers.h"
#include "flow/cinematics/cinematic_sequence.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sky/cloud_controller.h"
#include "realm/director.h"
#include "routine/routine.h"
#include "services/audio/ambient_manager.h"

ENUM_NAMES(CinematicSequenceID, CrownLoss);

REFLECT(CinematicSequenceRef, Component) { FIELD(sequenceID); }

REFLECT(CinematicManager, Component) { FIELD(cinematicSequenceRefs); }

Ref<CinematicSequence> CinematicSequenceRef::Init(Ref<SceneObject> parent) const {
  // The copy stays inactive until its stages are off, so that activating it at the end does not
  // bring them up with it.
  const Ref<SceneObject> copy = Instantiate(object(), Placement{.parent = parent, .active = false});
  for (const Ref<SceneObject>& child : copy->children()) {
    // A direct child with "Scene" in its name counts as a stage. The match is case-sensitive, so
    // renaming a stage can leave it switched on from the start.
    if (child->name().find("Scene") != std::string::npos) child->SetActive(false);
  }
  copy->SetActive(true);
  return copy->GetComponent<CinematicSequence>();
}

Ref<CinematicSequence> CinematicSequenceRef::GetSequence() {
  // InitCinematic and PlayCinematic both come through here, and the kept reference is what makes
  // them act on the same copy.
  if (!sequence) sequence = Init(CinematicManager::Inst()->object());
  return sequence;
}

void CinematicManager::Init() {
  // When two templates share a sequenceID, the later one in the list wins.
  for (const Ref<CinematicSequenceRef>& source : cinematicSequenceRefs) cinematicSequences[source->sequenceID] = source;
  const Managers& managers = *Managers::Inst();
  managers.ambient->object()->SetActive(false);
  // Stops the director and keeps its former flag in one step, so that CleanUp does not start a
  // clock that was already standing.
  directorWasPlaying = std::exchange(managers.director->playing, false);
  p1BlendFaderWeights = Record(managers.blender->stackP1);
  p2BlendFaderWeights = Record(managers.blender->stackP2);

  // Emptied so that CleanUp does not move cameras noted for an earlier cinematic.
  cameraTargets.clear();
  cameraTargetPositions.clear();
  objectPositions.clear();
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    cameraTargets[camera] = camera->cameraTargets;
    cameraTargetPositions[camera] = camera->TargetX();
    objectPositions[camera->object()] = camera->position();
  }
  for (const Ref<CloudController>& clouds : Scenes::FindComponents<CloudController>()) {
    clouds->ClearClouds();
    clouds->setEnabled(false);
  }
}

void CinematicManager::InitCinematic(SequenceID id) {
  const Ref<CinematicSequence> sequence = cinematicSequences.at(id)->GetSequence();
  sequence->AimCameras();
  sequence->Init();
}

Wait CinematicManager::PlayCinematic(SequenceID id) { return cinematicSequences.at(id)->GetSequence()->Play(); }

// The copies must be gone at once, not at the end of the frame: the loop ends only when childCount
// reaches zero.
void CinematicManager::CleanUp() {
  while (object()->childCount() > 0) DestroyImmediate(object()->children().back());
  const Managers& managers = *Managers::Inst();
  Restore(managers.blender->stackP1, p1BlendFaderWeights);
  Restore(managers.blender->stackP2, p2BlendFaderWeights);
  for (const auto& [object, position] : objectPositions) {
    Log::Info("Curr Pos: {0} | New Pos: {1}", object->position(), position);
    object->setPosition(position);
  }
  for (const auto& [camera, targetX] : cameraTargetPositions) {
    // A camera that followed no object gets just this X back, as the loop below then has nothing
    // to add.
    camera->SetTarget(targetX);
    const std::vector<Ref<SceneObject>>& targets = cameraTargets.at(camera);
    for (const Ref<SceneObject>& target : targets) camera->SetTarget(target, false, true, target == targets.front());
  }

  managers.ambient->object()->SetActive(true);
  managers.director->playing = directorWasPlaying;
  for (const Ref<CloudController>& clouds : Scenes::FindComponents<CloudController>()) clouds->setEnabled(true);
}

CinematicManager::FaderWeights CinematicManager::Record(const Blender::Stack& stack) {
  FaderWeights weights;
  // The handle tells Restore which fader this was, and the data holds its values at this moment.
  // The order of the stack is kept, since Restore rebuilds positions from it.
  for (const Blender::Fader& fader : stack) weights.emplace_back(fader, fader->GetData());
  return weights;
}

// The looks still on the stack are put back first, and only then the ones that ended meanwhile. Those come back where
// they stood, below the looks that were above them, and replace nothing: a look on its way out when the cinematic
// began, added back as a newcomer, would fade out and remove the one of its kind that had taken over from it.
void CinematicManager::Restore(Blender::Stack& stack, const FaderWeights& recorded) {
  const auto recordOf = [&](const Blender::Fader& fader) {
    return std::ranges::find(recorded, fader, &FaderWeights::value_type::first);
  };
  for (const Blender::Fader& fader : stack) {
    const auto record = recordOf(fader);
    // A fader without a record joined during the cinematic, such as the cave look. It stays on the
    // stack but no longer shows.
    if (record == recorded.end()) {
      fader->weight = 0.f;
      continue;
    }
    const BlenderStateFaderData& was = record->second;
    fader->weight = was.weight;
    // A fader caught in mid-blend goes on from there: noted at 0.25 on its way to 1 with 2 seconds
    // left, it is set to 0.25 and takes 2 seconds to reach 1. A settled one needs no tween.
    if (was.targetWeight != was.weight) fader->TweenTo(was.targetWeight, was.durationRemaining);
  }
  const auto isOnStack = [&](const FaderWeights::value_type& entry) {
    return std::ranges::count(stack, entry.first) > 0;
  };
  for (auto entry = recorded.begin(); entry != recorded.end(); ++entry) {
    if (isOnStack(*entry)) continue;
    const auto& [fader, was] = *entry;
    const Blender::Fader back =
        Blender::AddState(stack, fader->state, was.durationRemaining, was.weight, was.targetWeight, true);
    // Finds the nearest look noted above this one that is still on the stack. With A, B, C noted
    // and only C left, A is added on top and moved below C, then B likewise, which gives A, B, C.
    // Going through the records from bottom to top is what keeps A under B.
    const auto above = std::find_if(std::next(entry), recorded.end(), isOnStack);
    // With no noted look left above it, the new fader may stay on top.
    if (stack.back() != back || above == recorded.end()) continue;
    stack.pop_back();
    stack.insert(std::ranges::find(stack, above->first), back);
  }
}
