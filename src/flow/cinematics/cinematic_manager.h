#pragma once

#include "common/scene/singleton_component.h"
#include "flow/game_types.h"
#include "presentation/blend/blender.h"
#include "routine/handles.h"

class CinematicSequence;
class MainCamera;

/// Marks the template of a cinematic.
class CinematicSequenceRef : public Component {
 public:
  /// A copy of the template under `parent`, with its stages switched off.
  Ref<CinematicSequence> Init(Ref<SceneObject> parent) const;
  /// The copy under the cinematic manager, which is made when there is none.
  Ref<CinematicSequence> GetSequence();

  CinematicSequenceID sequenceID = CinematicSequenceID::CrownLoss;

 private:
  Ref<CinematicSequence> sequence;
};

/// Stages a cinematic in place of the island, and afterwards puts back what that disturbed. One at a time: Init,
/// InitCinematic, PlayCinematic, CleanUp.
class CinematicManager : public SingletonComponent<CinematicManager> {
 public:
  using SequenceID = CinematicSequenceID;

  /// Stops the clock, the ambience and the clouds, and notes the colours and the cameras.
  void Init();
  void InitCinematic(SequenceID id);
  Wait PlayCinematic(SequenceID id);
  void CleanUp();

  std::vector<Ref<CinematicSequenceRef>> cinematicSequenceRefs;

 private:
  using FaderWeights = std::vector<std::pair<Blender::Fader, BlenderStateFaderData>>;

  static FaderWeights Record(const Blender::Stack& stack);
  static void Restore(Blender::Stack& stack, const FaderWeights& recorded);

  OrderedMap<SequenceID, Ref<CinematicSequenceRef>> cinematicSequences;
  FaderWeights p1BlendFaderWeights, p2BlendFaderWeights;
  /// What each camera followed: all of its targets, the first of which replaces those it has on the way back.
  OrderedMap<Ref<MainCamera>, std::vector<Ref<SceneObject>>> cameraTargets;
  OrderedMap<Ref<MainCamera>, float> cameraTargetPositions;
  OrderedMap<Ref<SceneObject>, Vector3> objectPositions;  ///< Of the cameras' own objects.
  bool directorWasPlaying = false;
};
